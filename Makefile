# make          build the programs into build/
# make programs set up what running needs and build just the three programs
# make run      set up, build the programs and start the program in run/
# make test     set up, build and pass every test (debug, sanitizer and release builds, the
#               page in the browser, Windows under wine, arm64 under qemu, the release's
#               files, short fuzzing)
# make bench    set up, build in release mode and print the benchmark table
# make fuzz     run the fuzz targets for FUZZ_SECONDS each (default 600)
# make install  build and install under PREFIX (default /usr/local)
# make deb      build build/trelunax_VERSION_ARCH.deb
# make web      set up and build the program as a web page into build/web/, and as one
#               file, build/trelunax.html
# make serve    build the page and serve it on 127.0.0.1 (SERVE_PORT, default 8080)
# make lint     lint the JavaScript (ESLint), the Python (flake8) and the workflows (actionlint)
# make windows  build the Windows programs, a zip and an installer into build/windows/
# make dist     every file of a release of the commit, and their SHA256SUMS, into build/dist/
# make arm64    cross-build the programs and build/trelunax_VERSION_arm64.deb for 64-bit ARM

PROGRAMS := trelunax trelunax-headless trelunax-mkfont
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600
SERVE_PORT ?= 8080
BROWSER_TESTS := tests/platform/web/browser
PREFIX ?= /usr/local
VERSION := $(shell sed -n 's/^project.trelunax VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# Only Debian's dpkg knows the package's architecture name; elsewhere make deb says so.
DEB_ARCH := $(shell command -v dpkg >/dev/null && dpkg --print-architecture)
DEB_FILE := trelunax_$(VERSION)_$(DEB_ARCH).deb
ARM64_DEB_FILE := trelunax_$(VERSION)_arm64.deb
# Every time a package writes is the commit's, so that a rebuild gives the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif
# The project's addresses on its forge (docs/building.md): the workflows set them; a local
# build leaves them empty, and the fields that would carry them out.
TRELUNAX_ADDRESSES ?=
ADDRESSES := -DTRELUNAX_ADDRESSES="$(TRELUNAX_ADDRESSES)"

.PHONY: all setup-run setup-test setup-bench setup-fuzz setup-deb setup-web setup-browser \
	setup-lint setup-windows setup-arm64 setup-dist release programs debug asan run install deb \
	web serve windows arm64 dist test check-format check-boundary lint bench fuzz clean

all: release

# The package sets (scripts/package_sets) each command needs.
setup-run:
	@scripts/setup.sh run
setup-test:
	@scripts/setup.sh run test deb
setup-bench:
	@scripts/setup.sh run bench
setup-fuzz:
	@scripts/setup.sh run fuzz
setup-deb:
	@scripts/setup.sh run deb
setup-windows:
	@scripts/setup.sh run windows
setup-arm64:
	@scripts/setup.sh run deb arm64
setup-dist:
	@scripts/setup.sh run deb dist
# The page's GIF encoder comes from npm, as locked in platform/web; installed again whenever
# the lock file is newer than what npm last installed.
setup-web:
	@scripts/setup.sh run web
	@command -v npm >/dev/null || scripts/setup.sh npm
	@[ platform/web/node_modules/.package-lock.json -nt platform/web/package-lock.json ] || \
	  npm ci --prefix platform/web --no-audit --no-fund --silent
# The page's tests and figures drive Debian's browser through npm's puppeteer-core, as locked;
# it downloads no browser of its own.
setup-browser:
	@scripts/setup.sh browser
	@command -v npm >/dev/null || scripts/setup.sh npm
	@[ $(BROWSER_TESTS)/node_modules/.package-lock.json -nt $(BROWSER_TESTS)/package-lock.json ] || \
	  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix $(BROWSER_TESTS) --no-audit --no-fund --silent

# The JavaScript's linter comes from npm, as locked in scripts/lint; Python's from Debian.
setup-lint:
	@scripts/setup.sh test
	@command -v npm >/dev/null || scripts/setup.sh npm
	@[ scripts/lint/node_modules/.package-lock.json -nt scripts/lint/package-lock.json ] || \
	  npm ci --prefix scripts/lint --no-audit --no-fund --silent

# The tests and benchmarks are built where their libraries are installed; the commands that
# need them ask for them, so a missing library is an error there.
WITH_TESTS :=
WITH_BENCH :=
WITH_WINDOWS_TESTS :=
WITH_ARM64_TESTS :=
WITH_DIST_TESTS :=
test: WITH_TESTS := -DTRELUNAX_TESTS=ON
test: WITH_BENCH := -DTRELUNAX_BENCH=ON
test: WITH_WINDOWS_TESTS := -DTRELUNAX_WINDOWS_TESTS=ON
test: WITH_ARM64_TESTS := -DTRELUNAX_ARM64_TESTS=ON
# make test judges how the release is made, from whatever the work tree holds; an unpacked
# source tarball has no history to make one of, so there it leaves the release out (as it
# does where there is no dpkg, whose make test stops at its set-up).
ifeq ($(shell git rev-parse --show-toplevel 2>/dev/null)$(if $(DEB_ARCH),,-),$(CURDIR))
RELEASE_FOR_TEST := dist
test: WITH_DIST_TESTS := -DTRELUNAX_DIST_TESTS=ON
test: export TRELUNAX_DIST_UNCOMMITTED := 1
endif
bench: WITH_BENCH := -DTRELUNAX_BENCH=ON
RELEASE_TARGETS :=
programs: RELEASE_TARGETS := --target $(PROGRAMS)
# What the package holds: the programs, and the font, icons and manuals made from them.
install deb: RELEASE_TARGETS := --target $(PROGRAMS) trelunax_data

release:
	@cmake --preset release $(ADDRESSES) $(WITH_TESTS) $(WITH_BENCH) $(WITH_DIST_TESTS) >/dev/null
	@cmake --build --preset release -j $(JOBS) $(RELEASE_TARGETS)
	@for p in $(PROGRAMS); do [ -e build/release/$$p ] && ln -sf release/$$p build/$$p; done; true

debug:
	@cmake --preset debug $(WITH_TESTS) $(WITH_BENCH) $(WITH_WINDOWS_TESTS) $(WITH_ARM64_TESTS) >/dev/null
	@cmake --build --preset debug -j $(JOBS)

asan:
	@cmake --preset asan $(WITH_TESTS) >/dev/null
	@cmake --build --preset asan -j $(JOBS)

programs: setup-run release

run: programs
	@mkdir -p run
	@[ -e run/fonty/kamenic8.fon ] || (cd run && ../build/trelunax-mkfont)
	cd run && ../build/trelunax

# CMake's list of every file, one a line, goes unprinted; where the programs went is said.
install: setup-run release
	@cmake --install build/release --prefix $(PREFIX) >/dev/null
	@scripts/install_summary.py build/release/install_manifest.txt

ifeq ($(DEB_ARCH),)
deb:
	$(error make deb builds a Debian package, which needs Debian's dpkg; here, make install \
	  PREFIX=DIR installs the programs)
else
# The package's own members keep the modes cpack made them with: 644 whatever the umask.
deb: setup-deb release
	@cd build/release && umask 022 && cpack -G DEB
	@cp build/release/$(DEB_FILE) build/$(DEB_FILE)
	@echo "build/$(DEB_FILE)"
endif

# The page's build is the release build's target (packaging/CMakeLists.txt): its font and
# icons come from the native tools, the program from the web preset, on as many jobs.
web: setup-web programs
	@CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cmake --build --preset release -j $(JOBS) --target trelunax_web

# A port it cannot serve on is told in the server's one line, with no line of make's after it.
serve: web
	@scripts/serve.py build/web $(SERVE_PORT) || [ $$? -eq 3 ]

# SDL 2, libpng and giflib are built once from Debian's sources into build/windows-deps; the
# native build makes the font and the icons.
windows: setup-windows release
	@JOBS=$(JOBS) scripts/windows_deps.sh build/windows-deps
	@cmake --preset windows $(ADDRESSES) >/dev/null
	@cmake --build --preset windows -j $(JOBS)

# 64-bit ARM with Debian's cross compiler, against Debian's arm64 libraries unpacked once into
# build/arm64-root; the native build makes the package's font and icons.
arm64: setup-arm64 release
	@scripts/arm64_root.sh build/arm64-root
	@cmake --preset arm64 $(ADDRESSES) >/dev/null
	@cmake --build --preset arm64 -j $(JOBS)
	@cd build/arm64 && umask 022 && cpack -G DEB >/dev/null
	@cp build/arm64/$(ARM64_DEB_FILE) build/$(ARM64_DEB_FILE)
	@echo "build/$(ARM64_DEB_FILE)"

# The release: the packages as their targets make them, and the source, the page's zip, the
# notes, the manifests and the checksums made from the commit (scripts/dist.py).
DIST_PACKAGES = build/$(DEB_FILE) build/$(ARM64_DEB_FILE) \
	build/windows/trelunax-$(VERSION)-win64.zip build/windows/trelunax-$(VERSION)-setup.exe
ifeq ($(DEB_ARCH),)
dist:
	$(error make dist builds the Debian packages too, which needs Debian's dpkg)
else
dist: setup-dist deb arm64 windows web
	@scripts/dist.py --version $(VERSION) --out build/dist --page build/trelunax.html \
	  --site build/web --addresses build/release/generated/addresses.json $(DIST_PACKAGES)
endif

# The files are git's, or an unpacked source tarball's; with neither the list fails, where an
# empty one would pass on nothing.
check-format:
	@files=$$(scripts/source_files.sh '*.cpp' '*.h') && clang-format --dry-run --Werror $$files

# Includes and calls point only down the layers, SDL stays inside the window host and the
# browser inside the page host: in the sources, and in the debug build's objects.
check-boundary: debug
	@scripts/check_boundary.py . build/debug

# The page's, the tests' and the benchmark's JavaScript, the Python of the scripts, tests and
# benchmarks, and the forge's workflows.
lint: setup-lint
	@scripts/lint/node_modules/.bin/eslint --config scripts/lint/eslint.config.js .
	@node scripts/lint/actionlint.mjs .github/workflows
	@files=$$(scripts/source_files.sh '*.py') && flake8 $$files

# The optimised build is what users run, so its tests run too (the window tests once, in
# the plain and sanitizer builds). The page is built too: the plain build's browser tests
# load it, and building it keeps the program within the browser's compiler. So is the
# Windows build, which the plain build's tests run under wine, and the arm64 one, under qemu;
# and the release's files, which the optimised build's tests judge.
test: setup-test setup-browser setup-windows setup-arm64 setup-dist check-format check-boundary \
	lint release web windows arm64 $(RELEASE_FOR_TEST) debug asan
	ctest --preset debug
	ctest --preset asan
	ctest --preset release --label-exclude e2e
	scripts/fuzz.sh 20

bench: setup-bench setup-browser release web
	@scripts/bench.sh

fuzz: setup-fuzz
	@scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf build
