#!/usr/bin/env bash
# Playing in a real terminal (tmux) as a person would: the terminal's own
# Caps Lock, switched on for a program that waits for it, with no key taken
# twice and a name typed as it is typed; a held key at the PC's pace; a
# terminal of 24 rows; a terminal too small for the screen; and a display that
# does not answer. Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/terminal_tmux.bash"

caps_on="Caps Lock: PÅ"
caps_off="Caps Lock: AV"
request="Sätt på CAPS LOCK !"
title() { tm display-message -p '#{pane_title}'; }
# Whether the request was ever painted: the program's output without its
# escape sequences and blanks.
request_painted() {
  sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/output" | tr -d ' \n' | grep -qF "SättpåCAPSLOCK!"
}

# EIGHT: the lock starts off and goes on as EIGHT asks for it, so the request
# never shows; small letters and capitals (Shift, or the real Caps Lock) both
# arrive as the capitals EIGHT reads, each key acting once.
start -w KAVALUNA --frontend=terminal
go
wait_for "Ditt val" || fail "EIGHT: the menu is not shown: $(screen)"
wait_for "$caps_off" 1 || fail "EIGHT: the lock is not shown beneath the screen: $(screen)"
title | grep -qF "$caps_off" || fail "EIGHT: the title does not start with the lock: $(title)"
tm send-keys 5
wait_for_letters "Kvar = 37" || fail "EIGHT: the table is not shown: $(screen)"
wait_for "$caps_on för programmet" 1 || fail "EIGHT: the lock was not switched on for it: $(screen)"
title | grep -q "^$caps_on.* — KAVALUNA$" || fail "EIGHT: the title does not say the lock is on: $(title)"
tm send-keys d
wait_for_letters "Kvar = 36" || fail "EIGHT: a small d did not draw one card: $(screen)"
tm send-keys D
wait_for_letters "Kvar = 35" || fail "EIGHT: a capital D did not draw one card: $(screen)"
tm send-keys S
wait_for_letters "flyttar" || fail "EIGHT: a capital S did not bring the marker: $(screen)"
tm send-keys C-l
wait_for "$caps_off" 1 || fail "EIGHT: Ctrl+L did not switch the lock off: $(screen)"
request_painted && fail "EIGHT: the capitals request was shown"
tm send-keys C-c
handed_back "EIGHT"

# ZUDOR: switched off in the menu with Ctrl+L, the lock goes on again as ZUDOR
# asks; a small j answers.
start -w KAVALUNA --frontend=terminal
go
wait_for "Ditt val" || fail "ZUDOR: the menu is not shown: $(screen)"
tm send-keys C-l
wait_for "$caps_on" 1 || fail "ZUDOR: Ctrl+L did not switch the lock on: $(screen)"
tm send-keys C-l 7
wait_for_letters "Vem blir antagonist ?" || fail "ZUDOR: it did not start: $(screen)"
wait_for "$caps_on" 1 || fail "ZUDOR: the lock does not show as on: $(screen)"
tm send-keys 1
wait_for_letters "Vill Du starta matchen (J/N) ?" || fail "ZUDOR: the opponent was not taken: $(screen)"
tm send-keys j
wait_for_letters "Din tur" || fail "ZUDOR: a small j did not answer yes: $(screen)"
request_painted && fail "ZUDOR: the capitals request was shown"
tm send-keys C-c
handed_back "ZUDOR"

# VOVEZU: a name arrives as typed. Started as the package's command, the
# title names the program in capitals all the same.
start -w kavaluna --frontend=terminal
go
wait_for "Ditt val" || fail "VOVEZU: the menu is not shown: $(screen)"
title | grep -q " — KAVALUNA$" || fail "kavaluna: the title is $(title)"
tm send-keys 1
wait_for_letters "Vad heter Du ?" 40 || fail "VOVEZU: no name asked for: $(screen)"
tm send-keys Anna
wait_for_letters "Vad heter Du ? Anna" 2 || fail "VOVEZU: the name did not arrive as typed: $(screen)"
tm send-keys C-c
handed_back "VOVEZU"

