#!/usr/bin/env bash
# The window front end end to end on a virtual X display: start a program in
# the window, type into it with xdotool, save a screenshot with the window's
# key (F12), and compare it pixel for pixel with the headless PNG of the same
# scripted run scaled to the screenshot's shape inside its band of border
# colour. Also: the live window shows the picture at 4:3 inside its border
# band and between bars, the title names the running program, Caps Lock set
# on the X keyboard before the start is seen and so is turning it on later,
# a held key repeats at the PC's rate, the last screen stays after the
# programs end until a key, a scripted run ends by itself, full screen and
# back under a window manager, and the run ends with exit code 0 when asked
# to quit.
# Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
source "$(dirname "$0")/virtual_display.bash"
trap stop_virtual_display EXIT

# ---- The display. Only a display that cannot start at all skips the test.
start_virtual_display 1920x1200 "$work"
for tool in xdotool convert compare identify import; do
  command -v $tool >/dev/null || { echo "FAIL: $tool is missing (make test installs xdotool and imagemagick)"; exit 1; }
done

# Starts `program` in the window with `args`, in its own directory, and
# waits for its window: sets program_pid and window_id. Its screenshots go to
# $work/PROGRAM/kavaluna; it starts as new (a settings folder of its own
# unless $keep_config names one, and no kept run to continue).
windows=0
start_in_window() {
  local program=$1; shift
  mkdir -p "$work/$program"
  windows=$((windows + 1))
  (cd "$work/$program" && XDG_PICTURES_DIR="$work/$program" XDG_CONFIG_HOME="${keep_config:-$work/config$windows}" \
    XDG_STATE_HOME="$work/state$windows" exec "$bin/$program" --frontend=window "$@" 2>"$work/$program.err") &
  program_pid=$!
  wait_for_window "$program" 20
  if [ -z "$window_id" ]; then
    fail "$program: no window appeared ($(cat "$work/$program.err"))"
    return 1
  fi
  xdotool windowfocus --sync "$window_id"
}

