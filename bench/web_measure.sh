#!/usr/bin/env bash
# Measures the web page (make web builds it) in headless Chromium.
# Usage: bench/web_measure.sh [SITE_DIR] [SECONDS]
exec python3 "$(dirname "$0")/web_measure.py" "${1:-build-web/site}" "${2:-10}"
