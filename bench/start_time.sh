#!/usr/bin/env bash
# The cost of starting a program: a headless TOWERS run with 1 disc against a
# bare process start (/bin/true), measured side by side in one run, each pair
# back to back so that the machine's load falls on both alike. The goal: the
# TOWERS run within 2x the bare start (no window libraries are loaded). For
# comparison, the same run with SDL and its libraries preloaded, as every start
# loaded them when the window was linked into each program.
# Usage: bench/start_time.sh [BIN_DIR] [RUNS]
set -u
bin=$(cd "${1:-build/bin}" && pwd)
runs=${2:-200}
bare=()
towers=()
with_sdl=()
sdl=$(ldconfig -p | awk '/libSDL2-2.0.so.0 / {print $NF; exit}')
elapsed_us() {  # command...
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  local end=$EPOCHREALTIME
  echo $(((${end/./} - ${start/./})))
}
for ((i = 0; i < runs; i++)); do
  bare+=("$(elapsed_us /bin/true)")
  towers+=("$(elapsed_us "$bin/TOWERS" --frontend=headless --keys='1{Enter}')")
  [ -n "$sdl" ] && with_sdl+=("$(elapsed_us env LD_PRELOAD="$sdl" "$bin/TOWERS" --frontend=headless --keys='1{Enter}')")
done
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
bare_us=$(median "${bare[@]}")
towers_us=$(median "${towers[@]}")
sdl_us=0
[ -n "$sdl" ] && sdl_us=$(median "${with_sdl[@]}")
awk -v b="$bare_us" -v t="$towers_us" -v s="$sdl_us" -v n="$runs" 'BEGIN {
  printf "bare process start (/bin/true)          %6.2f ms (median of %d)\n", b / 1000, n
  printf "TOWERS --frontend=headless, 1 disc     %6.2f ms (median of %d)\n", t / 1000, n
  printf "ratio                                   %6.2f (goal: at most 2)\n", t / b
  if (s > 0) printf "the same with SDL preloaded, as before   %6.2f ms, ratio %.2f\n", s / 1000, s / b
}'
