#!/usr/bin/env bash
# Every departure from the original behaviour is listed in
# docs/differences.md and marked where the code departs, under one tag:
#   docs:    - [tag] what departs and why
#   code:    // Departure: [tag] what and why   (one or more sites a tag)
# This fails when either side has a tag the other lacks, or a bullet or a
# marker has no tag.
# Arguments: the bin directory (unused), the source directory.
set -u
src=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The list: from the title to the first section after it.
section=$(awk '/^# / {on = 1; next} /^## / {on = 0} on' "$src/docs/differences.md")
[ -n "$section" ] || fail "docs/differences.md lists no differences"
untagged=$(grep -E '^- ' <<<"$section" | grep -vE '^- \[[a-z0-9-]+\] ')
[ -z "$untagged" ] || fail "Differences bullets without a [tag]: $untagged"
readme_tags=$(grep -oE '^- \[[a-z0-9-]+\]' <<<"$section" | sed -E 's/^- \[(.*)\]/\1/' | sort -u)

sources=$(find "$src" \( -path "$src/build*" -o -path "$src/tests" -o -path "$src/.git" \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.in' -o -name '*.js' -o -name '*.ts' \) -print)
markers=$(grep -HnE 'Departure:' $sources)
bad=$(grep -vE '// Departure: \[[a-z0-9-]+\] [^ ]' <<<"$markers" | grep -v '^$')
[ -z "$bad" ] || fail "Departure markers not of the form '// Departure: [tag] what and why': $bad"
code_tags=$(grep -oE 'Departure: \[[a-z0-9-]+\]' <<<"$markers" | sed -E 's/.*\[(.*)\]/\1/' | sort -u)

only_readme=$(comm -23 <(echo "$readme_tags") <(echo "$code_tags"))
only_code=$(comm -13 <(echo "$readme_tags") <(echo "$code_tags"))
[ -z "$only_readme" ] || fail "in docs/differences.md but marked nowhere in the code: $(echo $only_readme)"
[ -z "$only_code" ] || fail "marked in the code but not in docs/differences.md: $(echo $only_code)"
[ "$(wc -w <<<"$readme_tags")" -gt 0 ] || fail "no tags found in docs/differences.md"

[ $failures -eq 0 ] || exit 1
echo "departures: $(wc -w <<<"$readme_tags") tags, $(wc -l <<<"$markers") markers, docs and code agree"
