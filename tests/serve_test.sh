#!/usr/bin/env bash
# The page's server (frontends/web/serve.py) against a stranger's requests.
# Arguments: the bin directory, the source directory.
command -v python3 >/dev/null || { echo "FAIL: python3 is missing (make test installs it)"; exit 1; }
exec python3 "$2/tests/web/serve_test.py" "$2"
