# Helpers for the checks that play a program in a real terminal (tmux): keys
# typed with send-keys, the screen read with capture-pane. Sourced by the
# terminal checks and disk_audio_test.sh; needs $bin set to the bin directory.
# Each gets a work directory ($work), fail and $failures, and a tmux server
# of its own (tm) that goes, with $work, when the check ends.
if ! command -v tmux >/dev/null; then echo "tmux is missing (make test installs it)"; exit 1; fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
# The runs the terminal keeps to be continued: this check's own.
export XDG_STATE_HOME="$work/state"
runs=0
socket="kavaluna-e2e-$$-0"
# No status line: the pane is exactly the size asked for.
echo "set -g status off" >"$work/tmux.conf"
tm() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() { tm kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# Runs a program in a fresh terminal; records stty before and after and the
# exit status. Options: -s COLUMNSxROWS (100x30), -e NAME=VALUE for its
# environment, -w to hold the program until `go` (so its output can be
# recorded from the first byte).
start() {  # [options] program [arguments]
  local size=100x30 hold=false
  local environment=()
  while [ $# -gt 0 ]; do
    case $1 in
      -s) size=$2; shift 2 ;;
      -e) environment+=("$2"); shift 2 ;;
      -w) hold=true; shift ;;
      *) break ;;
    esac
  done
  {
    echo '#!/usr/bin/env bash'
    $hold && echo "while [ ! -f '$work/go' ]; do sleep 0.05; done"
    echo "stty -a >'$work/stty.before'"
    printf '%q ' env "${environment[@]}" "$bin/$1" "${@:2}"
    echo
    echo "echo \"EXITED \$?\" >'$work/exit'"
    echo "stty -a >'$work/stty.after'"
    echo 'echo "after the program"'
    echo 'sleep 60'
  } >"$work/run.sh"
  chmod +x "$work/run.sh"
  rm -f "$work/exit" "$work/stty.after" "$work/go" "$work/output"
  tm kill-server 2>/dev/null
  runs=$((runs + 1))
  socket="kavaluna-e2e-$$-$runs"  # a fresh server for every run
  tm new-session -d -x "${size%x*}" -y "${size#*x}" "$work/run.sh"
}
# Records what the program writes, then lets a held program start.
go() {
  tm pipe-pane -o "cat >>'$work/output'"
  touch "$work/go"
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
# The same, blanks left out: a 40-column screen in a wide terminal has every
# character followed by a blank.
wait_for_letters() {  # text [seconds]
  local i
  for i in $(seq 1 $((${2:-5} * 10))); do
    screen | tr -d ' ' | grep -qF -- "${1// /}" && return 0
    sleep 0.1
  done
  return 1
}
wait_exit() {
  local i
  for i in $(seq 1 50); do [ -f "$work/stty.after" ] && return 0; sleep 0.1; done
  return 1
}
# The program has ended and the terminal is as it was before.
handed_back() {  # what
  wait_exit || { fail "$1: the program did not end"; return 1; }
  # The size may have changed meanwhile; every setting must be as it was.
  cmp -s <(sed 's/rows [0-9]*; columns [0-9]*;//' "$work/stty.before") \
    <(sed 's/rows [0-9]*; columns [0-9]*;//' "$work/stty.after") || fail "$1: terminal settings not restored"
  wait_for "after the program" 2 || fail "$1: the shell's screen did not come back: $(screen)"
}
