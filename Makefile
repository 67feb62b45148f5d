# make run   - set up what is missing, build, and start the menu
# make test  - set up what is missing, build the four trees at once (as built,
#              sanitizers, the page, and -O3, which the package is made from)
#              and run the whole test
#              suite twice: as built, and built by clang under AddressSanitizer,
#              UndefinedBehaviorSanitizer and LeakSanitizer together with a
#              short run of each fuzz target (the page's tests once: no
#              sanitizer sees the WebAssembly); any sanitizer report fails it.
#              The suite runs once the trees are built (SUITE_BESIDE_TREES=1: beside them).
#              The Release build at -O3 with warnings as errors in
#              build-package/ is compiled, not run (but for the packed
#              program's check): the optimiser looks deeper there, and
#              warns of more. Each phase's wall and CPU seconds are printed
#              at the end
# make check - build and run the unit tests only (ctest -L unit): the
#              everyday loop of a few seconds
# make fuzz  - run every fuzz target for FUZZ_SECONDS (600) each, JOBS at a time
# make readme-pictures - draw README's pictures (docs/pictures/) again from the replays
# make replays-update - replay every session in tests/replays/ and write its
#              golden final screen and sound log anew (review them as a diff)
# make soak  - long random play of every program, as built and then under the
#              sanitizers: SOAK_KEYS (100000) keys typed in each program, or
#              SOAK_HOURS hours of console time in each; SOAK_SEED (1) and
#              SOAK_PROGRAM (all, or one name) choose the run. make test plays
#              a short soak of each program in both builds.
# make web  - build the page into build-web/site/ (WebAssembly, Debian's emscripten)
#              WEB_BASE_URL=https://host/path/ gives the cards of shared links
#              (Open Graph, Twitter) the site's absolute address
# make web-serve - build it and serve it on http://127.0.0.1:WEB_PORT/ (8000)
# make package - a .deb of the system in build-package/, in the Debian games
#              layout, checked by unpacking it (make test makes and checks it too)
# make suite-times - the phase times of the last make test (wall and CPU seconds)
# Set-up comes in tiers: make run, make check and make build install (as root)
# only what the native program needs (compiler, CMake, SDL2, GoogleTest, zlib,
# the console fonts); make web, make package and make test add their own.
# Without root, a target whose packages are missing prints the apt-get line
# to run and stops; with them present nothing is asked of apt.

BUILD ?= build
SAN_BUILD ?= build-sanitize
FUZZ_SECONDS ?= 600
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# -j for each tree's build; empty under make test, where the trees share the
# job server of one make -j$(JOBS).
BUILD_JOBS ?= -j$(JOBS)
SOAK_KEYS ?= 100000
SOAK_HOURS ?=
SOAK_SEED ?= 1
SOAK_PROGRAM ?= all
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
# Debian keeps its Node modules here (emscripten's optimiser needs acorn);
# node does not look there by itself.
WEB_NODE_PATH ?= /usr/share/nodejs
# make run starts the catalogue's first program, the menu.
START ?= $(firstword $(shell sed -n '/^[A-Z]/{s/ .*//p;q}' programs/catalogue.txt))

# The tiers of set-up: each target installs what it uses, and no more.
NATIVE_PACKAGES := cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev \
	console-setup-linux libsdl2-dev
WEB_PACKAGES := emscripten node-acorn brotli python3
PACKAGE_PACKAGES := dpkg-dev lintian desktop-file-utils appstream
SANITIZE_PACKAGES := clang libclang-rt-14-dev
TEST_PACKAGES := $(WEB_PACKAGES) $(PACKAGE_PACKAGES) $(SANITIZE_PACKAGES) chromium xvfb xauth xdotool openbox tmux \
	xterm imagemagick clang-format x11-utils mandoc groff-base strace time

# Under `make test` sanitizer reports go to files, and any file fails the run
# whichever test it came from: a report from a program that a script expects
# to fail cannot pass for that failure.
SAN_REPORTS = $(abspath $(SAN_BUILD))/sanitizer-reports
SAN_OPTIONS = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Under make test each tree's build is timed as a phase of its own, and runs
# at a lower priority than the tests that run beside it: a test that plays in
# real time takes the processor from a compiler, never the other way round.
timed = $(if $(TIMED),bash tools/phase_clock.sh $(PHASES) $(1) nice -n $(BUILD_NICE))
BUILD_NICE ?= 10
SAN_LOGGED = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:log_path=$(SAN_REPORTS)/asan \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:log_path=$(SAN_REPORTS)/ubsan

.PHONY: all run test check build configure setup setup-web setup-package setup-sanitize setup-test native-fonts native-tools test-builds test-parts suite-as-built suite-page suite-sanitized bench suite-times clean sanitize-build o3-build fuzz soak replays-update readme-pictures web web-compile web-serve package

all: build

# $(call install,packages): install those that are missing (as root), or say how.
define install
	@missing=""; \
	for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	  else \
	    echo "Some packages are missing. Install them as root, then run make again:"; \
	    echo "  sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi
