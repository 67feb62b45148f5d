#!/bin/bash
# Played by ear in a real terminal: every program with --reader in a
# pseudo-terminal, in Swedish and English, by the ear that hears only the
# lines the terminal shows (tests/reader_terminal_play.py).
# Arguments: the bin directory and the source directory.
bin=$1
src=$2
ear="$bin/../tools/reader_ear"
[ -x "$ear" ] || { echo "FAIL: $ear is missing (the build makes it)"; exit 1; }
exec python3 "$src/tests/reader_terminal_play.py" "$bin" "$ear" ${READER_TRANSCRIPTS:+"$READER_TRANSCRIPTS"}
