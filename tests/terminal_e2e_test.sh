#!/usr/bin/env bash
# The terminal front end in a real terminal (tmux): keys typed with
# send-keys, the screen read with capture-pane, and the terminal given back
# after a normal end, after SIGTERM and after Ctrl+C.
# Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
if ! command -v tmux >/dev/null; then echo "tmux is missing (make test installs it)"; exit 1; fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
runs=0
socket="kavaluna-e2e-$$-0"
tm() { tmux -L "$socket" "$@"; }
cleanup() { tm kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# Runs a program in a fresh tmux window; records stty before and after and
# the exit status.
start() {  # program
  cat >"$work/run.sh" <<SCRIPT
#!/usr/bin/env bash
stty -a >"$work/stty.before"
"$bin/$1" --frontend=terminal
echo "EXITED \$?" >"$work/exit"
stty -a >"$work/stty.after"
echo "after the program"
sleep 60
SCRIPT
  chmod +x "$work/run.sh"
  rm -f "$work/exit" "$work/stty.after"
  tm kill-server 2>/dev/null
  runs=$((runs + 1))
  socket="kavaluna-e2e-$$-$runs"  # a fresh server for every run
  tm new-session -d -x 100 -y 30 "$work/run.sh"
}
screen() { tm capture-pane -p 2>/dev/null; }
wait_for() {  # text [seconds]
  local i
  for i in $(seq 1 $((${2:-5} * 10))); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
wait_exit() {
  local i
  for i in $(seq 1 50); do [ -f "$work/stty.after" ] && return 0; sleep 0.1; done
  return 1
}
restored() {  # what
  wait_exit || { fail "$1: the program did not end"; return; }
  cmp -s "$work/stty.before" "$work/stty.after" || fail "$1: terminal settings not restored"
  wait_for "after the program" 2 || fail "$1: the shell's screen did not come back"
  screen | grep -qF "Tornen i Ferdla" && fail "$1: the program's screen stayed behind"
}

# TOWERS: a game to its end, then "5" ends the program.
start TOWERS
wait_for "Antal brickor" || fail "TOWERS question not shown: $(screen)"
tm send-keys 3 Enter
wait_for "Klart efter    7 förflyttningar" || fail "TOWERS result not shown: $(screen)"
screen | grep -q "███" || fail "TOWERS discs not drawn"
tm send-keys 5 Enter
restored "normal end"
grep -q "EXITED 0" "$work/exit" || fail "normal end: $(cat "$work/exit")"

# SIGTERM while the program waits.
start TOWERS
wait_for "Antal brickor" || fail "TOWERS did not start"
# Only this run's program: other tests may run TOWERS at the same time.
pane=$(tm display-message -p '#{pane_pid}')
pkill -TERM -P "$pane" -x TOWERS
restored "SIGTERM"
grep -q "EXITED 143" "$work/exit" || fail "SIGTERM: $(cat "$work/exit" 2>/dev/null)"

# Ctrl+C ends the run cleanly.
start TOWERS
wait_for "Antal brickor" || fail "TOWERS did not start"
tm send-keys C-c
restored "Ctrl+C"
grep -q "EXITED 130" "$work/exit" || fail "Ctrl+C: $(cat "$work/exit" 2>/dev/null)"

# The menu, once it is built: its box and labels in the terminal.
if "$bin/KAVALUNA" --frontend=headless --keys=9 >/dev/null 2>&1; then
  start KAVALUNA
  wait_for "KAVALUNA" || fail "the menu is not shown: $(screen)"
  wait_for "Ditt val" || fail "the menu's choice box is not shown"
  tm send-keys 9
  restored "menu entry 9"
  grep -q "EXITED 0" "$work/exit" || fail "menu entry 9: $(cat "$work/exit" 2>/dev/null)"
fi

[ $failures -eq 0 ] && echo "terminal end-to-end checks passed"
exit $failures
