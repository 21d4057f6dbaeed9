# Front over CMake. Every target first installs what is missing (Debian 12, as root).
.PHONY: deps build build-native build-plain build-windows build-windows-x64 test test-plain \
	test-wine64 kill-series run bench screenshots clean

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

# The same programs built for 64-bit Windows: they run under 64-bit Wine, also on machines whose
# kernel refuses 32-bit programs, where the x86 programs' Wine tests are skipped.
build-windows-x64: deps
	cmake --preset windows-x64 >/dev/null
	cmake --build --preset windows-x64

build: build-native build-windows build-windows-x64

test: build build-plain
	ctest --preset native
	ctest --preset plain
	ctest --preset windows
	ctest --preset windows-x64
	@reason=$$(bash tools/wine32-reason.sh); if [ -n "$$reason" ]; then \
		echo "NOTE: the x86 programs' Wine tests were skipped: $$reason;" \
			"the x64 programs' Wine tests ran under 64-bit Wine"; fi

test-plain: build-plain
	ctest --preset plain

# The Windows tests of the x64 build alone.
test-wine64: build-windows-x64
	ctest --preset windows-x64

# Both quiet programs ended at many moments of their runs, each repaired by the recorded
# uninstaller, in prefixes of its own (tests/wine/kill_series.sh).
kill-series: build-windows build-windows-x64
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
