#!/usr/bin/env bash
# Continuing in a real terminal (tmux): a run of ZUDOR killed with SIGKILL in
# the middle of a match is kept, and --continue brings back the same screen,
# where the next move plays on; a run that finishes keeps nothing, and a start
# beside a kept run says it can be continued. Arguments: the bin directory,
# the source directory.
set -u
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/terminal_tmux.bash"
kept="$XDG_STATE_HOME/kavaluna"

program_pid() { pgrep -P "$(tm display-message -p '#{pane_pid}')" | head -1; }

start -s 80x25 KAVALUNA --frontend=terminal --mute
wait_for "KAVALUNA" || fail "the menu is not shown: $(screen)"
tm send-keys 7
sleep 1.5
tm send-keys 2
sleep 0.5
tm send-keys A Enter
sleep 0.5
tm send-keys B Enter
sleep 0.7
tm send-keys Enter
sleep 0.5
tm send-keys Enter
sleep 1
tm send-keys Enter
sleep 1
tm send-keys Left Enter
wait_for_letters "Din tur, A" 5 || fail "the match did not come to A's turn: $(screen)"
sleep 0.5
before=$(screen)
files=("$kept"/run-*.session)
[ ${#files[@]} -eq 1 ] && [ -s "${files[0]}" ] || fail "the run is not kept as it is played: $(ls -la "$kept" 2>&1)"
grep -q " key {Left}" "${files[0]}" || fail "the kept run lacks the last keys: $(cat "${files[0]}")"
kill -KILL "$(program_pid)"
wait_exit || fail "the killed run did not end"

start -s 80x25 KAVALUNA --frontend=terminal --mute --continue
wait_for_letters "Din tur, A" 5 || fail "--continue did not come back to the match: $(screen)"
sleep 0.5
[ "$(screen)" = "$before" ] || fail "--continue shows another screen:
$before
---
$(screen)"
[ ! -e "${files[0]}" ] || fail "the continued run's old file is still kept"
tm send-keys Enter
wait_for_letters "Din tur, B" 5 || fail "the continued match does not play on: $(screen)"
[ "$(cat "$kept"/run-*.session | grep -c " key ")" -eq 12 ] || fail "the continued run is not kept whole: $(cat "$kept"/run-*.session)"
kill -KILL "$(program_pid)"
wait_exit

# A run that finishes (the menu's 9) keeps nothing; it says on start that the
# killed run can be continued.
start -s 80x25 KAVALUNA --frontend=terminal --mute
wait_for "KAVALUNA" || fail "the menu is not shown: $(screen)"
sleep 0.3
tm send-keys 9
handed_back "the menu's 9"
wait_for "kan fortsättas: KAVALUNA --continue" 2 || fail "the start did not say a run can be continued: $(screen)"
[ "$(ls "$kept" | wc -l)" -eq 1 ] || fail "the finished run left a file: $(ls "$kept")"

[ $failures -eq 0 ] && echo "continue terminal test: ok"
exit $((failures > 0))
