# make run   - set up what is missing, build, and start the menu
# make test  - set up what is missing, build, and run the whole test suite twice:
#              as built, and built by clang under AddressSanitizer,
#              UndefinedBehaviorSanitizer and LeakSanitizer together with a
#              short run of each fuzz target; any sanitizer report fails it.
#              It also compiles (without running it) a Release build at
#              -O3 with warnings as errors in build-o3/: the optimiser
#              looks deeper there, and warns of more
# make check - build and run the unit tests only (ctest -L unit): the
#              everyday loop of a few seconds
# make fuzz  - run every fuzz target for FUZZ_SECONDS (600) each, JOBS at a time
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
# On a fresh Debian 12 machine both install the packages they need (as root;
# otherwise they print the apt-get line to run and stop).

BUILD ?= build
SAN_BUILD ?= build-sanitize
O3_BUILD ?= build-o3
FUZZ_SECONDS ?= 600
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SOAK_KEYS ?= 100000
SOAK_HOURS ?=
SOAK_SEED ?= 1
SOAK_PROGRAM ?= all
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
# Debian keeps its Node modules here (emscripten's optimiser needs acorn);
# node does not look there by itself.
WEB_NODE_PATH ?= /usr/share/nodejs
START ?= KAVALUNA

APT_PACKAGES := cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev \
	console-setup-linux libsdl2-dev xvfb xauth xdotool openbox tmux xterm imagemagick clang clang-format libclang-rt-14-dev x11-utils \
	emscripten node-acorn chromium python3 mandoc groff-base desktop-file-utils appstream dpkg-dev lintian strace time brotli

# Under `make test` sanitizer reports go to files, and any file fails the run
# whichever test it came from: a report from a program that a script expects
# to fail cannot pass for that failure.
SAN_REPORTS = $(abspath $(SAN_BUILD))/sanitizer-reports
SAN_OPTIONS = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
SAN_LOGGED = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:log_path=$(SAN_REPORTS)/asan \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:log_path=$(SAN_REPORTS)/ubsan

.PHONY: all run test check build configure setup bench clean sanitize-build o3-build fuzz soak replays-update web web-serve package

all: build

setup:
	@missing=""; \
	for p in $(APT_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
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

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVALUNA_WERROR=ON

configure: setup $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j$(JOBS)

$(SAN_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKAVALUNA_SANITIZE=address,undefined -DKAVALUNA_WERROR=ON -DKAVALUNA_FUZZ=ON -DKAVALUNA_WINDOW=OFF -DKAVALUNA_BENCH=OFF

sanitize-build: setup $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j$(JOBS)

# Compiled, not run: -O3 warnings as errors.
$(O3_BUILD)/CMakeCache.txt:
	cmake -S . -B $(O3_BUILD) -DCMAKE_BUILD_TYPE=Release -DKAVALUNA_WERROR=ON -DKAVALUNA_BENCH=OFF

o3-build: setup $(O3_BUILD)/CMakeCache.txt
	cmake --build $(O3_BUILD) -j$(JOBS)

test: build sanitize-build o3-build web package
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	@echo "== The suite again under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, and short fuzz runs"
	@rm -rf $(SAN_REPORTS) && mkdir -p $(SAN_REPORTS)
	@cd $(SAN_BUILD) && $(SAN_LOGGED) ctest --output-on-failure -j$(JOBS); status=$$?; \
	for report in $(SAN_REPORTS)/*; do \
	  [ -e "$$report" ] || continue; echo "== Sanitizer report $$report:"; cat "$$report"; status=1; \
	done; \
	exit $$status

# ---- The .deb: installed under /usr/games, data in /usr/share/games/kavaluna.
PKG_BUILD ?= build-package

$(PKG_BUILD)/CMakeCache.txt:
	cmake -S . -B $(PKG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games -DKAVALUNA_TESTS=OFF -DKAVALUNA_BENCH=OFF

package: setup $(PKG_BUILD)/CMakeCache.txt
	cmake --build $(PKG_BUILD) -j$(JOBS)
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
web: configure
	cmake --build $(BUILD) --target fonts icongen cardgen -j$(JOBS)
	@test -f $(WEB_BUILD)/CMakeCache.txt || NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S . -B $(WEB_BUILD) \
	  -DCMAKE_BUILD_TYPE=Release -DKAVALUNA_FONT_SOURCE=$(abspath $(BUILD))/generated/vga_fonts.cpp
	NODE_PATH=$(WEB_NODE_PATH) cmake --build $(WEB_BUILD) -j$(JOBS)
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
	python3 frontends/web/serve.py $(WEB_SITE) $(WEB_PORT)

run: build
	$(BUILD)/bin/$(START)

replays-update: build
	bash tests/replays_test.sh $(BUILD)/bin . --update

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(O3_BUILD) $(WEB_BUILD) $(PKG_BUILD)
