#!/usr/bin/env bash
# The manual page lists every option --help lists, each as an entry of its
# OPTIONS section, and no option --help lacks.
# Arguments: the bin directory, the source directory.
set -u
bin=$1
src=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

help=$("$bin/kavaluna" --help) || { echo "FAIL: kavaluna --help failed"; exit 1; }
# An option of --help begins a line of its list: "  --name" or "  --name=VALUE".
helped=$(sed -nE 's/^  (--[a-z][a-z-]*).*/\1/p' <<<"$help" | sort -u)
# An entry of the manual's OPTIONS: a line after .TP naming it (\- for each -).
manual=$(awk '/^\.SH OPTIONS/ { on = 1; next } /^\.SH/ { on = 0 } on && previous == ".TP" { print } { previous = $0 }' \
  "$src/dist/kavaluna.6" | sed 's/\\-/-/g' | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ "$(wc -l <<<"$helped")" -ge 15 ] || fail "only $(wc -l <<<"$helped") options found in --help: $helped"
missing=$(comm -23 <(echo "$helped") <(echo "$manual"))
extra=$(comm -13 <(echo "$helped") <(echo "$manual"))
[ -z "$missing" ] || fail "kavaluna.6 lacks options --help lists: $(echo $missing)"
[ -z "$extra" ] || fail "kavaluna.6 lists options --help lacks: $(echo $extra)"
[ "$failures" = 0 ] && echo "manual: all $(wc -l <<<"$helped") options of --help"
exit $((failures > 0))
