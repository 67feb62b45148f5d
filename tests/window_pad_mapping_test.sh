#!/usr/bin/env bash
# A pad SDL knows no mapping for works in the window once
# SDL_GAMECONTROLLERCONFIG maps it: SDL's virtual stick of a kind SDL does not
# know (KAVALUNA_PAD_PLAIN) is named on stderr with its GUID and types
# nothing; given a mapping line for that GUID, it is opened as a pad and its
# buttons play TOWERS with 3 discs to the headless run's last screen.
# Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
source "$(dirname "$0")/virtual_display.bash"
trap stop_virtual_display EXIT

skip_without_window "$bin"
start_virtual_display 1280x1024 "$work"
for tool in xdotool convert compare import; do
  command -v $tool >/dev/null || { echo "FAIL: $tool is missing (make test installs xdotool and imagemagick)"; exit 1; }
done

keys='{wait 0.5}3{Enter}'
"$bin/TOWERS" --frontend=headless --keys="$keys" --idle=3 --png="$work/headless.png" >/dev/null ||
  fail "the headless run failed"

# Unmapped: named with its GUID, and not opened as a pad.
(cd "$work" && KAVALUNA_PAD_KEYS="$keys" KAVALUNA_PAD_PLAIN=1 exec "$bin/TOWERS" --frontend=window 2>"$work/plain.err") &
program_pid=$!
wait_for 20 grep -q 'has no mapping' "$work/plain.err" || fail "no word of the unmapped stick: $(cat "$work/plain.err")"
kill -TERM "$program_pid"
wait "$program_pid"
program_pid=""
guid=$(sed -n 's/^pad: KAVALUNA plain stick (\([0-9a-f]*\)) has no mapping.*/\1/p' "$work/plain.err")
[ ${#guid} -eq 32 ] || { fail "no GUID in: $(cat "$work/plain.err")"; exit 1; }
grep -q '^pad: KAVALUNA plain stick$' "$work/plain.err" && fail "the unmapped stick was opened as a pad"

# Mapped: its buttons in the order the stick gives them.
mapping="$guid,KAVALUNA plain stick,a:b0,b:b1,x:b2,y:b3,back:b4,start:b5,dpup:b6,dpdown:b7,dpleft:b8,dpright:b9,"
(cd "$work" && SDL_GAMECONTROLLERCONFIG="$mapping" KAVALUNA_PAD_KEYS="$keys" KAVALUNA_PAD_PLAIN=1 \
  exec "$bin/TOWERS" --frontend=window 2>"$work/mapped.err") &
program_pid=$!
wait_for_window TOWERS 20
[ -n "$window_id" ] || { fail "no window ($(cat "$work/mapped.err"))"; exit 1; }
shows_headless() {
  import -window "$window_id" "$work/window.png" 2>/dev/null || return 1
  local size rect rmse
  size=$(xdotool getwindowgeometry "$window_id" | sed -n 's/.*Geometry: //p')
  rect=$("$bin/../tools/window_layout" "$size" 720x400)
  convert "$work/window.png" -crop "$rect" +repage -resize '720x400!' "$work/small.png" 2>/dev/null || return 1
  rmse=$(compare -metric RMSE "$work/small.png" "$work/headless.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  awk -v e="$rmse" 'BEGIN { exit !(e < 0.08) }'
}
wait_for 30 shows_headless || fail "the mapped stick did not play TOWERS to the headless run's screen"
grep -q '^pad: KAVALUNA plain stick$' "$work/mapped.err" || fail "the mapped stick was not opened: $(cat "$work/mapped.err")"
grep -q 'has no mapping' "$work/mapped.err" && fail "the mapped stick was still called unmapped"
kill -TERM "$program_pid"
wait "$program_pid" || fail "the window's exit code: $?"
program_pid=""
[ $failures -eq 0 ] || exit 1
echo "ok: a stick SDL does not know plays once SDL_GAMECONTROLLERCONFIG maps it"
