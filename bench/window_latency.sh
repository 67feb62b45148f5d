#!/usr/bin/env bash
# The window's figures on an X display: key event to keyboard buffer, time to
# the first frame, and what a program costs while it waits at a question.
#
# Usage: bench/window_latency.sh [BUILD_DIR [PROGRAM [KEY_SCRIPT [OPTION...]]]]
#   bench/window_latency.sh build                      TOWERS at its question
#   bench/window_latency.sh build KAVALUNA ''          the menu playing its tune
#   bench/window_latency.sh build ZUDOR ''             the launch guard
#   bench/window_latency.sh build KAVALUNA 7 --caps    ZUDOR's first question
# The key script is typed by the console (--keys); further options go to the
# program as they stand. The program then waits SETTLE seconds (default 3)
# before ten seconds are measured. HOLD_KEY=Left (an xdotool key name) holds
# that key down through the measurement, to see what the typematic repeat
# costs: keys typed a second (10.9 after the first half second) and wakeups.
#
# The window draws into its own pixels; KAVALUNA_WINDOW_VIEW=renderer in the
# environment measures the texture path through SDL's renderer instead.
# It starts its own virtual display (Xvfb) unless BENCH_DISPLAY names one.
# The in-process figures (key latency, first frame, waiting with and without
# a blinking cursor) come from the window_bench benchmark when it is built
# (SKIP_WINDOW_BENCH=1 leaves them out).
set -u
build=${1:-build}
program=${2:-TOWERS}
keys=${3:-}
shift $(($# < 3 ? $# : 3))
settle=${SETTLE:-3}
measure=10
build=$(cd "$build" && pwd) || exit 1
[ -x "$build/bin/$program" ] || { echo "no $build/bin/$program: build it first" >&2; exit 1; }

work=$(mktemp -d)
source "$(dirname "$0")/../tests/virtual_display.bash"
trap stop_virtual_display EXIT

if [ -n "${BENCH_DISPLAY:-}" ]; then
  export DISPLAY=$BENCH_DISPLAY
else
  start_virtual_display 1920x1200 "$work"
fi
echo "display $DISPLAY, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

if [ -x "$build/bench/window_bench" ] && [ -z "${SKIP_WINDOW_BENCH:-}" ]; then
  echo "== in-process figures (window_bench)"
  "$build/bench/window_bench" 2>&1 | grep -E '^BM_|WARNING'
fi

micros() { local t=$EPOCHREALTIME; echo "${t/./}"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The main thread's sleeps that ended: its wakeups (audio runs on its own thread).
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }

echo "== $program --frontend=window --keys='$keys' $*"
trace="$work/trace"
started=$(micros)
(cd "$work" && KAVALUNA_WINDOW_TRACE="$trace" exec "$build/bin/$program" --frontend=window --keys="$keys" "$@" \
  2>"$work/stderr") &
program_pid=$!
for _ in $(seq 200); do grep -q '^frame' "$trace" 2>/dev/null && break; sleep 0.05; done
first=$(awk '/^frame/ { print $2; exit }' "$trace" 2>/dev/null)
[ -n "$first" ] || { echo "no frame within 10 s: $(cat "$work/stderr")" >&2; exit 1; }
grep -E '^(view|audio)' "$trace"
echo "start to first frame: $(((first - started) / 1000)) ms (process start, SDL, window and view included)"

sleep "$settle"
kill -0 "$program_pid" 2>/dev/null || { echo "$program ended before the measurement" >&2; exit 1; }
if [ -n "${HOLD_KEY:-}" ]; then
  window_id=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -1)
  [ -n "$window_id" ] && xdotool windowfocus --sync "$window_id"
  xdotool keydown "$HOLD_KEY"
fi
frames_before=$(grep -c '^frame' "$trace")
keys_before=$(grep -c '^key' "$trace")
ticks_before=$(cpu_ticks "$program_pid")
wakeups_before=$(wakeups "$program_pid")
sleep "$measure"
ticks_after=$(cpu_ticks "$program_pid")
wakeups_after=$(wakeups "$program_pid")
frames_after=$(grep -c '^frame' "$trace")
keys_after=$(grep -c '^key' "$trace")
[ -n "${HOLD_KEY:-}" ] && xdotool keyup "$HOLD_KEY"
hz=$(getconf CLK_TCK)
awk -v t=$((ticks_after - ticks_before)) -v hz="$hz" -v s="$measure" -v f=$((frames_after - frames_before)) \
  -v w=$((wakeups_after - wakeups_before)) -v k=$((keys_after - keys_before)) -v held="${HOLD_KEY:-}" \
  'BEGIN { printf "waiting %d s%s: %.2f%% of one core, %d frames presented, %.1f wakeups a second, %.1f keys a second\n",
             s, held == "" ? "" : " with " held " held", 100 * t / hz / s, f, w / s, k / s }'
kill -TERM "$program_pid"
wait "$program_pid"
echo "quit: exit code $?"
program_pid=""
