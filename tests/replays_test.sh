#!/usr/bin/env bash
# Whole sessions as people played them: every recording in tests/replays/ is
# replayed headless, with the menu labels from data/GAMES.FIL, and its final
# screen and sound log are compared with the golden files beside it
# (NAME.screen, NAME.sound). A replay that no longer matches its recording
# fails with the line and console time where it parted.
#
# After a change that rightly changes what a session shows or sounds, write
# the golden files anew and review them as a text diff:
#   make replays-update
# (that is: bash tests/replays_test.sh build/bin . --update)
# Arguments: the bin directory, the source directory, and --update to write.
set -u
bin=$1
src=$2
update=${3:-}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sessions=("$src"/tests/replays/*.session)
[ -e "${sessions[0]}" ] || { echo "FAIL: no sessions in $src/tests/replays"; exit 1; }
started=$(date +%s.%N)
for session in "${sessions[@]}"; do
  name=$(basename "$session" .session)
  golden="$src/tests/replays/$name"
  "$bin/KAVALUNA" --frontend=headless --replay="$session" --games-file="$src/data/GAMES.FIL" \
    --dump-screen --sound-log="$work/$name.sound" >"$work/$name.screen" 2>"$work/$name.err"
  code=$?
  if [ $code -ne 0 ]; then
    fail "$name: exit code $code: $(cat "$work/$name.err")"
    continue
  fi
  if [ "$update" = --update ]; then
    cp "$work/$name.screen" "$golden.screen"
    cp "$work/$name.sound" "$golden.sound"
    continue
  fi
  for kind in screen sound; do
    if [ ! -e "$golden.$kind" ]; then
      fail "$name: no golden $name.$kind (make replays-update writes it)"
    elif ! cmp -s "$work/$name.$kind" "$golden.$kind"; then
      fail "$name: the $kind differs from $name.$kind:"
      diff -u "$golden.$kind" "$work/$name.$kind" | head -20
    fi
  done
done
finished=$(date +%s.%N)
echo "replayed ${#sessions[@]} sessions headless in $(echo "$finished - $started" | bc) s of wall time"

[ $failures -eq 0 ] || exit 1
if [ "$update" = --update ]; then echo "golden files written"; else echo "replays: all checks passed"; fi
