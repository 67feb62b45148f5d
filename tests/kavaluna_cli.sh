#!/usr/bin/env bash
# KAVALUNA from the command line: the menu with its labels and tune, where it
# finds GAMES.FIL, and the one-line answers to bad label files.
# Arguments: the bin directory, the source directory.
set -u
bin=$1
src=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# No GAMES.FIL here: the one beside the executable is used.
"$bin/KAVALUNA" --frontend=headless --keys='0A' --dump-screen --sound-log="$work/log.tsv" >"$work/dump"
[ $? -eq 0 ] || fail "the menu run exit code"
first_label=$(sed -n 2p "$src/data/GAMES.FIL" | tr -d '\r')
grep -qF "$first_label" "$work/dump" || fail "the dump lacks the first label '$first_label'"
grep -q 'REGLERMENY' "$work/dump" || fail "the dump lacks the box heading"
[ "$(head -n 1 "$work/log.tsv" | cut -f2)" = 330 ] || fail "the sound log does not start with 330 Hz"

# One in the current directory comes first.
printf '1\nHär står jag först\n' >"$work/GAMES.FIL"
"$bin/KAVALUNA" --frontend=headless --idle=1 --dump-screen >"$work/dump2"
grep -q 'Här står jag först' "$work/dump2" || fail "the current directory's GAMES.FIL was not used"
rm "$work/GAMES.FIL"

check_bad() {  # file-content expected-message
  printf '%b' "$1" >"$work/bad.fil"
  local err
  err=$("$bin/KAVALUNA" --frontend=headless --games-file="$work/bad.fil" 2>&1 >/dev/null)
  local code=$?
  [ $code -eq 1 ] || fail "'$1' gave exit code $code, not 1"
  [ "$(wc -l <<<"$err")" -eq 1 ] || fail "'$1' said more than one line: $err"
  grep -qF -- "$work/bad.fil" <<<"$err" || fail "'$1' did not name the file: $err"
  grep -qF -- "$2" <<<"$err" || fail "'$1' said '$err', not '$2'"
}
check_bad '-1\n' 'negative'
check_bad 'nio\n' 'is not a number'
check_bad '9\nEtt\nTvå\n' 'fewer fields than expected'
check_bad '1\nE\000tt\n' 'not a text line'

err=$("$bin/KAVALUNA" --frontend=headless --games-file="$work/none.fil" 2>&1 >/dev/null)
[ $? -eq 1 ] || fail "a missing file's exit code"
grep -qF "cannot read $work/none.fil" <<<"$err" || fail "a missing file said '$err'"

[ $failures -eq 0 ] || exit 1
echo "menu command line: all checks passed"
