#!/bin/bash
# The web page end to end in headless Chromium (make web builds it; make test
# does so first): keys typed as real key events, the canvas compared pixel
# for pixel with the headless --png of the same keys; then the page as a
# site: its layout at desktop and phone sizes, play by taps alone, links, a
# hidden page and no network; and its language (lang=en, the control and its
# memory); and the speaker's buffers as Chromium's Web Audio plays them.
# Arguments: the bin directory, the source directory, and the suites to run.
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
# One suite (page, site, language, continue, first_minute, pad, speaker or reader: CTest runs each
# as a test of its own), or all of them.
suites=${3:-page site language continue first_minute pad speaker reader}
for suite in $suites; do
  case $suite in
    page) python3 "$src/tests/web/page_test.py" "$bin" "$site" "$work" || status=1 ;;
    site) python3 "$src/tests/web/site_test.py" "$bin" "$site" "$work" "$src" || status=1 ;;
    language) python3 "$src/tests/web/language_test.py" "$bin" "$site" "$work" || status=1 ;;
    continue) python3 "$src/tests/web/continue_test.py" "$bin" "$site" "$work" || status=1 ;;
    first_minute) python3 "$src/tests/web/first_minute_test.py" "$bin" "$site" "$work" "$src" || status=1 ;;
    pad) python3 "$src/tests/web/pad_test.py" "$bin" "$site" "$work" || status=1 ;;
    speaker) python3 "$src/tests/web/speaker_test.py" "$bin" "$site" "$work" "$src" || status=1 ;;
    reader) python3 "$src/tests/web/reader_test.py" "$bin" "$site" "$work" || status=1 ;;
    *) echo "FAIL: no suite '$suite' (page, site, language, continue, first_minute, pad, speaker, reader)"; status=1 ;;
  esac
done
exit ${status:-0}
