#!/usr/bin/env bash
# VOVEZU's board in blocks in a real terminal (tmux): after the player's
# move 111 and the computer's answer, capture-pane shows the cross in the
# cell of row 1, column 1, board 1, a second mark elsewhere, and every other
# cell as an empty one.
# Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/terminal_tmux.bash"

start -e KAVALUNA_TERMINAL_GRAPHICS=blocks -e COLORTERM=truecolor KAVALUNA --frontend=terminal --seed=1
wait_for "Ditt val" 10 || fail "menu not shown: $(screen)"
tm send-keys 1
wait_for "Vad heter Du" 120 || fail "VOVEZU's welcome not shown: $(screen)"
tm send-keys Anna Enter
wait_for "Tryck [ENTER]" 10 || fail "no prompt to start: $(screen)"
tm send-keys Enter
wait_for "D i t t" 20 || fail "no board: $(screen)"
tm send-keys 111
wait_for "h m m" 20 || fail "the computer did not think: $(screen)"
wait_for "D i t t" 60 || fail "the computer did not move: $(screen)"
tm capture-pane -e -p >"$work/pane"

# The terminal cells along the middle of a cell: an 80-column picture in a
# 100 x 30 terminal starts at column 10, row 2; a terminal cell is 4 x 8 pixels.
pattern() {  # row column board
  local x=$((160 + 28 * ($2 - 1) - 16 * ($1 - 1))) y=$((10 + 40 * ($3 - 1) + 8 * ($1 - 1)))
  "$bin/term_picture" --cells "$work/pane" 100 30 $((2 + (y + 3) / 8)) $((10 + x / 4)) 4
}
cross=$(pattern 1 1 1)
marked=0
for board in 1 2 3; do
  for row in 1 2 3 4; do
    for column in 1 2 3 4; do
      here=$(pattern $row $column $board)
      [ "$here" = "$(pattern $row $column 4)" ] && continue
      marked=$((marked + 1))
      [ "$row$column$board" = 111 ] && continue
      [ "$here" = "$cross" ] && fail "cell $row$column$board looks like the cross"
    done
  done
done
[ "$cross" = "$(pattern 1 1 4)" ] && fail "no cross in cell 111: $cross"
[ "$marked" -ge 2 ] || fail "no computer's mark found ($marked cells marked)"
[ "$marked" -le 3 ] || fail "$marked cells look marked, 2 were"
grep -q $'\xe2\x96' "$work/pane" || fail "no block characters in the capture"

if [ "$failures" -gt 0 ]; then
  echo "capture:"; screen
  exit 1
fi
echo "terminal graphics e2e: all passed"
