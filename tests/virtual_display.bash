# Helpers for the checks that play the window on a virtual X display (Xvfb).
# Sourced by the window checks; they keep their own cleanup, which stops
# $xvfb_pid.

# Tries `condition` (a command) every 0.1 s until it holds or `seconds` pass.
wait_for() {  # seconds condition...
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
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
  export XDG_CONFIG_HOME="$2/config" XDG_PICTURES_DIR="$2/pictures"
}
