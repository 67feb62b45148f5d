#!/usr/bin/env bash
# The page's demonstrations (data/demos/): one of each game and the menu in
# both languages, each in its language, and each replays headless to its end
# with no mismatch (a change of the programs or of the session format that
# breaks one fails here, not on the page).
set -u
bin=$1
src=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for name in skorvate zudor vovezu eight towers menu; do
  for lang in sv en; do
    demo="$src/data/demos/$name.$lang.session"
    if [ ! -f "$demo" ]; then
      fail "no demo $name in $lang"
      continue
    fi
    if ! grep -q "^language en$" "$demo" && [ "$lang" = en ]; then fail "$name.en is not in English"; fi
    if grep -q "^language en$" "$demo" && [ "$lang" = sv ]; then fail "$name.sv is in English"; fi
    "$bin/KAVALUNA" --frontend=headless --replay="$demo" --games-file="$src/data/GAMES.FIL" \
      >"$work/out" 2>"$work/err"
    code=$?
    [ $code -eq 0 ] || fail "$name.$lang: exit code $code: $(cat "$work/err")"
  done
done
[ $failures -eq 0 ] || exit 1
echo "the demos: all replay to their end"
