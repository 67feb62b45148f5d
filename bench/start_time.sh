#!/usr/bin/env bash
# The cost of starting a program: see start_time.py, which times each start by
# spawning and reaping the process itself (a shell's own forking would blur it).
# Usage: bench/start_time.sh [BIN_DIR [ROUNDS [OTHER_BIN_DIR...]]]
exec python3 "$(dirname "$0")/start_time.py" "$@"
