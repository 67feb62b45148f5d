#!/usr/bin/env bash
# SDL stays in the front ends: no source of the console, the frame, the
# renderer, the fonts, the runner or the programs includes an SDL header, and
# their libraries need no SDL symbol. Arguments: the bin directory, the
# source directory.
set -u
bin=$1
src=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

folders=(console frame render fonts app programs)
paths=()
for folder in "${folders[@]}"; do [ -d "$src/$folder" ] && paths+=("$src/$folder"); done
includes=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL[^">]*[">]' "${paths[@]}")
[ -z "$includes" ] || fail "SDL included outside the front ends:"$'\n'"$includes"

build=$(dirname "$bin")
for library in core programs render fonts; do
  archive="$build/lib$library.a"
  if [ ! -f "$archive" ]; then
    fail "$archive is not built"
    continue
  fi
  needed=$(nm -u "$archive" 2>/dev/null | grep -E '[[:space:]]U[[:space:]]+SDL_' | sort -u)
  [ -z "$needed" ] || fail "lib$library.a needs SDL:"$'\n'"$needed"
done

[ $failures -eq 0 ] && echo "SDL is confined to the front ends"
exit $failures