# SKORVATE: the terminal's repeats at the PC's pace. 60 arrows within 0.1 s
# (a held key as a fast terminal repeats it) cost at most 2 pushes of fuel;
# presses 0.2 s apart each cost one.
fuel() { screen | tr -d ' ' | grep -o 'Bränsle=[0-9.]*' | cut -d= -f2; }
start -w -s 80x25 KAVALUNA --frontend=terminal
go
wait_for "Ditt val" || fail "SKORVATE: the menu is not shown: $(screen)"
tm send-keys 3
wait_for_letters "Bränsle = 50.0" || fail "SKORVATE: no flight: $(screen)"
ups=()
for i in $(seq 60); do ups+=(Up); done
tm send-keys "${ups[@]}"
sleep 0.3
held=$(fuel)
awk -v f="$held" 'BEGIN { exit !(f >= 49.4 && f < 50.0) }' || fail "SKORVATE: 60 quick arrows left $held of 50.0 fuel"
for i in 1 2 3 4 5; do
  tm send-keys Up
  sleep 0.2
done
sleep 0.2
pressed=$(fuel)
awk -v a="$held" -v b="$pressed" 'BEGIN { exit !(a - b > 1.45 && a - b < 1.55) }' ||
  fail "SKORVATE: 5 presses 0.2 s apart took $held -> $pressed, not 1.5"
tm send-keys C-c
handed_back "SKORVATE"

# Taps as quick as a person's arrive, every one: ten Right taps 0.1 s apart
# reach the program (the recording holds every key that did) and cost ten
# pushes, in a flight of their own.
start -w -s 80x25 KAVALUNA --frontend=terminal --record="$work/taps.session"
go
wait_for "Ditt val" || fail "SKORVATE: the menu is not shown: $(screen)"
tm send-keys 3
wait_for_letters "Bränsle = 50.0" || fail "SKORVATE: no flight: $(screen)"
for i in $(seq 10); do
  tm send-keys Right
  sleep 0.1
done
tapped=$(fuel)
# A busy machine may let the lander crash before the last tap: then the fuel is off the screen.
[ -z "$tapped" ] || awk -v b="$tapped" 'BEGIN { exit !(50.0 - b > 2.95 && 50.0 - b < 3.05) }' ||
  fail "SKORVATE: 10 Right taps 0.1 s apart left $tapped of 50.0 fuel, not 47.0"
tm send-keys C-c
handed_back "SKORVATE"
taps=$(grep -c ' key {Right}$' "$work/taps.session")
[ "$taps" -eq 10 ] || fail "SKORVATE: $taps of 10 Right taps 0.1 s apart reached the program"

# 80 x 24: screens that leave their first or last row empty play without a
# note; one that uses all 25 rows (SKORVATE's flight) is squeezed into 24.
start -w -s 80x24 KAVALUNA --frontend=terminal
go
wait_for "Ditt val" || fail "24 rows: the menu is not shown: $(screen)"
tm send-keys 5
wait_for_letters "Kvar = 37" || fail "24 rows: EIGHT's table is not shown: $(screen)"
tm send-keys a
wait_for_letters "Vill Du sluta [J/N] ?" || fail "24 rows: EIGHT did not ask: $(screen)"
tm send-keys j
wait_for "Ditt val" || fail "24 rows: EIGHT did not quit: $(screen)"
tm send-keys 7 1 j
wait_for_letters "Din tur" || fail "24 rows: ZUDOR's board is not shown: $(screen)"
screen | grep -qF "Make the terminal larger" && fail "24 rows: a note over ZUDOR"
tm send-keys Enter
sleep 0.5
tm send-keys C-c
handed_back "24 rows"
start -w -s 80x24 TOWERS --frontend=terminal
go
wait_for "Antal brickor" || fail "24 rows: TOWERS does not ask: $(screen)"
tm send-keys 3 Enter
wait_for "Klart efter    7 förflyttningar" || fail "24 rows: TOWERS did not play: $(screen)"
tm send-keys C-c
handed_back "24 rows TOWERS"
# SKORVATE's flight uses all 25 rows: squeezed into 24, its status row whole,
# a flight to a landing (the demo's) with no note.
start -w -s 80x24 KAVALUNA --frontend=terminal --replay="$(cd "$2" && pwd)/data/demos/skorvate.en.session" \
  --games-file="$(cd "$2" && pwd)/data/GAMES.FIL"
go
wait_for_letters "Fuel=" 10 || fail "24 rows: SKORVATE's status row is not shown: $(screen)"
screen | tail -1 | tr -d ' ' | grep -qF "Fall" || fail "24 rows: the status row is not the last: $(screen)"
wait_for "SCORE" 20 || fail "24 rows: the flight did not land: $(screen)"
grep -qF "Make the terminal larger" "$work/output" && fail "24 rows: a note over SKORVATE's flight"
# The recording ends by itself.
handed_back "24 rows SKORVATE"

