# The two set-up commands: `make run` starts the course, `make test` runs every test.
# Both install what the build needs first (scripts/install-deps.sh) and build with CMake presets.
#
# `make test` runs the release suite, then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then every fuzzer for a few seconds on its committed corpus.
# `make bench` runs the benchmarks (never part of `make test`).
PRESET ?= release
FUZZ_SECONDS ?= 8
# The presets of the three `make test` suites. CI (.ci/run) runs them as the ci presets, which
# build the same with warnings as errors.
RELEASE_PRESET ?= release
ASAN_PRESET ?= asan-ubsan
FUZZ_PRESET ?= fuzz

.PHONY: all deps configure build run run-window test test-release test-asan test-debug fuzz-smoke bench clean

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

test: test-release test-asan fuzz-smoke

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

bench: configure-release
	cmake --build --preset release
	bash bench/run.sh

clean:
	rm -rf build
