# The two set-up commands: `make run` starts the course, `make test` runs every test.
# Both install what the build needs first (scripts/install-deps.sh) and build with CMake presets.
PRESET ?= release

.PHONY: all deps configure build run run-window test clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@if [ ! -f build/$(PRESET)/build.ninja ]; then cmake --preset $(PRESET); fi

build: configure
	cmake --build --preset $(PRESET)

run: build
	cd build/$(PRESET)/course && ./ZEFT

# The course in a window of its own, with the VGA font and every key of the PC.
run-window: build
	cd build/$(PRESET)/course && ZEFT_DISPLAY=window ./ZEFT

test: build
	ctest --preset $(PRESET)

clean:
	rm -rf build
