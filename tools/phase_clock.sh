#!/usr/bin/env bash
# The phases of a long run, timed: wall seconds and the CPU seconds of
# everything the phase ran (user and system, its processes and theirs).
#   phase_clock.sh FILE NAME COMMAND...   run COMMAND; add "NAME<TAB>wall<TAB>cpu<TAB>status" to FILE
#   phase_clock.sh --report FILE          print FILE as a table, with the run's share of the machine
# On a machine shared with other work, wall time says little: CPU seconds,
# and the ratio of the two, say what the run itself cost.
set -u
if [ "${1:-}" = --report ]; then
  file=$2
  [ -f "$file" ] || { echo "No phase times in $file: make test writes them."; exit 0; }
  awk -F'\t' '
    BEGIN { printf "== Phase times (%s)\n%-30s %9s %9s %6s\n", "wall and CPU seconds", "phase", "wall", "cpu", "cpu/wall" }
    { ratio = $2 > 0 ? $3 / $2 : 0
      printf "%-30s %9.1f %9.1f %6.2f%s\n", $1, $2, $3, ratio, ($4 == 0 ? "" : "  (failed, status " $4 ")") }' "$file"
  exit 0
fi
file=$1
name=$2
shift 2
mkdir -p "$(dirname "$file")"
start=$(date +%s.%N)
"$@"
status=$?
end=$(date +%s.%N)
# bash's times (in this shell, not a subshell): the shell's own line, then
# its children's "user system", as 1m2.345s.
clock=$(mktemp)
times >"$clock"
sed -n 2p "$clock" | sed -E 's/([0-9]+)m([0-9.]+)s/\1 \2/g' |
  awk -v name="$name" -v start="$start" -v end="$end" -v status="$status" \
    '{ printf "%s\t%.1f\t%.1f\t%d\n", name, end - start, $1 * 60 + $2 + $3 * 60 + $4, status }' >>"$file"
rm -f "$clock"
exit $status
