# The two set-up commands: `make run` starts the course, `make test` runs every test.
# Both install what the build needs first (scripts/install-deps.sh) and build with CMake presets.
#
# `make test` runs the release suite, then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then every fuzzer for a few seconds on its committed corpus, then the
# web page in headless Chromium (`make test-web`). `make bench` runs the benchmarks (never
# part of `make test`).
PRESET ?= release
FUZZ_SECONDS ?= 8

.PHONY: all deps configure build run run-window test test-release test-asan test-debug fuzz-smoke bench clean \
        web run-web test-web

all: build

deps:
	@bash scripts/install-deps.sh

# Configures build/<preset> once.
configure-%: deps
	@if [ ! -f build/$*/build.ninja ]; then cmake --preset $*; fi

configure: configure-$(PRESET)

build: configure
	cmake --build --preset $(PRESET)

run: build
	cd build/$(PRESET)/course && ./ZEFT

# The course in a window of its own, with the VGA font and every key of the PC.
run-window: build
	cd build/$(PRESET)/course && ZEFT_DISPLAY=window ./ZEFT

test: test-release test-asan fuzz-smoke test-web

test-release: configure-release
	cmake --build --preset release
	ctest --preset release

test-asan: configure-asan-ubsan
	cmake --build --preset asan-ubsan
	ctest --preset asan-ubsan

test-debug: configure-debug
	cmake --build --preset debug
	ctest --preset debug

fuzz-smoke: configure-fuzz
	cmake --build --preset fuzz
	bash fuzz/run_smoke.sh $(FUZZ_SECONDS)

# The course as a web page in build/web (index.html, the module, the data), made with Emscripten.
# The course data files come from the release build's course compiler.
# (The web preset builds in build/web-build and puts the page in build/web.)
web: configure-release deps
	cmake --build --preset release --target course_data
	@if [ ! -f build/web-build/build.ninja ]; then cmake --preset web; fi
	cmake --build --preset web

# Serves build/web on 127.0.0.1 with a plain static server and prints the address.
WEB_PORT ?= 8080
run-web: web
	node scripts/serve-web.mjs build/web $(WEB_PORT)

# The page in headless Chromium (playwright-core from the committed lock file).
test-web: web
	cmake --build --preset release --target web_reference_render
	bash scripts/test-web.sh

bench: configure-release web
	cmake --build --preset release
	bash bench/run.sh
	bash bench/web/run.sh

clean:
	rm -rf build
