#!/usr/bin/env bash
# README's map of the pad's buttons (docs/pictures/pad_map.svg) is the one
# tools/pad_map draws from the pad's mapping and words now, byte for byte,
# and README shows it. After a change that rightly changes it:
# build/tools/pad_map en > docs/pictures/pad_map.svg
# Arguments: the bin directory, the source directory.
set -u
bin=$1
src=$2
tool="$bin/../tools/pad_map"
[ -x "$tool" ] || { echo "FAIL: $tool is missing"; exit 1; }
drawn=$("$tool" en) || { echo "FAIL: pad_map failed"; exit 1; }
[ "$drawn" = "$(cat "$src/docs/pictures/pad_map.svg")" ] ||
  { echo "FAIL: docs/pictures/pad_map.svg is not the map the pad has now (build/tools/pad_map en > docs/pictures/pad_map.svg)"; exit 1; }
grep -q '(docs/pictures/pad_map.svg)' "$src/README.md" || { echo "FAIL: README does not show the pad's map"; exit 1; }
for word in "d-pad" "Back (Select): keys" "A: Enter" "B: Esc" "X: J" "Y: N"; do
  grep -qF "$word" <<<"$drawn" || { echo "FAIL: the map lacks \"$word\""; exit 1; }
done
echo "ok: README's map of the pad is current"
