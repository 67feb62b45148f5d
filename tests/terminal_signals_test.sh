#!/usr/bin/env bash
# The terminal front end against what a terminal's owner or a stranger's file
# may do (tmux): a session file's escape codes never reach the terminal, a
# hang-up ends the run, a stop gives the terminal back and going on takes it
# again, SIGUSR1, SIGUSR2 and SIGALRM end the run as SIGTERM does, and a
# run with --mute loads nothing of SDL.
# Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/terminal_tmux.bash"
# tmux takes a program's clipboard writes (OSC 52) into its buffers.
echo "set -g set-clipboard on" >>"$work/tmux.conf"

program_pid() { pgrep -P "$(tm display-message -p '#{pane_pid}')" -x TOWERS; }
gone() {  # pid: within 5 s
  local i
  for i in $(seq 1 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# A shared session whose line retitles the terminal and writes its clipboard.
printf 'kavaluna-session 1\nprogram TOWERS\n\e]52;c;UFdORUQ=\a\e]0;PWNED\a\n' >"$work/pwned.session"
start TOWERS --frontend=terminal --replay="$work/pwned.session"
wait_exit || fail "the bad session did not end the run"
wait_for 'UFdORUQ=\x07\x1b]0;PWNED\x07' || fail "the session's line is not shown escaped: $(screen)"
[ "$(tm display-message -p '#{pane_title}')" != PWNED ] || fail "the session file retitled the terminal"
[ -z "$(tm list-buffers)" ] || fail "the session file wrote the clipboard: $(tm list-buffers)"

# A stop gives the terminal back; going on (a shell's fg) takes it again and
# draws it anew. A shell with job control runs it: the stop of a program
# with no such shell above it is ignored by the system.
start TOWERS --frontend=headless --keys=1{Enter}  # a server to hold the window
tm new-window -d -n shell "env PS1='shell> ' bash --norc -i"
tm send-keys -t shell "echo \$\$ >'$work/shell'; exec 2>/dev/null; stty -a >'$work/stty.before'; $bin/TOWERS --frontend=terminal" Enter
for i in $(seq 1 50); do tm capture-pane -p -t shell | grep -q "Antal brickor" && break; sleep 0.1; done
pid=$(pgrep -P "$(cat "$work/shell")" -x TOWERS)
kill -TSTP "$pid"
for i in $(seq 1 50); do [ "$(tm display-message -p -t shell '#{alternate_on}')" = 0 ] && break; sleep 0.1; done
[ "$(tm display-message -p -t shell '#{alternate_on}#{cursor_flag}')" = 01 ] ||
  fail "stopped: the alternate screen or the hidden cursor stayed"
tm send-keys -t shell "stty -a >'$work/stty.stopped'" Enter
for i in $(seq 1 50); do [ -s "$work/stty.stopped" ] && break; sleep 0.1; done
cmp -s <(sed 's/rows [0-9]*; columns [0-9]*;//' "$work/stty.before") \
  <(sed 's/rows [0-9]*; columns [0-9]*;//' "$work/stty.stopped") || fail "stopped: the terminal settings stayed raw"
tm send-keys -t shell fg Enter
for i in $(seq 1 50); do tm capture-pane -p -t shell | grep -q "Antal brickor" && break; sleep 0.1; done
tm capture-pane -p -t shell | grep -q "Antal brickor" || fail "after fg the screen was not drawn anew"
[ "$(tm display-message -p -t shell '#{alternate_on}#{cursor_flag}')" = 10 ] || fail "after fg the terminal was not taken"
tm send-keys -t shell 3 Enter
for i in $(seq 1 50); do tm capture-pane -p -t shell | grep -q "Klart efter" && break; sleep 0.1; done
tm capture-pane -p -t shell | grep -q "Klart efter    7 förflyttningar" || fail "after fg the keys do not reach TOWERS"
kill -TERM "$pid"

# SIGUSR1, SIGUSR2 and SIGALRM end the run with the terminal given back.
for signal in USR1 USR2 ALRM; do
  start TOWERS --frontend=terminal
  wait_for "Antal brickor" || fail "TOWERS did not start"
  kill -"$signal" "$(program_pid)"
  handed_back "SIG$signal"
  grep -q "EXITED $((128 + $(kill -l "$signal")))" "$work/exit" || fail "SIG$signal: $(cat "$work/exit" 2>/dev/null)"
done

# A terminal that hangs up with no SIGHUP to tell (the program leads its own
# session): the run ends instead of reading nothing for ever.
start TOWERS --frontend=headless --keys=1{Enter}  # a server to hold the window
tm new-window -d -n hangup "setsid -w sh -c 'echo \$\$ >\"$work/pid\"; exec \"$bin/TOWERS\" --frontend=terminal'; sleep 60"
for i in $(seq 1 50); do [ -s "$work/pid" ] && break; sleep 0.1; done
pid=$(cat "$work/pid")
for i in $(seq 1 50); do tm capture-pane -p -t hangup | grep -q "Antal brickor" && break; sleep 0.1; done
tm kill-window -t hangup
gone "$pid" || { fail "a hung-up terminal left the program running"; kill "$pid"; }

# --mute: a terminal run opens nothing of SDL or the sound system. (Not
# under the sanitizers: LeakSanitizer cannot run under strace, and that
# build has no sound.)
if grep -qa __asan_init "$bin/kavaluna"; then
  :
elif command -v strace >/dev/null; then
  tm new-window -d -n mute "strace -f -e trace=openat -o '$work/trace' '$bin/TOWERS' --frontend=terminal --mute; sleep 60"
  for i in $(seq 1 50); do tm capture-pane -p -t mute | grep -q "Antal brickor" && break; sleep 0.1; done
  tm send-keys -t mute 1 Enter
  for i in $(seq 1 50); do tm capture-pane -p -t mute | grep -q "Klart efter" && break; sleep 0.1; done
  tm send-keys -t mute 5 Enter
  for i in $(seq 1 50); do grep -q "+++ exited" "$work/trace" 2>/dev/null && break; sleep 0.1; done
  grep -q "+++ exited with 0" "$work/trace" || fail "--mute: the terminal run did not end well"
  opened=$(grep -iE 'sdl|pulse|asound|pipewire' "$work/trace" | grep -v ENOENT)
  [ -z "$opened" ] || fail "--mute: the terminal run opened $opened"
else
  fail "strace is missing (make test installs it)"
fi

[ $failures -eq 0 ] && echo "terminal signal checks passed"
exit $failures