# Presses F12 until a screenshot in the program's directory matches
# `expected` (the program may still be on its way there): 0 when one did.
screenshot_matches() {
  local program=$1 expected=$2
  local size saved shot differing="no screenshot"
  size=$(identify -format '%wx%h' "$expected")
  local deadline=$((SECONDS + 30))
  while [ $SECONDS -lt $deadline ]; do
    rm -f "$work/$program"/kavaluna/*.png
    saved=$(grep -c 'screenshot saved as' "$work/$program.err")
    xdotool key F12
    # The program says so once the file is written.
    saved_again() { [ "$(grep -c 'screenshot saved as' "$work/$program.err")" -gt "$saved" ]; }
    wait_for 10 saved_again || { fail "$program: F12 saved no screenshot"; return 1; }
    shot=$(compgen -G "$work/$program/kavaluna/*.png" | head -1)
    if [ "$(identify -format '%wx%h' "$shot")" != "$size" ]; then
      differing="its size ($(identify -format '%wx%h' "$shot"), not $size)"
    else
      differing="$(compare -metric AE "$shot" "$expected" null: 2>&1) pixels"
      [ "$differing" = "0 pixels" ] && return 0
    fi
    sleep 0.3
  done
  fail "$program: the window's screenshot differs from the headless run in $differing"
  return 1
}

# The headless PNG of the same keys, scaled by whole numbers to `size`, in a
# band of the border colour `border` (RRGGBB) a 24th of its size wide.
expected_picture() {
  local program=$1 keys=$2 size=$3 border=$4 out=$5; shift 5
  local width=${size%x*} height=${size#*x}
  "$bin/$program" --frontend=headless --keys="$keys" --png="$work/headless_$program.png" "$@" >/dev/null ||
    fail "$program: the headless run failed"
  convert "$work/headless_$program.png" -sample "$size!" -bordercolor "#$border" \
    -border "$(((width + 12) / 24))x$(((height + 12) / 24))" "$out"
}

# The window's title (its UTF-8 name).
title() { xprop -id "$window_id" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^"]*"\(.*\)"$/\1/p'; }
title_is() { [ "$(title)" = "$1" ]; }
title_has() { [[ "$(title)" == *"$1"* ]]; }

# The window (of `size`) shows `headless` in its part `crop` (WxH+X+Y):
# brought back to the renderer's size the two differ little (sets rmse).
shows_headless() {
  local size=$1 crop=$2 headless=$3
  rmse=""
  import -window "$window_id" "$work/window.png" 2>/dev/null &&
    [ "$(identify -format '%wx%h' "$work/window.png")" = "$size" ] || return 1
  convert "$work/window.png" -crop "$crop" +repage -resize '720x400!' "$work/window_small.png"
  rmse=$(compare -metric RMSE "$work/window_small.png" "$headless" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  awk -v e="$rmse" 'BEGIN { exit !(e < 0.08) }'
}

pixel() { convert "$work/window.png" -format "%[hex:u.p{$1,$2}]" info: | cut -c1-6; }

# Where the window's layout puts TOWERS' 720x400 text picture in a window
# of `size`: WIDTHxHEIGHT+X+Y.
towers_rect() { "$bin/../tools/window_layout" "$1" 720x400; }

# The window (of `size`) shows TOWERS' blue title row across the rectangle
# `rect` (WIDTHxHEIGHT+X+Y), its black border band above, and black either side.
between_bars() {
  local size=$1 rect=$2
  local width=${rect%%x*} left top
  left=$(cut -d+ -f2 <<<"$rect")
  top=$(cut -d+ -f3 <<<"$rect")
  import -window "$window_id" "$work/window.png" 2>/dev/null &&
    [ "$(identify -format '%wx%h' "$work/window.png")" = "$size" ] &&
    [ "$(pixel $((left - 70)) $((top + 5)))" = 000000 ] && [ "$(pixel $((left + 7)) $((top + 5)))" = 0000AA ] &&
    [ "$(pixel $((left + width - 7)) $((top + 5)))" = 0000AA ] &&
    [ "$(pixel $((left + width + 70)) $((top + 5)))" = 000000 ] &&
    [ "$(pixel $((left + width / 2)) $((top / 2)))" = 000000 ]
}

# The live window's pixel at (x, y) is `rgb` (RRGGBB).
window_pixel_is() {
  import -window "$window_id" "$work/window.png" 2>/dev/null && [ "$(pixel "$1" "$2")" = "$3" ]
}

quit_window() {
  local program=$1
  # SDL turns a termination request into the same quit event as a closed window.
  kill -TERM "$program_pid"
  wait "$program_pid"
  local code=$?
  program_pid=""
  [ $code -eq 0 ] || fail "$program: quitting the window gave exit code $code"
}

# ---- A display that does not answer: one clear line, exit code 2.
err=$(DISPLAY=:1999 timeout 20 "$bin/TOWERS" --frontend=window 2>&1 >/dev/null)
code=$?
if grep -q 'no window front end' <<<"$err"; then echo "SKIP: this build has no window front end"; exit 0; fi
[ $code -eq 2 ] || fail "no display answering gave exit code $code, not 2"
[ "$(wc -l <<<"$err")" -eq 1 ] && grep -q 'cannot open a window' <<<"$err" ||
  fail "no display answering said '$err'"

# ---- TOWERS on the 80-column text screen: 2 discs, then its final question.
if start_in_window TOWERS; then
  wait_for 10 title_is "TOWERS — KAVALUNA" || fail "TOWERS: the window's title is '$(title)'"
  # WM_NAME as ICCCM asks (STRING, Latin-1), so tools that read it find the window.
  xprop -id "$window_id" WM_NAME | grep -qF 'WM_NAME(STRING) = "TOWERS - KAVALUNA"' ||
    fail "TOWERS: WM_NAME is $(xprop -id "$window_id" WM_NAME)"
  xdotool search --name 'KAVALUNA' | grep -qx "$window_id" || fail "TOWERS: xdotool search --name does not find it"
  xdotool key 2 Return
  expected_picture TOWERS '2{Enter}' 2160x1600 000000 "$work/expected_towers.png"
  screenshot_matches TOWERS "$work/expected_towers.png"

  # The window as it stands, drawn piece by piece as the picture changed
  # (only the changed parts go to the display), is the headless picture,
  # inside its border band.
  wait_for 10 shows_headless 1280x960 "$(towers_rect 1280x960)" "$work/headless_TOWERS.png" ||
    fail "TOWERS: the live window is not the headless picture (RMSE ${rmse:-none})"

  # A window wider than 4:3 shows the picture in the middle, in its band,
  # border at the sides (black here), the blue title row inside the picture.
  xdotool windowsize --sync "$window_id" 1600 1000
  if wait_for 10 between_bars 1600x1000 "$(towers_rect 1600x1000)"; then
    shows_headless 1600x1000 "$(towers_rect 1600x1000)" "$work/headless_TOWERS.png" ||
      fail "TOWERS: the window's picture is not the headless one (RMSE $rmse)"
  else
    fail "TOWERS: the resized window does not show the picture at 4:3 in its band between bars"
  fi
  quit_window TOWERS
fi

# ---- F12 saves into the pictures folder and the title names the file; the
# window's size and sound off are kept for the next run.
if keep_config="$work/kept" start_in_window VELMORI; then
  xdotool key F12
  wait_for 10 title_has "(skärmbild: $work/VELMORI/kavaluna/VELMORI-" ||
    fail "F12: the title does not name the screenshot: '$(title)'"
  compgen -G "$work/VELMORI/kavaluna/VELMORI-*.png" >/dev/null || fail "F12: no PNG in the pictures folder"
  xdotool windowsize --sync "$window_id" 1000 760
  xdotool key ctrl+m
  wait_for 10 title_has "ljud av" || fail "Ctrl+M: the title does not say the sound is off: '$(title)'"
  quit_window VELMORI
fi
if keep_config="$work/kept" start_in_window VELMORI; then
  wait_for 10 title_has "ljud av" || fail "the sound was not kept off for the next run: '$(title)'"
  geometry=$(xdotool getwindowgeometry "$window_id" | sed -n 's/.*Geometry: //p')
  [ "$geometry" = 1000x760 ] || fail "the window's size was not kept: $geometry"
  quit_window VELMORI
fi
printf 'size 1000\n' >"$work/kept/kavaluna/window"
if keep_config="$work/kept" start_in_window VELMORI; then
  grep -q "kavaluna/window is damaged" "$work/VELMORI.err" || fail "a damaged settings file was not named"
  quit_window VELMORI
fi

# ---- A scripted run that no one types into ends by itself at the end, as
# the tools that script the window expect.
(cd "$work" && exec timeout 30 "$bin/TOWERS" --frontend=window --keys='1{Enter}7{Enter}' 2>"$work/scripted.err")
code=$?
[ $code -eq 0 ] || fail "a scripted window run to its end gave exit code $code ($(cat "$work/scripted.err"))"

# ---- --mute: the window starts silent, says so in its title, and Ctrl+M
# turns the sound on.
if start_in_window TOWERS --mute; then
  wait_for 10 title_is "TOWERS — KAVALUNA (ljud av)" || fail "TOWERS --mute: the window's title is '$(title)'"
  xdotool key ctrl+m
  wait_for 10 title_is "TOWERS — KAVALUNA" || fail "TOWERS --mute: after Ctrl+M the title is '$(title)'"
  quit_window TOWERS
fi

# ---- The launch guard's "1" ends the run: the window stays on the last
# screen (yellow on blue, the border blue) and says so in its title, until a
# key that is not a modifier. The window's keys still work meanwhile.
if start_in_window ZUDOR; then
  wait_for 10 title_is "ZUDOR — KAVALUNA" || fail "ZUDOR: the window's title is '$(title)'"
  xdotool key 1
  if wait_for 10 title_is "ZUDOR — KAVALUNA (slut, tryck på en tangent för att stänga)"; then
    sleep 1
    kill -0 "$program_pid" 2>/dev/null || fail "ZUDOR: the window closed at the end"
    expected_picture ZUDOR '1' 2160x1600 0000AA "$work/expected_end.png"
    screenshot_matches ZUDOR "$work/expected_end.png"
    window_pixel_is 5 5 0000AA || fail "ZUDOR: the window's corner is $(pixel 5 5), not the blue border"
    xdotool key shift
    sleep 0.5
    kill -0 "$program_pid" 2>/dev/null || fail "ZUDOR: Shift closed the last screen"
    xdotool key space
    ended() { ! kill -0 "$program_pid" 2>/dev/null; }
    if wait_for 10 ended; then
      wait "$program_pid"
      code=$?
      program_pid=""
      [ $code -eq 0 ] || fail "ZUDOR: closing the last screen gave exit code $code"
    else
      fail "ZUDOR: a key did not close the last screen"
      quit_window ZUDOR
    fi
  else
    fail "ZUDOR: after the guard's 1 the title is '$(title)'"
    quit_window ZUDOR
  fi
fi

# ---- In English the title's note is English too.
if start_in_window ZUDOR --language=en; then
  xdotool key 1
  wait_for 10 title_is "ZUDOR — KAVALUNA (ended, press a key to close)" ||
    fail "ZUDOR in English: after the guard's 1 the title is '$(title)'"
  quit_window ZUDOR
fi

# ---- Caps Lock on at the X keyboard before the start: KAVALUNA, entry 7,
# ZUDOR finds the lock on and asks for the opponent on the graphics screen.
xdotool key Caps_Lock
if start_in_window KAVALUNA; then
  wait_for 10 title_is "KAVALUNA" || fail "KAVALUNA: the window's title is '$(title)'"
  xdotool key 7
  # The title follows the hand-over.
  wait_for 10 title_is "ZUDOR — KAVALUNA" || fail "KAVALUNA, 7: the window's title is '$(title)'"
  expected_picture KAVALUNA '7' 1600x1200 0000AA "$work/expected_zudor.png" --caps
  screenshot_matches KAVALUNA "$work/expected_zudor.png"
  quit_window KAVALUNA
fi

# ---- Caps Lock off: ZUDOR asks for it; turned on while it waits, ZUDOR goes on.
xdotool key Caps_Lock
if start_in_window KAVALUNA; then
  xdotool key 7
  expected_picture KAVALUNA '7' 1600x1200 0000AA "$work/expected_request.png"
  if screenshot_matches KAVALUNA "$work/expected_request.png"; then
    xdotool key Caps_Lock
    expected_picture KAVALUNA '7{CapsLock}' 1600x1200 0000AA "$work/expected_zudor_later.png"
    screenshot_matches KAVALUNA "$work/expected_zudor_later.png"
    xdotool key Caps_Lock
  fi
  quit_window KAVALUNA
fi

# ---- A held key repeats at the PC's rate (half a second, then 10.9 a
# second), not the X server's: an arrow held in the menu, whose keys the
# window's trace counts (taken by the buffer or lost to it when full).
export KAVALUNA_WINDOW_TRACE="$work/trace"
# A letter types through the window's text input, and the system's repeats
# bring text of their own, so it is held too.
if start_in_window KAVALUNA; then
  for key in Left x; do
    before=$(grep -c '^key' "$work/trace")
    held_from=$EPOCHREALTIME
    xdotool keydown $key
    sleep 2
    xdotool keyup $key
    held_to=$EPOCHREALTIME
    sleep 0.3
    typed=$(($(grep -c '^key' "$work/trace") - before))
    # The press and its repeats: at least those of the 2 s slept, at most
    # those of the time between the two clock readings.
    range=$(awk -v from="$held_from" -v to="$held_to" 'BEGIN {
      print 1 + int((2 - 0.5) * 10.9) + 1 - 1, 1 + int((to - from - 0.5) * 10.9) + 1 + 1 }')
    read -r fewest most <<<"$range"
    [ "$typed" -ge "$fewest" ] && [ "$typed" -le "$most" ] ||
      fail "a held $key typed $typed keys, not $fewest to $most"
  done
  quit_window KAVALUNA
fi
unset KAVALUNA_WINDOW_TRACE

# ---- Full screen needs a window manager: F11 fills the screen (the picture
# at 4:3 between bars), Alt+Enter gives the window back at its size.
if ! command -v openbox >/dev/null; then
  fail "openbox is missing (make test installs it)"
else
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  # A window mapped while the manager is still starting may stay hidden: the
  # manager is ready once it names the current desktop.
  wait_for 10 xdotool get_desktop >/dev/null 2>&1 || fail "openbox did not start: $(tail -1 "$work/openbox.log")"
  if start_in_window TOWERS; then
    # The manager answers once it has taken the window over.
    if wait_for 10 xdotool windowactivate --sync "$window_id" 2>/dev/null; then
      expected_picture TOWERS '2{Enter}' 2160x1600 000000 "$work/expected_towers.png"
      xdotool key 2 Return F11
      rmse=""
      wait_for 10 between_bars 1920x1200 "$(towers_rect 1920x1200)" &&
        wait_for 10 shows_headless 1920x1200 "$(towers_rect 1920x1200)" "$work/headless_TOWERS.png" ||
        fail "TOWERS: F11 did not show the picture full screen at 4:3 (RMSE ${rmse:-none})"
      xdotool key alt+Return
      wait_for 10 shows_headless 1280x960 "$(towers_rect 1280x960)" "$work/headless_TOWERS.png" ||
        fail "TOWERS: Alt+Enter did not give the window back (RMSE ${rmse:-none})"
    else
      fail "openbox did not take the window over: $(tail -1 "$work/openbox.log")"
    fi
    quit_window TOWERS
  fi
fi

[ $failures -eq 0 ] && echo "all window checks passed"
exit $failures
