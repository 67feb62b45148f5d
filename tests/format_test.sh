#!/usr/bin/env bash
# The C++ sources keep the layout of .clang-format (apply it with
# `clang-format -i FILE`). Arguments: the bin directory (unused), the source
# directory.
set -u
src=$2
command -v clang-format >/dev/null || { echo "FAIL: clang-format is missing (make test installs it)"; exit 1; }
cd "$src" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t sources < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
[ "${#sources[@]}" -gt 50 ] || { echo "FAIL: only ${#sources[@]} sources found in $src"; exit 1; }
if ! report=$(clang-format --dry-run --Werror "${sources[@]}" 2>&1); then
  echo "FAIL: not in the layout of .clang-format:"
  grep -E '^[^ ].*(warning|error):' <<<"$report" | cut -d: -f1 | sort | uniq -c
  exit 1
fi
echo "layout: ${#sources[@]} sources as .clang-format lays them out"
