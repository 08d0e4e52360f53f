# A convenience for those who type make: everything goes through ./dev.
.PHONY: all run test bench clean

all:
	./dev deps && cmake --preset default && cmake --build --preset default

run:
	./dev run

test:
	./dev test

bench:
	./dev bench

clean:
	rm -rf build build-asan build-fuzz
