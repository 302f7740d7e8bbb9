# make          build the programs into build/
# make run      set up, build and start the program in run/
# make test     set up, build and pass every test (plain and sanitizer builds)
# make bench    set up, build in release mode and print the benchmark table
# make fuzz     run the fuzz targets for FUZZ_SECONDS each (default 600)
# make install  build and install under PREFIX (default /usr/local)
# make deb      build build/trelunax_VERSION_ARCH.deb

PROGRAMS := trelunax trelunax-headless trelunax-mkfont
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600
PREFIX ?= /usr/local
VERSION := $(shell sed -n 's/^project.trelunax VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
DEB_FILE := trelunax_$(VERSION)_$(shell dpkg --print-architecture).deb

.PHONY: all setup release debug asan run install deb test check-format check-boundary bench fuzz clean

all: release

setup:
	@scripts/setup.sh

release:
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for p in $(PROGRAMS); do [ -e build/release/$$p ] && ln -sf release/$$p build/$$p; done; true

debug:
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

asan:
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

run: setup release
	@mkdir -p run
	@[ -e run/fonty/kamenic8.fon ] || (cd run && ../build/trelunax-mkfont)
	cd run && ../build/trelunax

install: release
	cmake --install build/release --prefix $(PREFIX)

deb: release
	@cd build/release && cpack -G DEB
	@cp build/release/$(DEB_FILE) build/$(DEB_FILE)
	@echo "build/$(DEB_FILE)"

check-format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# Includes point only down the layers, and SDL stays inside the window host.
check-boundary:
	@scripts/check_boundary.py

# The optimised build is what users run, so its tests run too (the window tests once, in
# the plain and sanitizer builds).
test: setup check-format check-boundary release debug asan
	ctest --preset debug
	ctest --preset asan
	ctest --preset release --label-exclude e2e
	scripts/fuzz.sh 20

bench: setup release
	@scripts/bench.sh

fuzz: setup
	@scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf build
