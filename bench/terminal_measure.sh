#!/usr/bin/env bash
# Measures the terminal front end in tmux: bytes written to the terminal for
# TOWERS with 13 discs and for one minute at the menu, and the CPU used while
# a program waits for keys, with the times it woke (voluntary context
# switches of all its threads).
# Usage: bench/terminal_measure.sh BIN_DIR [SECONDS_AT_MENU]
set -u
bin=$(cd "${1:-build/bin}" && pwd)
menu_seconds=${2:-60}
work=$(mktemp -d)
socket="kavaluna-measure-$$"
tm() { tmux -L "$socket" "$@"; }
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }

run_in_tmux() {  # log program
  tm kill-server 2>/dev/null
  tm new-session -d -x 100 -y 30 "script -q -f -c '$bin/$2 --frontend=terminal' $1"
  sleep 1
}

# TOWERS, 13 discs.
run_in_tmux "$work/towers.log" TOWERS
tm send-keys 13 Enter
sleep 2
pid=$(pgrep -n -x TOWERS)
before=$(cpu_ticks "$pid")
woken_before=$(wakeups "$pid")
sleep 10
after=$(cpu_ticks "$pid")
woken_after=$(wakeups "$pid")
tm send-keys 5 Enter
sleep 1
echo "TOWERS 13 discs: $(wc -c <"$work/towers.log") bytes written to the terminal"
echo "TOWERS waiting at its choice: $(( (after - before) * 1000 / ticks )) ms CPU in 10 s," \
  "woken $((woken_after - woken_before)) times"

# The menu with its tune.
if "$bin/KAVALUNA" --frontend=headless --keys=9 >/dev/null 2>&1; then
  run_in_tmux "$work/menu.log" KAVALUNA
  pid=$(pgrep -n -x KAVALUNA)
  before=$(cpu_ticks "$pid")
  sleep "$menu_seconds"
  after=$(cpu_ticks "$pid")
  tm send-keys 9
  sleep 1
  echo "KAVALUNA for ${menu_seconds} s: $(wc -c <"$work/menu.log") bytes written," \
    "$(( (after - before) * 1000 / ticks )) ms CPU"
fi
