#!/usr/bin/env bash
# Playing in a real terminal (tmux) as a person would: the terminal's own
# Caps Lock through the capitals request of EIGHT and ZUDOR with no key taken
# twice, a terminal too small for the screen, and a display that does not
# answer. Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/terminal_tmux.bash"

caps_on="Caps Lock: PÅ / ON"
caps_off="Caps Lock: AV / OFF"
request="Sätt på CAPS LOCK !"
# Whether the request was ever painted: the program's output without its
# escape sequences and blanks.
request_painted() {
  sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/output" | tr -d ' \n' | grep -qF "SättpåCAPSLOCK!"
}

# EIGHT: the lock is on from the start, so the request never shows, and
# small letters arrive as the capitals EIGHT reads: each key acts once.
start -w KAVALUNA --frontend=terminal
go
wait_for "Ditt val" || fail "EIGHT: the menu is not shown: $(screen)"
wait_for "$caps_on" 1 || fail "EIGHT: the lock is not shown beneath the screen: $(screen)"
tm send-keys 5
wait_for_letters "Kvar = 37" || fail "EIGHT: the table is not shown: $(screen)"
tm send-keys d
wait_for_letters "Kvar = 36" || fail "EIGHT: a small d did not draw one card: $(screen)"
tm send-keys a
wait_for_letters "Vill Du sluta [J/N] ?" || fail "EIGHT: a small a did not ask to quit: $(screen)"
screen | tr -d ' ' | grep -qF "Kvar=36" || fail "EIGHT: the a was taken as more than the quit question"
tm send-keys j
wait_for "Ditt val" || fail "EIGHT: a small j did not quit to the menu: $(screen)"
request_painted && fail "EIGHT: the capitals request was shown"
tm send-keys 9
handed_back "EIGHT"

# ZUDOR: F12 switches the lock off in the menu; ZUDOR then asks for it, and
# F12 lets it go on without being taken as a key.
start -w KAVALUNA --frontend=terminal
go
wait_for "Ditt val" || fail "ZUDOR: the menu is not shown: $(screen)"
tm send-keys F12
wait_for "$caps_off" 2 || fail "ZUDOR: F12 did not switch the lock off: $(screen)"
# The title says it too, for a terminal with no row to spare.
tm display-message -p '#{pane_title}' | grep -qF "KAVALUNA — $caps_off" ||
  fail "ZUDOR: the title does not show the lock: $(tm display-message -p '#{pane_title}')"
tm send-keys 7
wait_for_letters "$request" || fail "ZUDOR: the request is not shown with the lock off: $(screen)"
request_painted || fail "ZUDOR: the request is shown but not found in the output"
tm send-keys F12
wait_for_letters "Vem blir antagonist ?" || fail "ZUDOR: F12 did not satisfy the request: $(screen)"
wait_for "$caps_on" 1 || fail "ZUDOR: the lock does not show as on: $(screen)"
tm send-keys 1
wait_for_letters "Vill Du starta matchen (J/N) ?" || fail "ZUDOR: the opponent was not taken: $(screen)"
tm send-keys j
wait_for_letters "Din tur" || fail "ZUDOR: a small j did not answer yes: $(screen)"
tm send-keys C-c
handed_back "ZUDOR"

# 80 x 24: the note in Swedish and English with the size needed, one request
# to grow to 25 rows, and keys typed meanwhile kept for the program.
start -w -s 80x24 TOWERS --frontend=terminal
go
wait_for "Make the terminal larger" || fail "small: no note: $(screen)"
for text in "Gör terminalen större" "minst / at least 80 x 25" "nu / now 80 x 24"; do
  screen | grep -qF "$text" || fail "small: the note lacks '$text': $(screen)"
done
tm resize-window -x 79 -y 24  # still too small: the note again, no second request
wait_for "nu / now 79 x 24" || fail "small: the note did not follow the size: $(screen)"
tm send-keys 3 Enter
sleep 0.3
screen | grep -qF "Klart efter" && fail "small: the program went on behind the note"
tm resize-window -x 80 -y 25
wait_for "Klart efter    7 förflyttningar" || fail "small: the keys typed meanwhile were lost: $(screen)"
requests=$(grep -ao $'\e\\[8;25;80t' "$work/output" | wc -l)
[ "$requests" -eq 1 ] || fail "small: $requests resize requests, not one"
grep -qaF $'\e[8;25;79t' "$work/output" && fail "small: asked again at 79 columns"
tm send-keys C-c
handed_back "small"

# A DISPLAY that does not answer, no front end chosen: the terminal, with
# one line saying why. (Only where the build has a window.)
if DISPLAY=:1999 "$bin/TOWERS" --frontend=window </dev/null 2>&1 | grep -q "does not answer"; then
  start -e DISPLAY=:1999 -e WAYLAND_DISPLAY= TOWERS
  wait_for "Antal brickor" || fail "stale display: the terminal was not used: $(screen)"
  tm send-keys C-c
  handed_back "stale display"
  screen | grep -qF "TOWERS: cannot open a window: the display :1999 does not answer; playing in the terminal instead" ||
    fail "stale display: no line saying why: $(screen)"
  grep -q "EXITED 130" "$work/exit" || fail "stale display: $(cat "$work/exit")"
fi

[ $failures -eq 0 ] && echo "terminal play checks passed"
exit $failures
