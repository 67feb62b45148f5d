#!/usr/bin/env bash
# A session played in the window on a virtual X display, keys typed with
# xdotool at irregular moments and Caps Lock turned on on the way, replays
# headless to the same final screen and the same sound log.
# Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
source "$src/tests/virtual_display.bash"
trap stop_virtual_display EXIT

skip_without_window "$bin"
start_virtual_display 1280x1024 "$work"
command -v xdotool >/dev/null || { echo "FAIL: xdotool is missing (make test installs it)"; exit 1; }

# The menu, ZUDOR for two players (Caps Lock on first), two names and a few
# pieces, played at a person's uneven pace.
games="--games-file=$src/data/GAMES.FIL"
"$bin/KAVALUNA" --frontend=window "$games" --record="$work/played.session" --dump-screen \
  --sound-log="$work/window.sound" >"$work/window.screen" 2>"$work/window.err" &
program_pid=$!
wait_for_window KAVALUNA 20
[ -n "$window_id" ] || { echo "FAIL: no window appeared ($(cat "$work/window.err"))"; exit 1; }
xdotool windowfocus --sync "$window_id"
type_after() {  # seconds, then xdotool key names
  sleep "$1"; shift
  xdotool key --delay 0 "$@"
}
type_after 0.73 7
type_after 1.31 Caps_Lock
type_after 2.9 2
type_after 1.17 A N N A
type_after 0.42 Return
type_after 0.88 B O Return
type_after 1.63 Left Return
type_after 0.57 Right Right Return
type_after 1.09 Return
type_after 0.35 Left Left Left Return
sleep 1.4
kill -TERM "$program_pid"
wait "$program_pid"
code=$?
program_pid=""
[ $code -eq 0 ] || fail "the window run gave exit code $code: $(cat "$work/window.err")"
xdotool key Caps_Lock  # the display's lock as it was (it outlives nothing, but be tidy)

grep -qi '^[0-9.]* key a$' "$work/played.session" || fail "the recording lacks the typed A"
grep -q '^[0-9.]* locks caps$' "$work/played.session" || fail "the recording lacks Caps Lock going on"
[ "$(tail -1 "$work/played.session" | cut -d' ' -f2)" = stop ] || fail "the recording does not end with stop"
grep -q 'ANNA' "$work/window.screen" && fail "the window's last screen is still the names (the match never began)"

"$bin/KAVALUNA" --frontend=headless --replay="$work/played.session" --dump-screen \
  --sound-log="$work/headless.sound" >"$work/headless.screen" 2>"$work/headless.err"
code=$?
[ $code -eq 0 ] || fail "the headless replay gave exit code $code: $(cat "$work/headless.err")"
cmp -s "$work/window.screen" "$work/headless.screen" ||
  fail "the replay's screen differs: $(diff "$work/window.screen" "$work/headless.screen" | head -10)"
cmp -s "$work/window.sound" "$work/headless.sound" ||
  fail "the replay's sound log differs: $(diff "$work/window.sound" "$work/headless.sound" | head -10)"
[ -s "$work/window.sound" ] || fail "the window run sounded nothing"

[ $failures -eq 0 ] || { echo "the recording:"; cat "$work/played.session"; exit 1; }
echo "replay of a window session: all checks passed"