endef

setup:
	$(call install,$(NATIVE_PACKAGES))
setup-web:
	$(call install,$(WEB_PACKAGES))
setup-package:
	$(call install,$(PACKAGE_PACKAGES))
setup-sanitize:
	$(call install,$(SANITIZE_PACKAGES))
setup-test:
	$(call install,$(NATIVE_PACKAGES) $(TEST_PACKAGES))

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVALUNA_WERROR=ON

configure: setup $(BUILD)/CMakeCache.txt

# What the page needs from the native build, built first so that make test's
# page build need not wait for the whole native tree: the glyph tables (its
# compile starts from them), then the icon and card generators (its last step).
# One after another: a tree is never built by two makes at once.
native-fonts: configure
	+$(call timed,native-fonts) cmake --build $(BUILD) --target fonts $(BUILD_JOBS)

native-tools: native-fonts
	+$(call timed,native-tools) cmake --build $(BUILD) --target icongen cardgen $(BUILD_JOBS)

build: native-tools
	+$(call timed,native-build) cmake --build $(BUILD) $(BUILD_JOBS)

# A sanitizer's report needs files and lines, not the whole debug info: line
# tables alone compile and link in less time.
# Configured again when this file changes, so that an older tree takes
# the settings below (touched: CMake leaves a cache it did not change).
$(SAN_BUILD)/CMakeCache.txt: Makefile
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
	  -DKAVALUNA_SANITIZE=address,undefined -DKAVALUNA_WERROR=ON -DKAVALUNA_FUZZ=ON -DKAVALUNA_WINDOW=OFF -DKAVALUNA_BENCH=OFF
	@touch $@

# Under make test the other trees wait for the native one, whose suite then
# runs beside them.
AFTER_NATIVE = $(if $(TIMED),build)

sanitize-build: setup setup-sanitize $(SAN_BUILD)/CMakeCache.txt | $(AFTER_NATIVE)
	+$(call timed,sanitize-build) cmake --build $(SAN_BUILD) $(BUILD_JOBS)

# The Release build at -O3 with warnings as errors, tests and all: the
# optimiser looks deeper there, and warns of more. Laid out as Debian's games
# are, it is also the tree the .deb is packed from (make package), so the
# package's own build is not a sixth compile of everything.
PKG_BUILD ?= build-package
O3_BUILD ?= $(PKG_BUILD)
$(O3_BUILD)/CMakeCache.txt: Makefile
	cmake -S . -B $(O3_BUILD) -DCMAKE_BUILD_TYPE=Release -DKAVALUNA_WERROR=ON -DKAVALUNA_TESTS=ON -DKAVALUNA_BENCH=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games
	@touch $@

o3-build: setup $(O3_BUILD)/CMakeCache.txt | $(AFTER_NATIVE)
	+$(call timed,o3-build) cmake --build $(O3_BUILD) $(BUILD_JOBS)

# make test: the four trees are built sharing JOBS job slots through make's
# job server, the native one first; then the parts of the suite, one after
# another: the suite as built (all but the page), the page's tests (label
# "page"), the suite under the sanitizers (with SUITE_BESIDE_TREES=1 the
# first starts once build/ is built, beside the trees still building). The
# page's tests run once: no sanitizer sees the WebAssembly. Each tree's build and each part of the suite is a phase whose
# wall and CPU seconds are written to $(PHASES) and printed at the end, with
# the whole run's (make suite-times prints them again).
PHASES = $(abspath $(BUILD))/suite-phases.txt
PHASE = bash tools/phase_clock.sh $(PHASES)
test: setup-test
	@mkdir -p $(BUILD) && rm -f $(PHASES)
	+@$(PHASE) "make test, in all" $(MAKE) --no-print-directory -j$(JOBS) BUILD_JOBS= TIMED=1 test-parts; \
	status=$$?; bash tools/phase_clock.sh --report $(PHASES); exit $$status

test-parts: suite-as-built suite-page suite-sanitized o3-build package

# The trees alone (no tests run).
test-builds: build sanitize-build o3-build web package

# How many tests each part of the suite runs at once. Most of the suite's
# time is tests waiting on real time (a terminal, a window, a browser), but
# some of those judge real-time pacing and suffer on a crowded machine: as many
# as there are job slots, unless asked.
SUITE_JOBS ?= $(JOBS)

# One part of the suite runs at a time (the trees still building beside it,
# at a lower priority): two ctests at once ask twice the job slots of
# the machine, and the checks that judge real-time pacing then miss.
# Each part keeps its own log.
# The suite starts once every tree is built: a test that judges real-time
# pacing (a terminal's repeats, a window's focus, a browser's answer) misses
# beside a machine full of compilers, even niced ones. SUITE_BESIDE_TREES=1
# starts it as soon as the native tree is built instead (sooner, on a machine
# with cores to spare).
SUITE_BESIDE_TREES ?=
TREES_FIRST = $(if $(TIMED),$(if $(SUITE_BESIDE_TREES),,sanitize-build o3-build web))
suite-as-built: build | $(TREES_FIRST)
	@$(PHASE) "suite, as built" sh -c 'cd $(BUILD) && ctest -LE page --output-on-failure -j$(SUITE_JOBS) -O Testing/suite.log'

