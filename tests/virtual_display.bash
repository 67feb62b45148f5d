# Helpers for the checks that play the window on a virtual X display (Xvfb),
# sourced by them (and by bench/window_latency.sh). Set $work to the check's
# work directory first; `trap stop_virtual_display EXIT` then stops what the
# check started ($program_pid, $wm_pid, the display) and removes $work.

xvfb_pid=""
program_pid=""
wm_pid=""
stop_virtual_display() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

# Tries `condition` (a command) every 0.1 s until it holds or `seconds` pass.
wait_for() {  # seconds condition...
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# Skips the check (exit 0) when the build in BIN_DIR/.. has no window.
skip_without_window() {  # bin-directory
  if [ ! -e "$1/../CMakeCache.txt" ] || ! grep -q '^KAVALUNA_WINDOW:BOOL=ON' "$1/../CMakeCache.txt"; then
    echo "SKIP: this build has no window front end"; exit 0
  fi
}

# Starts Xvfb with a screen of WIDTHxHEIGHT and points DISPLAY at it, its
# process in $xvfb_pid; a display that cannot start at all skips the check
# (exit 0). -noreset keeps the keyboard's lock state when the last client goes.
start_virtual_display() {  # WIDTHxHEIGHT work-directory
  if ! command -v Xvfb >/dev/null; then echo "SKIP: Xvfb is not installed (make test installs it)"; exit 0; fi
  Xvfb -displayfd 3 -noreset -screen 0 "$1x24" -nolisten tcp 3>"$2/display" 2>"$2/xvfb.log" &
  xvfb_pid=$!
  if ! wait_for 10 grep -q '[0-9]' "$2/display"; then
    echo "SKIP: Xvfb did not start: $(tail -1 "$2/xvfb.log")"
    exit 0
  fi
  export DISPLAY=":$(head -1 "$2/display")"
  unset WAYLAND_DISPLAY
  # The window keeps its settings and puts its screenshots in the work
  # directory, never in the home of whoever runs the check.
  export XDG_CONFIG_HOME="$2/config" XDG_PICTURES_DIR="$2/pictures" XDG_STATE_HOME="$2/state"
}

# Waits up to `seconds` for $program_pid to show a window of class `class`
# (the name the program was started by): sets window_id, empty when the
# program ended first or no window came.
wait_for_window() {  # class seconds
  window_id=""
  local class=$1
  shown_or_ended() {
    window_id=$(xdotool search --onlyvisible --class "^$class\$" 2>/dev/null | head -1)
    [ -n "$window_id" ] || ! kill -0 "$program_pid" 2>/dev/null
  }
  wait_for "$2" shown_or_ended
}
