#!/usr/bin/env bash
# The terminal front end in a real terminal (tmux): keys typed with
# send-keys, the screen read with capture-pane, and the terminal given back
# after a normal end (its last screen then printed into the scrollback),
# after SIGTERM and after Ctrl+C.
# Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/terminal_tmux.bash"

# After an interruption the program's screen goes with the alternate screen.
restored() {  # what
  handed_back "$1" || return
  screen | grep -qF "Tornen i Ferdla" && fail "$1: the program's screen stayed behind"
}
# After a normal end the last screen stays readable in the shell's screen,
# printed once the terminal was given back.
kept() {  # what text
  handed_back "$1" || return
  local shown at after
  shown=$(tm capture-pane -p -S - 2>/dev/null)
  at=$(grep -nF -- "$2" <<<"$shown" | head -1 | cut -d: -f1)
  after=$(grep -nF "after the program" <<<"$shown" | tail -1 | cut -d: -f1)
  if [ -z "$at" ]; then
    fail "$1: the last screen is not in the scrollback: $shown"
  elif [ -z "$after" ] || [ "$at" -gt "$after" ]; then
    fail "$1: the last screen does not come before the shell's own lines"
  fi
}

# TOWERS: a game to its end, then "5" ends the program.
start TOWERS --frontend=terminal
wait_for "Antal brickor" || fail "TOWERS question not shown: $(screen)"
tm send-keys 3 Enter
wait_for "Klart efter    7 förflyttningar" || fail "TOWERS result not shown: $(screen)"
screen | grep -q "███" || fail "TOWERS discs not drawn"
tm send-keys 5 Enter
kept "normal end" "Klart efter    7 förflyttningar"
grep -q "EXITED 0" "$work/exit" || fail "normal end: $(cat "$work/exit")"

# SIGTERM while the program waits.
start TOWERS --frontend=terminal
wait_for "Antal brickor" || fail "TOWERS did not start"
# Only this run's program: other tests may run TOWERS at the same time.
pane=$(tm display-message -p '#{pane_pid}')
pkill -TERM -P "$pane" -x TOWERS
restored "SIGTERM"
grep -q "EXITED 143" "$work/exit" || fail "SIGTERM: $(cat "$work/exit" 2>/dev/null)"

# Ctrl+C ends the run cleanly.
start TOWERS --frontend=terminal
wait_for "Antal brickor" || fail "TOWERS did not start"
tm send-keys C-c
restored "Ctrl+C"
grep -q "EXITED 130" "$work/exit" || fail "Ctrl+C: $(cat "$work/exit" 2>/dev/null)"

# The menu, once it is built: its box and labels in the terminal.
if "$bin/KAVALUNA" --frontend=headless --keys=9 >/dev/null 2>&1; then
  start KAVALUNA --frontend=terminal
  wait_for "KAVALUNA" || fail "the menu is not shown: $(screen)"
  wait_for "Ditt val" || fail "the menu's choice box is not shown"
  tm send-keys 9
  # Entry 9 clears the screen before the end: nothing is left to print.
  handed_back "menu entry 9"
  tm capture-pane -p -S - | grep -qF "Ditt val" && fail "menu entry 9: a cleared screen left lines behind"
  grep -q "EXITED 0" "$work/exit" || fail "menu entry 9: $(cat "$work/exit" 2>/dev/null)"
fi

[ $failures -eq 0 ] && echo "terminal end-to-end checks passed"
exit $failures