suite-page: build web | suite-as-built
	@$(PHASE) "suite, the page" sh -c 'cd $(BUILD) && ctest -L page --output-on-failure -j$(SUITE_JOBS) -O Testing/page.log'

suite-sanitized: sanitize-build | suite-page
	@echo "== The suite under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, and short fuzz runs"
	@rm -rf $(SAN_REPORTS) && mkdir -p $(SAN_REPORTS)
	@$(PHASE) "suite, under the sanitizers" sh -c 'cd $(SAN_BUILD) && $(SAN_LOGGED) ctest -LE page --output-on-failure -j$(SUITE_JOBS); status=$$?; \
	for report in $(SAN_REPORTS)/*; do \
	  [ -e "$$report" ] || continue; echo "== Sanitizer report $$report:"; cat "$$report"; status=1; \
	done; \
	exit $$status'

suite-times:
	@bash tools/phase_clock.sh --report $(PHASES)

# ---- The .deb: installed under /usr/games, data in /usr/share/games/kavaluna.
# The tree is the -O3 one (above).
package: setup setup-package o3-build
	cd $(PKG_BUILD) && cpack -G DEB
	bash tests/package/deb_check.sh $(PKG_BUILD)

check: build
	cd $(BUILD) && ctest -L unit --output-on-failure -j$(JOBS)

fuzz: sanitize-build
	$(SAN_OPTIONS) FUZZ_JOBS=$(JOBS) bash fuzz/run.sh $(SAN_BUILD) $(FUZZ_SECONDS)

SOAK_ARGS = --program=$(SOAK_PROGRAM) --seed=$(SOAK_SEED) $(if $(SOAK_HOURS),--hours=$(SOAK_HOURS),--keys=$(SOAK_KEYS))

soak: build sanitize-build
	$(BUILD)/bin/soak $(SOAK_ARGS)
	@echo "== The same soak under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer"
	$(SAN_OPTIONS) $(SAN_BUILD)/bin/soak $(SOAK_ARGS)

# The glyph tables and the icon come from the native build: their generators
# run here. Each of the page's files gets a .gz and a .br beside it, which a
# host serves to browsers that take them.
WEB_SITE = $(WEB_BUILD)/site
# The compile starts from the glyph tables alone; the icon and the card
# wait for their generators.
web-compile: setup-web native-fonts
	@test -f $(WEB_BUILD)/CMakeCache.txt || NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S . -B $(WEB_BUILD) \
	  -DCMAKE_BUILD_TYPE=Release -DKAVALUNA_FONT_SOURCE=$(abspath $(BUILD))/generated/vga_fonts.cpp
	+NODE_PATH=$(WEB_NODE_PATH) $(call timed,web-build) cmake --build $(WEB_BUILD) $(BUILD_JOBS)

web: web-compile native-tools
	$(BUILD)/bin/icongen $(WEB_SITE) 32 192 512
	@for size in 32 192 512; do mv -f $(WEB_SITE)/kavaluna-$$size.png $(WEB_SITE)/icon-$$size.png; done
	$(BUILD)/bin/cardgen $(WEB_SITE)/card.png data/GAMES.FIL
	@# Cards on social sites need absolute addresses: the site's own, when given.
	@cp frontends/web/index.html $(WEB_SITE)/index.html
	@if [ -n "$(WEB_BASE_URL)" ]; then \
	  base='$(WEB_BASE_URL)'; case $$base in */) ;; *) base="$$base/";; esac; \
	  sed -i -e "s|content=\"card.png\"|content=\"$${base}card.png\"|g" \
	         -e "s|property=\"og:url\" content=\"\"|property=\"og:url\" content=\"$$base\"|" $(WEB_SITE)/index.html; \
	fi
	@for f in $(WEB_SITE)/*; do \
	  case $$f in *.gz|*.br|*.png) continue;; esac; \
	  gzip -9 -n -k -f "$$f" && brotli -q 11 -k -f "$$f" || exit 1; \
	done
	@echo "The page is in $(WEB_SITE)/ (make web-serve serves it)"

web-serve: web
	python3 frontends/web/serve.py --port $(WEB_PORT) $(WEB_SITE)

run: build
	$(BUILD)/bin/$(START)

replays-update: build
	bash tests/replays_test.sh $(BUILD)/bin . --update

# README's pictures: the last screens of golden replays, drawn again.
readme-pictures: build
	bash tests/readme_pictures_test.sh $(BUILD)/bin . --update

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(O3_BUILD) $(WEB_BUILD) $(PKG_BUILD)
