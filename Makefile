# The two set-up commands: `make run` starts the course, `make test` runs every test.
# Both install what the build needs first (scripts/install-deps.sh) and build with CMake presets.
#
# `make test` checks the sources' layout (.clang-format), runs the release suite and the static
# analysis (`make tidy`, clang-tidy), then the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzzer for a few seconds on its committed corpus, then the
# web page in headless Chromium (`make test-web`). `make bench` runs the benchmarks (never
# part of `make test`). `make install` and `make deb` install or package the course (README.md,
# "Installing").
PRESET ?= release
FUZZ_SECONDS ?= 8
PREFIX ?= /usr/local
# The presets of the three `make test` suites. CI (.ci/run) runs them as the ci presets, which
# build the same with warnings as errors.
RELEASE_PRESET ?= release
ASAN_PRESET ?= asan-ubsan
FUZZ_PRESET ?= fuzz

.PHONY: all deps deps-course configure build course run run-window install deb test test-release \
        test-asan test-debug fuzz-smoke format-check tidy bench bench-deps clean web run-web test-web

all: build

deps:
	@bash scripts/install-deps.sh

# Only what building the course itself needs: no test, benchmark or fuzzing libraries.
deps-course:
	@bash scripts/install-deps.sh --course

# Configures build/<preset> once; again when it was configured before GoogleTest was installed
# (by `make run` on a fresh machine), so that the tests are built.
configure-%: deps
	@if [ ! -f build/$*/build.ninja ] || grep -q '^ZEFT_TESTS_LEFT_OUT:INTERNAL=ON' build/$*/CMakeCache.txt; then \
	  cmake --preset $*; fi

configure-course-%: deps-course
	@if [ ! -f build/$*/build.ninja ]; then cmake --preset $*; fi

configure: configure-$(PRESET)

build: configure
	cmake --build --preset $(PRESET)

# The programs, the course data and the learner file, and nothing else.
course: configure-course-$(PRESET)
	cmake --build --preset $(PRESET) --target course

run: course
	cd build/$(PRESET)/course && ./ZEFT

# The course in a window of its own, with the VGA font and every key of the PC.
run-window: course
	cd build/$(PRESET)/course && ZEFT_DISPLAY=window ./ZEFT

# `make install PREFIX=/opt/zeft DESTDIR=/tmp/stage` as usual; the default prefix is /usr/local.
install: configure-course-$(PRESET)
	cmake --build --preset $(PRESET) --target installed_files
	cmake --install build/$(PRESET) --prefix $(PREFIX) --strip

# The Debian package, in build/<preset>/packages/, checked by lintian (errors fail).
deb: configure
	cmake --build --preset $(PRESET) --target installed_files
	rm -f build/$(PRESET)/packages/zeft_*.deb
	cd build/$(PRESET) && cpack -G DEB
	lintian --fail-on error build/$(PRESET)/packages/zeft_*.deb

test: format-check test-release tidy test-asan fuzz-smoke test-web

# Every C and C++ source laid out as .clang-format says (`bash scripts/check-format.sh --fix` lays
# them out).
format-check: deps
	bash scripts/check-format.sh

# Static analysis (clang-tidy, the checks of .clang-tidy) on every project source of the release
# suite's build; any finding fails.
tidy: configure-$(RELEASE_PRESET)
	cmake --build --preset $(RELEASE_PRESET)
	bash scripts/tidy.sh build/$(RELEASE_PRESET)

test-release: configure-$(RELEASE_PRESET)
	cmake --build --preset $(RELEASE_PRESET)
	ctest --preset $(RELEASE_PRESET)

test-asan: configure-$(ASAN_PRESET)
	cmake --build --preset $(ASAN_PRESET)
	ctest --preset $(ASAN_PRESET)

test-debug: configure-debug
	cmake --build --preset debug
	ctest --preset debug

fuzz-smoke: configure-$(FUZZ_PRESET)
	cmake --build --preset $(FUZZ_PRESET)
	bash fuzz/run_smoke.sh $(FUZZ_SECONDS) build/$(FUZZ_PRESET)

# The course as a web page in build/web (index.html, the module, the data), made with Emscripten.
# The course data files it packs come from the release build's course compiler (build/release),
# which the web build configures when it is missing and brings up to date itself, saying so.
# (The web preset builds in build/web-build and puts the page in build/web.)
web: deps
	@if [ ! -f build/web-build/build.ninja ]; then cmake --preset web; fi
	cmake --build --preset web

# Serves build/web on 127.0.0.1 with a plain static server and prints the address.
WEB_PORT ?= 8080
run-web: web
	node scripts/serve-web.mjs build/web $(WEB_PORT)

# The page in headless Chromium (playwright-core from the committed lock file).
test-web: web configure-release
	cmake --build --preset release --target web_reference_render
	bash scripts/test-web.sh

bench: configure-release web
	cmake --build --preset release
	bash bench/run.sh
	bash bench/web/run.sh

# The benchmarks' optional references (GNU Typist, strace); the tests need neither.
bench-deps:
	@bash bench/setup.sh

clean:
	rm -rf build