# 79 x 24: the note in Swedish and English with the size needed, one request
# to grow, and keys typed meanwhile kept for the program.
start -w -s 79x24 TOWERS --frontend=terminal
go
wait_for "Make the terminal larger" || fail "small: no note: $(screen)"
for text in "Gör terminalen större" "minst / at least 80 x 24" "nu / now 79 x 24"; do
  screen | grep -qF "$text" || fail "small: the note lacks '$text': $(screen)"
done
tm resize-window -x 78 -y 24  # still too small: the note again, no second request
wait_for "nu / now 78 x 24" || fail "small: the note did not follow the size: $(screen)"
tm send-keys 3 Enter
sleep 0.3
screen | grep -qF "Klart efter" && fail "small: the program went on behind the note"
tm resize-window -x 80 -y 24
wait_for "Klart efter    7 förflyttningar" || fail "small: the keys typed meanwhile were lost: $(screen)"
requests=$(grep -ao $'\e\\[8;25;80t' "$work/output" | wc -l)
[ "$requests" -eq 1 ] || fail "small: $requests resize requests, not one"
grep -qaF $'\e[8;25;78t' "$work/output" && fail "small: asked again at 78 columns"
tm send-keys C-c
handed_back "small"

# F12 saves a PNG of the screen into the pictures folder, as in the window,
# and the title names it; the program never sees the key.
start -e XDG_PICTURES_DIR="$work/pictures" TOWERS --frontend=terminal
wait_for "Antal brickor" || fail "F12: TOWERS did not start: $(screen)"
tm send-keys F12
shot_named() { title | grep -qF "skärmbild: $work/pictures/kavaluna/TOWERS-"; }
for i in $(seq 20); do shot_named && break; sleep 0.1; done
shot_named || fail "F12: the title does not name the screenshot: $(title)"
shot=$(compgen -G "$work/pictures/kavaluna/TOWERS-*.png" | head -1)
[ -n "$shot" ] && [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
  fail "F12: no PNG in the pictures folder"
tm send-keys 3 Enter
wait_for "Klart efter    7 förflyttningar" || fail "F12: the key reached TOWERS: $(screen)"
tm send-keys C-c
handed_back "F12"

# A replay says so in the title with its speed, and a key that stops it
# says when.
"$bin/KAVALUNA" --frontend=headless --keys='{wait 20}9' --record="$work/menu.session" >/dev/null ||
  fail "replay: the recording failed"
start KAVALUNA --frontend=terminal --replay="$work/menu.session" --replay-speed=2
wait_for "Ditt val" || fail "replay: nothing replayed: $(screen)"
title | grep -qF "KAVALUNA (uppspelning ×2, T tar över)" || fail "replay: the title does not say so: $(title)"
tm send-keys x
wait_exit || fail "replay: a key did not stop it"
grep -q "EXITED 0" "$work/exit" || fail "replay: stopped with $(cat "$work/exit")"
wait_for "KAVALUNA: replay stopped at" 2 || fail "replay: the stop is not said: $(screen)"

# A DISPLAY that does not answer, no front end chosen: the terminal, with
# one line saying why. (Only where the build has a window.)
if DISPLAY=:1999 "$bin/TOWERS" --frontend=window </dev/null 2>&1 | grep -q "does not answer"; then
  start -e DISPLAY=:1999 -e WAYLAND_DISPLAY= TOWERS
  # Why, in the terminal before the game (and in its title), where a person looks.
  wait_for "the display :1999 does not answer" 3 || fail "stale display: the reason is not shown first: $(screen)"
  screen | grep -qF "playing in the terminal instead" || fail "stale display: the note is cut: $(screen)"
  title | grep -qF "does not answer" || fail "stale display: the title does not say why: $(title)"
  wait_for "Antal brickor" || fail "stale display: the terminal was not used: $(screen)"
  tm send-keys C-c
  handed_back "stale display"
  screen | grep -qF "TOWERS: cannot open a window: the display :1999 does not answer; playing in the terminal instead" ||
    fail "stale display: no line saying why: $(screen)"
  grep -q "EXITED 130" "$work/exit" || fail "stale display: $(cat "$work/exit")"
fi

[ $failures -eq 0 ] && echo "terminal play checks passed"
exit $failures
