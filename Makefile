# The two set-up commands: `make run` starts the course, `make test` runs every test.
# Both install what the build needs first (scripts/install-deps.sh) and build with CMake presets.
#
# `make test` runs the release suite, then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then every fuzzer for a few seconds on its committed corpus.
# `make bench` runs the benchmarks (never part of `make test`). `make install` and `make deb`
# install or package the course (README.md, "Installing").
PRESET ?= release
FUZZ_SECONDS ?= 8
PREFIX ?= /usr/local

.PHONY: all deps deps-course configure build course run run-window install deb test test-release test-asan test-debug fuzz-smoke bench bench-deps clean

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

test: test-release test-asan fuzz-smoke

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

bench: configure-release
	cmake --build --preset release
	bash bench/run.sh

# The benchmarks' optional references (GNU Typist, strace); the tests need neither.
bench-deps:
	@bash bench/setup.sh

clean:
	rm -rf build
