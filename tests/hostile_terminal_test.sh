#!/usr/bin/env bash
# The terminal's F12 against a hostile desktop (tmux): a pictures folder whose
# name holds terminal controls (from the environment or user-dirs.dirs) is
# named in the title quoted, never obeyed; a FIFO as user-dirs.dirs holds
# nothing; a held F12 saves one picture, not one a repeat.
# Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/terminal_tmux.bash"
title() { tm display-message -p '#{pane_title}'; }
pictures() { find "$work" -name 'TOWERS-*.png' | wc -l; }

# A name that would end the title early and wipe the screen with a word on it.
evil=$'p\a\e[2J\e[HINJECTED\e]0;X\a'
shown='p\x07\x1b[2J\x1b[HINJECTED\x1b]0;X\x07'
mkdir -p "$work/conf" "$work/home"
printf 'XDG_PICTURES_DIR="$HOME/%s"\n' "$evil" >"$work/conf/user-dirs.dirs"
while read -r how; do
  rm -rf "$work/home"/* "$work/$evil"
  if [ "$how" = environment ]; then
    start -e HOME="$work/home" -e XDG_PICTURES_DIR="$work/$evil" TOWERS --frontend=terminal
  else
    start -e HOME="$work/home" -e XDG_CONFIG_HOME="$work/conf" TOWERS --frontend=terminal
  fi
  wait_for "Antal brickor" || fail "$how: TOWERS did not start: $(screen)"
  tm send-keys F12
  for i in $(seq 30); do title | grep -qF "$shown/kavaluna/TOWERS-" && break; sleep 0.1; done
  title | grep -qF "$shown/kavaluna/TOWERS-" || fail "$how: the title does not name the folder quoted: $(title)"
  [ "$(pictures)" -eq 1 ] || fail "$how: $(pictures) pictures, not one"
  screen | grep -q INJECTED && fail "$how: the folder's name reached the terminal: $(screen)"
  wait_for "Antal brickor" 1 || fail "$how: the screen was wiped: $(screen)"
  tm send-keys C-c
  handed_back "$how"
done <<END
environment
user-dirs.dirs
END

# A FIFO as user-dirs.dirs (nothing ever writes it): F12 falls back to
# ~/Pictures at once, and Ctrl+C still ends the run.
rm -f "$work/conf/user-dirs.dirs"
mkfifo "$work/conf/user-dirs.dirs"
start -e HOME="$work/home" -e XDG_CONFIG_HOME="$work/conf" TOWERS --frontend=terminal
wait_for "Antal brickor" || fail "fifo: TOWERS did not start: $(screen)"
tm send-keys F12
for i in $(seq 30); do title | grep -qF "$work/home/Pictures/kavaluna/TOWERS-" && break; sleep 0.1; done
title | grep -qF "$work/home/Pictures/kavaluna/TOWERS-" || fail "fifo: no picture in ~/Pictures: $(title)"
tm send-keys C-c
handed_back "fifo"

# F12 held: the terminal sends it again and again, each soon after the last.
# Only the press saves a picture; a press after a pause saves another. The
# press and its 49 repeats go in one write: a tmux client started for each
# key can come later than a repeat would on a busy machine.
rm -rf "$work/shots"
start -e XDG_PICTURES_DIR="$work/shots" TOWERS --frontend=terminal
wait_for "Antal brickor" || fail "held: TOWERS did not start: $(screen)"
held=()
for i in $(seq 50); do held+=(F12); done
tm send-keys "${held[@]}"
sleep 0.3
count=$(find "$work/shots" -name '*.png' | wc -l)
[ "$count" -eq 1 ] || fail "held: $count pictures from one press and 49 repeats"
sleep 1.2
tm send-keys F12
for i in $(seq 30); do [ "$(find "$work/shots" -name '*.png' | wc -l)" -eq 2 ] && break; sleep 0.1; done
[ "$(find "$work/shots" -name '*.png' | wc -l)" -eq 2 ] || fail "held: a press after a pause saved no picture"
tm send-keys 3 Enter
wait_for "Klart efter    7 förflyttningar" || fail "held: F12 reached TOWERS: $(screen)"
tm send-keys C-c
handed_back "held"

[ $failures -eq 0 ] || exit 1
echo "hostile terminal: all checks passed"
