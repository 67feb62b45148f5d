#!/usr/bin/env bash
# The window against a hostile settings file and pictures folder, on a
# virtual X display: whatever stands at $XDG_CONFIG_HOME/kavaluna/window (a
# size no display has, a place off every display, a FIFO, a link to another
# file, a name with terminal controls in it), the window starts, says so in
# one quoted line naming the file, and overwrites nothing; a screenshot's
# path reaches stderr quoted.
# Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
source "$(dirname "$0")/virtual_display.bash"
trap stop_virtual_display EXIT
skip_without_window "$bin"
start_virtual_display 1920x1200 "$work"
command -v xdotool >/dev/null || { echo "FAIL: xdotool is missing (make test installs it)"; exit 1; }

# Starts TOWERS in a window with the settings folder `config`: 0 when its
# window came (within 20 s), its stderr in $work/err.
start() {  # config [environment...]
  local config=$1; shift
  (cd "$work" && exec env XDG_CONFIG_HOME="$config" "$@" "$bin/TOWERS" --frontend=window 2>"$work/err") &
  program_pid=$!
  wait_for_window TOWERS 20
  [ -n "$window_id" ] || { fail "$config: no window ($(cat "$work/err"))"; kill "$program_pid" 2>/dev/null; return 1; }
}
quit() {
  kill -TERM "$program_pid"
  wait "$program_pid"
  local code=$?
  program_pid=""
  [ $code -eq 0 ] || fail "$1: quitting gave exit code $code ($(cat "$work/err"))"
}
# stderr is lines without a control character (escapes spelled out).
said_plainly() {
  LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$work/err" && fail "$1: a control character reached stderr"
  LC_ALL=C grep -q $'\xc2[\x80-\x9f]' "$work/err" && fail "$1: a C1 control reached stderr"
}
settings() { mkdir -p "$1/kavaluna" && printf '%s' "$2" >"$1/kavaluna/window"; }

# A settings folder whose name would retitle and wipe a terminal.
evil=$'c\e]0;PWNED\a\e[2J'
shown='c\x1b]0;PWNED\x07\x1b[2J/kavaluna/window'
while IFS='|' read -r name text why; do
  config="$work/$name/$evil"
  settings "$config" "$(printf "$text")"
  if start "$config"; then
    grep -F "$shown" "$work/err" | grep -qF "$why" || fail "$name: stderr is '$(cat "$work/err")', not '$why'"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: not one line: $(cat "$work/err")"
    read -r x y < <(xdotool getwindowgeometry "$window_id" | sed -n 's/.*Position: \([-0-9]*\),\([-0-9]*\).*/\1 \2/p')
    read -r w h < <(xdotool getwindowgeometry "$window_id" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1920 ] && [ $((y + h)) -le 1200 ] ||
      fail "$name: the window is at $x,$y ${w}x$h, not on the display"
    quit "$name"
    grep -q '^position \(1[0-9]\{3\}\|[0-9]\{1,3\}\) [0-9]\{1,4\}$' "$config/kavaluna/window" ||
      fail "$name: kept $(head -1 "$config/kavaluna/window")"
    said_plainly "$name"
  fi
done <<END
large|size 16385 600\nposition 0 0\n|size 16385 600 is larger than any display
unplugged|size 800 600\nposition 2000 1500\n|position 2000 1500 is off every display
wrapped|size 800 600\nposition 40000 0\n|position 40000 0 is off every display
damaged|size 800\n|is damaged
END

# A FIFO no one writes: the window starts all the same, and ends at SIGTERM
# without writing into it.
mkdir -p "$work/fifo/kavaluna" && mkfifo "$work/fifo/kavaluna/window"
if start "$work/fifo"; then
  grep -qF "kavaluna/window: it is not a regular file" "$work/err" || fail "fifo: said '$(cat "$work/err")'"
  quit fifo
  grep -qF "kavaluna/window is not a regular file, not written" "$work/err" || fail "fifo: at the end '$(cat "$work/err")'"
  [ -p "$work/fifo/kavaluna/window" ] || fail "fifo: replaced"
fi

# A link to another file (a copy of /etc/passwd): read, never written through.
mkdir -p "$work/link/kavaluna"
printf 'root:x:0:0:root:/root:/bin/bash\n' >"$work/passwd"
ln -s "$work/passwd" "$work/link/kavaluna/window"
if start "$work/link"; then
  quit link
  [ "$(cat "$work/passwd")" = "root:x:0:0:root:/root:/bin/bash" ] || fail "link: the file it points at was written"
  [ -L "$work/link/kavaluna/window" ] || fail "link: the link was replaced"
  grep -qF "kavaluna/window is a symbolic link, not written" "$work/err" || fail "link: said '$(cat "$work/err")'"
fi

# The link to /dev/zero: no memory eaten, the window starts.
mkdir -p "$work/zero/kavaluna" && ln -s /dev/zero "$work/zero/kavaluna/window"
if start "$work/zero"; then
  grep -qF "kavaluna/window: it is not a regular file" "$work/err" || fail "zero: said '$(cat "$work/err")'"
  quit zero
fi

# F12 with a pictures folder whose name holds controls: stderr spells them out.
if start "$work/shot" XDG_PICTURES_DIR="$work/$evil"; then
  xdotool windowfocus --sync "$window_id" key F12
  wait_for 10 grep -q "screenshot saved as" "$work/err" || fail "F12: no screenshot ($(cat "$work/err"))"
  grep -qF 'c\x1b]0;PWNED\x07\x1b[2J/kavaluna/TOWERS-' "$work/err" || fail "F12: stderr '$(cat "$work/err")'"
  quit F12
  said_plainly F12
fi

[ $failures -eq 0 ] || exit 1
echo "hostile window: all checks passed"
