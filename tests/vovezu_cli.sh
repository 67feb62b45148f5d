#!/usr/bin/env bash
# VOVEZU from the command line, reached as a player reaches it: through the
# menu, and through the rules viewer. Arguments: the bin directory, the source directory.
set -u
bin=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every cell of the cube as typed moves; a game always ends within them.
cells=""
for board in 1 2 3 4; do for column in 1 2 3 4; do for row in 1 2 3 4; do
  cells="$cells$row$column$board"
done; done; done
# A three on board 2 (cells 17, 18, 19) in the opening, then cell 1.
moves="112212312111$cells"

# Menu entry 1: level 1, a game to its tally, "n", the farewell.
"$bin/KAVALUNA" --frontend=headless --seed=1 --keys="1Anna{Enter}{Enter}${moves}" --dump-screen >"$work/tally" ||
  fail "menu entry 1 exit code"
grep -q ' Won:  0  Losed:  0  Tie:  1' "$work/tally" || fail "level 1 game: $(grep Won "$work/tally")"
grep -q 'Vill Du spela igen ?, Anna' "$work/tally" || fail "no question for another game"
"$bin/KAVALUNA" --frontend=headless --seed=1 --keys="1Anna{Enter}{Enter}${moves}n" --dump-screen >"$work/bye" ||
  fail "farewell exit code"
grep -q '^Det har varit roligt att spela mot Dig Anna$' "$work/bye" || fail "no farewell"
grep -q '^På återseende !$' "$work/bye" || fail "no farewell greeting"

# The rules viewer's "[2] Proffs": level 3, so no variant question, and the
# three on board 2 is blocked: the same moves now lose.
"$bin/KAVALUNA" --frontend=headless --seed=1 --keys="22Anna{Enter}" --dump-screen >"$work/welcome"
grep -q 'Mitt namn är Commodore' "$work/welcome" || fail "no introduction after the rules viewer"
grep -q 'Välj variant' "$work/welcome" && fail "the variant was asked again"
"$bin/KAVALUNA" --frontend=headless --seed=1 --keys="22Anna{Enter}{Enter}${moves}" --dump-screen >"$work/l3"
grep -q ' Won:  0  Losed:  1  Tie:  0' "$work/l3" || fail "level 3 game: $(grep Won "$work/l3")"

# Started by itself: the launch guard, and "1" ends on the yellow-on-blue screen.
"$bin/VOVEZU" --frontend=headless --keys=1 --dump-screen >"$work/guard" || fail "guard exit code"
[ -z "$(tr -d ' \n' <"$work/guard")" ] || fail "the guard's answer 1 left text on the screen"

[ $failures -eq 0 ] && echo "all VOVEZU command-line checks passed"
exit $((failures > 0))
