# Front over CMake. Every target first installs what is missing (Debian 12, as root).
.PHONY: deps build build-native build-windows test run bench clean

deps:
	@bash tools/install-deps.sh

build-native: deps
	cmake --preset native >/dev/null
	cmake --build --preset native

build-windows: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows

build: build-native build-windows

test: build
	ctest --preset native
	ctest --preset windows

run: build
	bash tools/run-installer.sh

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	bash bench/run.sh build/bench

clean:
	rm -rf build
