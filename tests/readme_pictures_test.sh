#!/usr/bin/env bash
# README's pictures are the renderer's PNGs of the last screens of golden
# replays (tests/replays/): each is made again here and must be the same
# file, byte for byte, and README must show each. After a change that
# rightly changes them: make readme-pictures (this script with --update).
# Arguments: the bin directory, the source directory, and --update to write.
set -u
bin=$1
src=$2
update=${3:-}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# picture <- the session whose last screen it shows
pictures=(
  "menu eight_match"
  "menu_en eight_match_en"
  "skorvate skorvate_record"
  "towers towers_7"
)
folder=$src/docs/pictures
for entry in "${pictures[@]}"; do
  read -r picture session <<<"$entry"
  "$bin/KAVALUNA" --frontend=headless --replay="$src/tests/replays/$session.session" \
    --games-file="$src/data/GAMES.FIL" --png="$work/$picture.png" >/dev/null 2>"$work/$picture.err" ||
    { fail "$picture: the replay of $session failed: $(cat "$work/$picture.err")"; continue; }
  if [ "$update" = --update ]; then
    mkdir -p "$folder" && cp "$work/$picture.png" "$folder/$picture.png"
    continue
  fi
  cmp -s "$work/$picture.png" "$folder/$picture.png" ||
    fail "docs/pictures/$picture.png is not the last screen of $session any more (make readme-pictures)"
  grep -qF "docs/pictures/$picture.png" "$src/README.md" || fail "README.md does not show docs/pictures/$picture.png"
done
[ "$update" = --update ] && { echo "pictures written to $folder"; exit $((failures > 0)); }
# No picture in the folder that nothing makes.
for file in "$folder"/*.png; do
  name=$(basename "$file" .png)
  printf '%s\n' "${pictures[@]}" | grep -q "^$name " || fail "docs/pictures/$name.png is made by no replay here"
done
[ "$failures" = 0 ] && echo "README's pictures: ${#pictures[@]}, each its replay's last screen"
exit $((failures > 0))
