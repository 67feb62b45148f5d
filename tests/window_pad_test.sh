#!/usr/bin/env bash
# A pad alone plays the window on a virtual X display: SDL's virtual pad,
# plugged in after the window opens (KAVALUNA_PAD_KEYS), types a tour of the
# menu by its buttons: SKORVATE to its crash and back, EIGHT's rules, EIGHT
# asking for Caps Lock (given by the picker) and back, SKORVATE's
# instructions, another flight and back to the menu. The window's title
# names each program on the way and says what the pad's buttons do, and the
# last screen is the headless run's of the same keys.
# Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
source "$(dirname "$0")/virtual_display.bash"
trap stop_virtual_display EXIT
start_virtual_display 1280x1024 "$work"
for tool in xdotool xprop convert compare import; do
  command -v $tool >/dev/null || { echo "FAIL: $tool is missing (make test installs xdotool and imagemagick)"; exit 1; }
done

# A build without the window (the sanitizer build) has nothing to check here.
err=$(DISPLAY=:1999 timeout 20 "$bin/TOWERS" --frontend=window 2>&1 >/dev/null)
if grep -q 'no window front end' <<<"$err"; then echo "SKIP: this build has no window front end"; exit 0; fi

options=(--games-file="$src/data/GAMES.FIL" --seed=1 --time=08:30:00)
tour='{wait 1.5}3{wait 8.6}n{wait 1.3}6{wait 0.8}{Enter}{wait 3.7}{CapsLock}{wait 4.5}A{wait 0.9}J{wait 1.3}4'
tour+='{wait 0.7}{Esc}{wait 0.6}{Space}{wait 9.1}n'
"$bin/KAVALUNA" --frontend=headless --keys="$tour" --idle=2 --png="$work/headless.png" "${options[@]}" >/dev/null ||
  fail "the headless run of the tour failed"

(cd "$work" && KAVALUNA_PAD_KEYS="$tour" exec "$bin/KAVALUNA" --frontend=window "${options[@]}" 2>"$work/err") &
program_pid=$!
wait_for_window KAVALUNA 20
[ -n "$window_id" ] || { fail "no window ($(cat "$work/err"))"; exit 1; }

title() { xprop -id "$window_id" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^"]*"\(.*\)"$/\1/p'; }
# The titles the window shows on the way, until the tour's last key is long past.
deadline=$((SECONDS + 60))
: >"$work/titles"
while [ $SECONDS -lt $deadline ]; do
  title >>"$work/titles"
  shown=$(sort -u "$work/titles")
  # Back in the menu after the second flight: the tour is over.
  [ "$(grep -c '^SKORVATE' <<<"$shown")" -ge 1 ] && [ "$(grep -c '^EIGHT' <<<"$shown")" -ge 1 ] &&
    [ $((SECONDS)) -gt $((deadline - 60 + 38)) ] && break
  sleep 0.2
done
for program in SKORVATE VELMORI EIGHT; do
  grep -q "^$program — KAVALUNA" "$work/titles" || fail "the title never named $program: $(sort -u "$work/titles" | head -5)"
done
[ "$(title)" = "KAVALUNA (handkontroll: A Enter, B Esc, Back tangenter)" ] ||
  fail "the menu's title after the tour: $(title)"
grep -q "^EIGHT — KAVALUNA (handkontroll: A Enter, B Esc, X J, Y N, Back tangenter)$" "$work/titles" ||
  fail "EIGHT's title does not say what X and Y type"

# The window's picture, brought back to the renderer's size, is the headless one.
import -window "$window_id" "$work/window.png" 2>/dev/null
size=$(xdotool getwindowgeometry "$window_id" | sed -n 's/.*Geometry: //p')
rect=$("$bin/../tools/window_layout" "$size" 720x400)
convert "$work/window.png" -crop "$rect" +repage -resize '720x400!' "$work/window_small.png"
rmse=$(compare -metric RMSE "$work/window_small.png" "$work/headless.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
awk -v e="$rmse" 'BEGIN { exit !(e < 0.08) }' || fail "the window's last screen differs from the headless run's (RMSE $rmse)"

grep -q '^pad: KAVALUNA virtual pad' "$work/err" || fail "the virtual pad was not opened: $(cat "$work/err")"
[ $failures -eq 0 ] || { echo "the titles on the way:"; uniq "$work/titles"; }
kill -TERM "$program_pid"
wait "$program_pid" || fail "the window's exit code after the tour: $?"
program_pid=""
[ $failures -eq 0 ] || exit 1
echo "ok: the pad alone toured the menu, SKORVATE, VELMORI and EIGHT in the window"
