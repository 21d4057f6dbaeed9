# Front over CMake. Every target first installs what is missing (Debian 12, as root).
.PHONY: deps build build-native build-plain build-windows test test-plain kill-series run bench \
	screenshots clean

deps:
	@bash tools/install-deps.sh

build-native: deps
	cmake --preset native >/dev/null
	cmake --build --preset native

# The same tests built optimised and without sanitizers: faults that only optimisation shows.
build-plain: deps
	cmake --preset plain >/dev/null
	cmake --build --preset plain

build-windows: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows

build: build-native build-windows

test: build build-plain
	ctest --preset native
	ctest --preset plain
	ctest --preset windows

test-plain: build-plain
	ctest --preset plain

# Both quiet programs ended at many moments of their runs, each repaired by the recorded
# uninstaller, in prefixes of its own (tests/wine/kill_series.sh).
kill-series: build-windows
	bash tests/wine/kill_series.sh

run: build
	bash tools/run-installer.sh

bench: build-windows
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	bash bench/run.sh build/bench
	bash bench/stub_size.sh build/windows

# The README's screenshots (doc/*.png), taken by the dialog tests under Wine.
screenshots: build-windows
	bash tools/readme-screenshots.sh

clean:
	rm -rf build
