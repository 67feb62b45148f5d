#!/bin/bash
# The page against dropped, chosen and linked files that are no recording,
# and repeated address parameters, in headless Chromium (make web builds the
# page; make test does so first).
# Arguments: the bin directory, the source directory.
bin=$1
src=$2
site=${KAVALUNA_WEB_SITE:-$src/build-web/site}
if [ ! -f "$site/kavaluna.wasm" ]; then
  echo "SKIP: no page in $site (make web builds it)"
  exit 77
fi
command -v "${KAVALUNA_CHROMIUM:-/usr/bin/chromium}" >/dev/null || { echo "FAIL: chromium is missing (make test installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$src/tests/web/hostile_page_test.py" "$bin" "$site" "$work"
