#!/usr/bin/env bash
# The layers include only downwards: each folder's sources include only the
# folders listed for it below (and their own), no front end includes another
# front end's folder (frontends/common is what they share), and SDL is
# included only by the window and the common audio output.
# Arguments: the bin directory (unused), the source directory.
set -u
src=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every folder under programs/ is a program and every one under frontends/
# (but common) a front end: a new one is checked without a word here.
programs=$(cd "$src" && ls -d programs/*/ | sed 's#/$##' | tr '\n' ' ')
front_ends=$(cd "$src" && ls -d frontends/*/ | sed 's#/$##' | grep -vx frontends/common | tr '\n' ' ')
[ -n "$programs" ] && [ -n "$front_ends" ] || fail "no program or front end folders in $src"
# folder -> the project folders its sources may include besides its own.
declare -A allowed=(
  [fonts]=""
  [console]="fonts"
  [frame]="console"
  [render]="console fonts"
  [programs]="frame console $programs"
  [frontends/common]="console render"
  [app]="console frame render programs frontends/common $front_ends"
)
for program in $programs; do allowed[$program]="frame console programs"; done
for front_end in $front_ends; do allowed[$front_end]="console render fonts frontends/common"; done

# Every quoted include as "folder file included", then one pass over them:
# an include's folder is "frontends/x" for a front end's and "programs/x" for a
# program's, else its first folder; one that is no project folder (a header
# beside the file) is skipped. A program folder's sources are checked as that
# program, the registry beside them as "programs".
rules=$(for folder in "${!allowed[@]}"; do echo "$folder ${allowed[$folder]}"; done)
includes=$(for folder in "${!allowed[@]}"; do
  [ -d "$src/$folder" ] || continue
  depth=(-r); [ "$folder" = programs ] && depth=(--directories=skip)
  grep "${depth[@]}" -HE --include='*.cpp' --include='*.h' --include='*.in' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
    "$src/$folder"/* | sed -E "s#^$src/([^:]*):.*include[[:space:]]*\"([^\"]+)\".*#$folder \\1 \\2#"
done)
checked=$(awk '{print $2}' <<<"$includes" | sort -u | wc -l)
project=$(cd "$src" && { ls -d */ frontends/*/ programs/*/; } | sed 's#/$##' | tr '\n' ' ')
violations=$(awk -v rules="$rules" -v project="$project" '
  BEGIN {
    n = split(rules, lines, "\n")
    for (i = 1; i <= n; ++i) { k = split(lines[i], w, " "); for (j = 2; j <= k; ++j) ok[w[1] " " w[j]] = 1 }
    n = split(project, p, " "); for (i = 1; i <= n; ++i) known[p[i]] = 1
  }
  {
    folder = $1; file = $2; included = $3
    k = split(included, part, "/")
    if (k < 2) next
    target = part[1]
    if ((target == "frontends" || target == "programs") && k > 2) target = part[1] "/" part[2]
    if (!(target in known) || target == folder || ((folder " " target) in ok)) next
    print file " includes " included
  }' <<<"$includes")
[ -z "$violations" ] || fail "includes against the layers (see the table at the top):"$'\n'"$violations"
[ "$checked" -gt 50 ] || fail "only $checked sources checked: is $src the source directory?"

# SDL only in the window and the common audio output.
sdl=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL[^">]*[">]' \
  --include='*.cpp' --include='*.h' "$src" --exclude-dir='build*' --exclude-dir=.git |
  sed "s#^$src/##" | grep -vE '^(frontends/window/|frontends/common/speaker_audio\.|tests/|bench/)')
[ -z "$sdl" ] || fail "SDL included outside the window and the common audio output:"$'\n'"$sdl"

[ $failures -eq 0 ] || exit 1
echo "layers: $checked sources include only downwards"
