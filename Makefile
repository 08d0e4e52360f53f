# The two set-up commands of the README; everything else is CMake.
.PHONY: all deps build run test bench clean

all: build

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/nibblor-editor

test: build
	QT_QPA_PLATFORM=offscreen ctest --preset default

bench: build
	QT_QPA_PLATFORM=offscreen ./build/bench/bench_level_file
	QT_QPA_PLATFORM=offscreen ./build/bench/bench_editor

clean:
	rm -rf build build-asan build-fuzz
