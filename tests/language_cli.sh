#!/usr/bin/env bash
# Choosing the language from the command line: --language, KAVALUNA_LANGUAGE,
# a session that carries its language, and the clear answers to a bad choice.
# Arguments: the bin directory, the source directory.
set -u
bin=$1
src=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
towers() { "$bin/TOWERS" --frontend=headless --keys='2{Enter}' --dump-screen "$@"; }

# The default is Swedish; English from the option or the environment, the option first.
towers | grep -q 'Klart efter    3 förflyttningar' || fail "TOWERS is not Swedish by default"
towers --language=en | grep -q 'Done after    3 moves' || fail "--language=en is not English"
KAVALUNA_LANGUAGE=en towers | grep -q 'Done after    3 moves' || fail "KAVALUNA_LANGUAGE=en is not English"
KAVALUNA_LANGUAGE=en towers --language=sv | grep -q 'Klart efter' || fail "--language=sv does not overrule the environment"
KAVALUNA_LANGUAGE= towers | grep -q 'Klart efter' || fail "an empty KAVALUNA_LANGUAGE is not Swedish"

check_bad() {  # expected-message command...
  local message=$1; shift
  local err
  err=$("$@" 2>&1 >/dev/null)
  local code=$?
  [ $code -eq 2 ] || fail "$* gave exit code $code, not 2"
  [ "$(wc -l <<<"$err")" -eq 1 ] || fail "$* said more than one line: $err"
  grep -q -- "$message" <<<"$err" || fail "$* said '$err', not '$message'"
}
check_bad '--language: "de" is not sv or en' towers --language=de
check_bad '--language needs a value' towers --language
check_bad 'KAVALUNA_LANGUAGE: "english" is not sv or en (a locale.s name such as sv_SE.UTF-8 or en_GB' \
  env KAVALUNA_LANGUAGE=english "$bin/TOWERS" --frontend=headless
check_bad 'KAVALUNA_LANGUAGE: "fi_FI.UTF-8" is not sv or en' env KAVALUNA_LANGUAGE=fi_FI.UTF-8 "$bin/TOWERS" --frontend=headless
# The forms a locale variable takes.
for locale in en en_GB en_US.UTF-8 en_GB.UTF-8@euro; do
  KAVALUNA_LANGUAGE=$locale towers | grep -q 'Done after    3 moves' || fail "KAVALUNA_LANGUAGE=$locale is not English"
done
for locale in sv sv_SE sv_SE.UTF-8 sv_FI.utf8; do
  KAVALUNA_LANGUAGE=$locale towers | grep -q 'Klart efter' || fail "KAVALUNA_LANGUAGE=$locale is not Swedish"
done
"$bin/TOWERS" --help | grep -q -- '--language=sv|en' || fail "--help does not name --language"

# A session keeps its language: its replay shows it, whatever the environment says.
"$bin/TOWERS" --frontend=headless --language=en --keys='1{Enter}' --record="$work/en.session" >/dev/null
grep -qx 'language en' "$work/en.session" || fail "the English session has no language line"
KAVALUNA_LANGUAGE=sv "$bin/KAVALUNA" --frontend=headless --replay="$work/en.session" --dump-screen |
  grep -q 'Done after    1 moves' || fail "the English session does not replay in English"
"$bin/KAVALUNA" --frontend=headless --replay="$work/en.session" --language=sv --dump-screen |
  grep -q 'Klart efter' || fail "--language=sv does not replay the session in Swedish"
"$bin/TOWERS" --frontend=headless --keys='1{Enter}' --record="$work/sv.session" >/dev/null
grep -q '^language' "$work/sv.session" && fail "a Swedish session has a language line"
KAVALUNA_LANGUAGE=en "$bin/KAVALUNA" --frontend=headless --replay="$work/sv.session" --dump-screen |
  grep -q 'Klart efter' || fail "a session without a language line does not replay in Swedish"

# The menu's labels: the shipped ones in English, a file of one's own as written.
"$bin/KAVALUNA" --frontend=headless --language=en --keys=0 --idle=1 --dump-screen --games-file="$src/data/GAMES.FIL" |
  grep -q '│ │1 Play VOVEZU (4x4x4)' || fail "the shipped labels are not in English"
printf '2\nSpela mitt spel\nRegler för VOVEZU\n' >"$work/GAMES.FIL"
out=$("$bin/KAVALUNA" --frontend=headless --language=en --keys=0 --idle=1 --dump-screen --games-file="$work/GAMES.FIL")
grep -q '│ │Spela mitt spel ' <<<"$out" || fail "a label of one's own is not shown as written"
grep -q '│ │Rules of VOVEZU ' <<<"$out" && fail "a label without its digit was translated"
# A label that happens to be a program's text is a label all the same.
printf '1\nJag vann !\n' >"$work/GAMES.FIL"
"$bin/KAVALUNA" --frontend=headless --language=en --keys=0 --idle=1 --dump-screen --games-file="$work/GAMES.FIL" |
  grep -q '│ │Jag vann ! ' || fail "a label equal to a program's text was translated"

# The table is compiled in: an installed program shows English wherever it runs.
if cmake --install "$bin/.." --prefix "$work/prefix" >/dev/null 2>&1; then
  (cd / && "$work/prefix/bin/KAVALUNA" --frontend=headless --language=en --keys=0 --idle=1 --dump-screen) |
    grep -q '│ │1 Play VOVEZU' || fail "the installed menu is not in English"
else
  fail "cmake --install failed"
fi

[ $failures -eq 0 ] && echo "all language checks passed"
exit $failures
