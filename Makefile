# make run   - set up what is missing, build, and start the menu
# make test  - set up what is missing, build, and run the whole test suite
# On a fresh Debian 12 machine both install the packages they need (as root;
# otherwise they print the apt-get line to run and stop).

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
START ?= KAVALUNA

APT_PACKAGES := cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev \
	console-setup-linux libsdl2-dev xvfb xauth xdotool tmux imagemagick

.PHONY: all run test build configure setup bench clean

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
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: setup $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j$(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

run: build
	$(BUILD)/bin/$(START)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD)
