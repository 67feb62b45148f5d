# make run   - set up what is missing, build, and start the menu
# make test  - set up what is missing, build the five trees at once (as built,
#              sanitizers, -O3, the page, the package) and run the whole test
#              suite twice: as built, and built by clang under AddressSanitizer,
#              UndefinedBehaviorSanitizer and LeakSanitizer together with a
#              short run of each fuzz target (the page's tests once: no
#              sanitizer sees the WebAssembly); any sanitizer report fails it.
#              The Release build at -O3 with warnings as errors in build-o3/
#              is compiled, not run: the optimiser looks deeper there, and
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
O3_BUILD ?= build-o3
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
# Under make test each tree's build is timed as a phase of its own.
timed = $(if $(TIMED),bash tools/phase_clock.sh $(PHASES) $(1))
SAN_LOGGED = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:log_path=$(SAN_REPORTS)/asan \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:log_path=$(SAN_REPORTS)/ubsan

.PHONY: all run test check build configure setup setup-web setup-package setup-sanitize setup-test native-tools test-builds bench suite-times clean sanitize-build o3-build fuzz soak replays-update readme-pictures web web-serve package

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

# The generators the page needs too (the glyph tables, the icon), built first
# so that make test's page build need not wait for the whole native tree.
native-tools: configure
	+$(call timed,native-tools) cmake --build $(BUILD) --target fonts icongen cardgen $(BUILD_JOBS)

build: native-tools
	+$(call timed,native-build) cmake --build $(BUILD) $(BUILD_JOBS)

$(SAN_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKAVALUNA_SANITIZE=address,undefined -DKAVALUNA_WERROR=ON -DKAVALUNA_FUZZ=ON -DKAVALUNA_WINDOW=OFF -DKAVALUNA_BENCH=OFF

sanitize-build: setup setup-sanitize $(SAN_BUILD)/CMakeCache.txt
	+$(call timed,sanitize-build) cmake --build $(SAN_BUILD) $(BUILD_JOBS)

# Compiled, not run: -O3 warnings as errors.
$(O3_BUILD)/CMakeCache.txt:
	cmake -S . -B $(O3_BUILD) -DCMAKE_BUILD_TYPE=Release -DKAVALUNA_WERROR=ON -DKAVALUNA_BENCH=OFF

o3-build: setup $(O3_BUILD)/CMakeCache.txt
	+$(call timed,o3-build) cmake --build $(O3_BUILD) $(BUILD_JOBS)

# make test: the five trees are built at once, sharing JOBS job slots
# through make's job server (so no tree waits for another, and the machine is
# never asked for more than JOBS), then the suite runs twice: as built, and
# under the sanitizers. The page's tests (label "page") run once: no
# sanitizer sees the WebAssembly. Each phase's wall and CPU seconds are
# written to $(PHASES) and printed at the end (make suite-times prints them again).
PHASES = $(abspath $(BUILD))/suite-phases.txt
PHASE = bash tools/phase_clock.sh $(PHASES)
test: setup-test
	@mkdir -p $(BUILD) && rm -f $(PHASES)
	+@$(PHASE) "all five trees built" $(MAKE) --no-print-directory -j$(JOBS) BUILD_JOBS= TIMED=1 test-builds
	@$(PHASE) "suite, as built" sh -c 'cd $(BUILD) && ctest --output-on-failure -j$(JOBS)'
	@echo "== The suite again under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, and short fuzz runs"
	@rm -rf $(SAN_REPORTS) && mkdir -p $(SAN_REPORTS)
	@$(PHASE) "suite, under the sanitizers" sh -c 'cd $(SAN_BUILD) && $(SAN_LOGGED) ctest -LE page --output-on-failure -j$(JOBS); status=$$?; \
	for report in $(SAN_REPORTS)/*; do \
	  [ -e "$$report" ] || continue; echo "== Sanitizer report $$report:"; cat "$$report"; status=1; \
	done; \
	exit $$status'
	@bash tools/phase_clock.sh --report $(PHASES)

test-builds: build sanitize-build o3-build web package

suite-times:
	@bash tools/phase_clock.sh --report $(PHASES)

# ---- The .deb: installed under /usr/games, data in /usr/share/games/kavaluna.
PKG_BUILD ?= build-package

$(PKG_BUILD)/CMakeCache.txt:
	cmake -S . -B $(PKG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games -DKAVALUNA_TESTS=OFF -DKAVALUNA_BENCH=OFF

package: setup setup-package $(PKG_BUILD)/CMakeCache.txt
	+$(call timed,package-build) cmake --build $(PKG_BUILD) $(BUILD_JOBS)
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
web: setup-web native-tools
	@test -f $(WEB_BUILD)/CMakeCache.txt || NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S . -B $(WEB_BUILD) \
	  -DCMAKE_BUILD_TYPE=Release -DKAVALUNA_FONT_SOURCE=$(abspath $(BUILD))/generated/vga_fonts.cpp
	+NODE_PATH=$(WEB_NODE_PATH) $(call timed,web-build) cmake --build $(WEB_BUILD) $(BUILD_JOBS)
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
