#!/usr/bin/env bash
# The programs from the command line: scripted runs, their outputs and the
# clear answers to bad options. Arguments: the bin directory, the source directory.
set -u
bin=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/TOWERS" --frontend=headless --keys='13{Enter}' --dump-screen --png="$work/t.png" >"$work/dump"
[ $? -eq 0 ] || fail "TOWERS 13 discs exit code"
grep -q 'Klart efter 8191 förflyttningar' "$work/dump" || fail "TOWERS dump lacks the result line"
[ "$(wc -l <"$work/dump")" -eq 25 ] || fail "the dump is not 25 lines"
[ "$(head -c 8 "$work/t.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "no PNG written"

check_bad() {  # expected-message args...
  local message=$1; shift
  local err
  err=$("$bin/TOWERS" --frontend=headless "$@" 2>&1 >/dev/null)
  local code=$?
  [ $code -eq 2 ] || fail "$* gave exit code $code, not 2"
  [ "$(wc -l <<<"$err")" -eq 1 ] || fail "$* said more than one line: $err"
  grep -q -- "$message" <<<"$err" || fail "$* said '$err', not '$message'"
}
check_bad 'unknown key name {Foo}' --keys='1{Foo}'
check_bad 'unclosed brace' --keys='1{Enter'
check_bad 'cannot read' --keys-file="$work/missing"
check_bad 'not a time of day' --time=7:00
check_bad 'not a time of day' --time=24:00:00
check_bad 'unknown option' --frobnicate
check_bad 'not a number of seconds' --idle=soon

printf '2{Enter}\n' >"$work/keys"
out=$("$bin/TOWERS" --frontend=headless --keys-file="$work/keys" --dump-screen)
grep -q 'Klart efter    3 förflyttningar' <<<"$out" || fail "keys file not typed"

"$bin/TOWERS" --frontend=headless --keys='0{Enter}1{Enter}' --sound-log="$work/s.tsv" >/dev/null
[ "$(head -1 "$work/s.tsv")" = "$(printf '0.000\t523\t0.1094')" ] || fail "sound log starts with $(head -1 "$work/s.tsv")"

# --help tells a newcomer what the program is, its options and the front ends' keys.
for program in KAVALUNA VELMORI VOVEZU EIGHT ZUDOR SKORVATE TOWERS; do
  help=$("$bin/$program" --help 2>"$work/help.err")
  [ $? -eq 0 ] && [ ! -s "$work/help.err" ] || fail "$program --help did not simply print its text"
  [[ "$help" == "$program: "* ]] || fail "$program --help does not start by saying what $program is"
done
help=$("$bin/EIGHT" --help)
for wanted in 'crazy eights' 'Caps Lock on' 'start with KAVALUNA' '--keys-file' "EIGHT's deal" \
  'F11, Alt+Enter' 'Ctrl+M' 'F12, PrintScreen' 'Tab (held)' 'closing the window' 'Ctrl+C' 'Ctrl+L' "switches the terminal's own Caps Lock"; do
  grep -qF -- "$wanted" <<<"$help" || fail "--help lacks '$wanted'"
done
grep -qF 'press a digit 1-8' <<<"$("$bin/KAVALUNA" --help)" || fail "the menu's --help does not say which keys it takes"

# --seed stands in for the clock in EIGHT's deal: one seed deals one deck at
# any time of day, another seed another deck.
deal() { "$bin/KAVALUNA" --frontend=headless --caps --keys=5 --idle=1 --dump-screen "$@" | head -n 22; }
morning=$(deal --seed=3 --time=09:12:34)
evening=$(deal --seed=3 --time=21:47:05)
other=$(deal --seed=4 --time=09:12:34)
grep -q 'Totalpoäng' <<<"$morning" || fail "the menu's 5 did not lead to EIGHT's table: $morning"
[ "$morning" = "$evening" ] || fail "one seed dealt two decks at two times of day"
[ "$morning" != "$other" ] || fail "two seeds dealt one deck"

# Outputs that cannot be written: one line, exit 1.
for option in --png="$work/no/such/dir/t.png" --sound-log="$work/no/such/dir/t.tsv"; do
  err=$("$bin/TOWERS" --frontend=headless --keys='1{Enter}' "$option" 2>&1 >/dev/null)
  code=$?
  [ $code -eq 1 ] || fail "$option gave exit code $code, not 1"
  [ "$(wc -l <<<"$err")" -eq 1 ] && grep -q "cannot write" <<<"$err" || fail "$option said '$err'"
done

# Installed into a prefix, the menu finds its data there from anywhere.
if cmake --install "$bin/.." --prefix "$work/prefix" >/dev/null 2>&1; then
  out=$(cd / && "$work/prefix/bin/KAVALUNA" --frontend=headless --keys=0 --idle=1 --dump-screen)
  grep -q '│ │1 Spela' <<<"$out" || fail "the installed menu shows no labels"
else
  fail "cmake --install failed"
fi

[ $failures -eq 0 ] && echo "all command-line checks passed"
exit $failures
