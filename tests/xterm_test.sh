#!/usr/bin/env bash
# A stock xterm on a virtual display. The real Caps Lock (pressed with
# xdotool) makes xterm send capitals, which reach EIGHT: "5", Caps Lock, "s"
# brings the marker. Sixel pictures in xterm (xterm -ti vt340) on a virtual display: at
# exactly 25 rows, and after a resize from 100x30 down to 80x25, the picture's
# first row and the row of "Din tur" on the screen are the renderer's
# (compared on a screenshot of the window), so nothing scrolled by a sixel
# band reaching past the last row; the last row, which is never part of a
# picture (xterm scrolls for any band there), is one colour: ZUDOR's board
# ("71J") leaves it empty.
# Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
xvfb_pid=""
xterm_pid=""
cleanup() {
  [ -f "$work/script.pid" ] && kill "$(cat "$work/script.pid")" 2>/dev/null
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/virtual_display.bash"
start_virtual_display 1280x1024 "$work"
for tool in xterm xdotool convert compare import; do
  command -v $tool >/dev/null || { echo "FAIL: $tool is missing (make test installs it)"; exit 1; }
done

# The renderer's picture of the same keys, and xterm's cell: the default
# font's 6x13 (80x25 cells are 480x325 pixels, 54 sixel bands and a line).
"$bin/KAVALUNA" --frontend=headless --keys=71J --caps --png="$work/rendered.png" >/dev/null || fail "the headless run failed"
convert "$work/rendered.png" -sample '320x200!' -sample '480x325!' "$work/expected.png"

# Starts KAVALUNA in an xterm of `geometry` typing 71J; sets window_id.
start_xterm() {
  xterm -ti vt340 -geometry "$1" -xrm 'XTerm*internalBorder: 0' \
    -e "$bin/KAVALUNA" --frontend=terminal --keys=71J --idle=60 2>"$work/xterm.err" &
  xterm_pid=$!
  window_id=""
  found() { window_id=$(xdotool search --onlyvisible --pid "$xterm_pid" 2>/dev/null | head -1); [ -n "$window_id" ]; }
  wait_for 10 found || { fail "no xterm window: $(cat "$work/xterm.err")"; return 1; }
}

# Text row `row` (0-based) of the window's picture against the renderer's;
# sets differing to the count of pixels that differ.
row_matches() {
  local row=$1 height=13
  import -window "$window_id" "$work/shot.png" 2>/dev/null || return 1
  convert "$work/shot.png" -crop "480x$height+0+$((row * 13))" +repage "$work/shot_row.png"
  convert "$work/expected.png" -crop "480x$height+0+$((row * 13))" +repage "$work/expected_row.png"
  # A sixel colour register holds whole percents: 170 comes back as 171.
  differing=$(compare -metric AE -fuzz 2% "$work/shot_row.png" "$work/expected_row.png" null: 2>&1)
  # Nearest-pixel scaling may round a few columns the other way.
  [ "${differing%% *}" -lt 200 ] 2>/dev/null
}

# The last row (24) holds one colour; sets differing to its colours.
last_row_plain() {
  convert "$work/shot.png" -crop "480x13+0+312" +repage "$work/last_row.png"
  differing="$(convert "$work/last_row.png" -format %k info:) colours"
  [ "$differing" = "1 colours" ]
}
both_rows() { row_matches 0 && first=$differing && row_matches 23 && turn=$differing && last_row_plain; }

if start_xterm 80x25; then
  wait_for 20 both_rows || fail "80x25: the first row differs in ${first:-?} pixels, Din tur's in ${turn:-?}, the last row has $differing"
  kill "$xterm_pid"; wait "$xterm_pid" 2>/dev/null; xterm_pid=""
fi

if start_xterm 100x30; then
  sleep 2
  xdotool windowsize --usehints --sync "$window_id" 80 25
  wait_for 20 both_rows || fail "after a resize to 80x25: the first row differs in ${first:-?} pixels, Din tur's in ${turn:-?}, the last row has $differing"
  kill "$xterm_pid"; wait "$xterm_pid" 2>/dev/null; xterm_pid=""
fi

# EIGHT with the real Caps Lock: xterm sends S, the marker comes.
# script keeps the output; it outlives a closed xterm, so it is ended by its pid.
xterm -geometry 100x30 -e sh -c 'echo $$ >"$1/script.pid"; exec script -f -q -c "$2" "$1/eight.log"' \
  sh "$work" "$bin/KAVALUNA --frontend=terminal --seed=1" 2>"$work/xterm.err" &
xterm_pid=$!
window_id=""
wait_for 10 found && xdotool windowfocus --sync "$window_id" || fail "EIGHT: no xterm window"
shown() { sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/eight.log" | tr -d ' \n' | grep -qaF "$1"; }
if wait_for 10 shown "Dittval"; then
  xdotool key 5
  wait_for 10 shown "Kvar=37" || fail "EIGHT: the table did not come"
  xdotool key Caps_Lock
  xdotool key s
  wait_for 5 shown "<SPACE>flytt" || fail "EIGHT: the s typed with the real Caps Lock did not bring the marker"
  xdotool key Caps_Lock
else
  fail "EIGHT: the menu did not come"
fi
[ -f "$work/script.pid" ] && kill "$(cat "$work/script.pid")" 2>/dev/null
kill "$xterm_pid"; wait "$xterm_pid" 2>/dev/null; xterm_pid=""

[ $failures -eq 0 ] && echo "xterm checks passed"
exit $failures
