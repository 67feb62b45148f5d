#!/usr/bin/env bash
# Bytes written to the terminal, and CPU, for the graphics screens in each
# terminal graphics mode: ZUDOR's title and one move, VOVEZU's board and one
# move, one second of SKORVATE's flight, and the CPU while VOVEZU waits for a
# move. The programs run in tmux (which shows the text; the picture bytes are
# counted from what the program writes, whether tmux shows them or not; in
# the picture modes text that tmux would have seen covered by a picture can
# stay behind, so some waits there end by their time limit).
# With PICTURES=DIR, a PNG of VOVEZU's board after the move in each mode,
# made from the captured output, is left in DIR.
# Usage: bench/terminal_graphics_measure.sh BIN_DIR [MODE...]
#   MODE: blocks sextants sixel iterm kitty (all of them unless told)
set -u
bin=$(cd "${1:-build/bin}" && pwd)
shift
modes=("$@")
[ ${#modes[@]} -eq 0 ] && modes=(blocks sextants sixel iterm kitty)
work=$(mktemp -d)
socket="kavaluna-graphics-measure-$$"
tm() { tmux -L "$socket" "$@"; }
pid=""
# `script` can outlive its tmux pane: the program is ended by its id.
stop() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; pid=""; tm kill-server 2>/dev/null; }
trap 'stop; rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
screen() { tm capture-pane -p 2>/dev/null; }
wait_for() {  # text seconds
  local i
  for i in $(seq 1 $(($2 * 10))); do screen | grep -qF -- "$1" && return 0; sleep 0.1; done
  echo "  (waited in vain for \"$1\")" >&2
  return 1
}
wait_gone() {  # text seconds
  local i
  for i in $(seq 1 $(($2 * 10))); do screen | grep -qF -- "$1" || return 0; sleep 0.1; done
  return 1
}
size() { stat -c %s "$log"; }
program_pid() {  # the KAVALUNA started under a process
  local child
  for child in $(ps -o pid= --ppid "$1"); do
    if [ "$(ps -o comm= -p "$child")" = KAVALUNA ]; then echo "$child"; return; fi
    program_pid "$child"
  done
}

start() {  # mode log
  log=$2
  stop
  cat >"$work/run.sh" <<SCRIPT
#!/usr/bin/env bash
cd "$bin" && exec env -u TMUX TERM=xterm-256color KAVALUNA_TERMINAL_GRAPHICS=$1 COLORTERM=truecolor \
  script -q -f -c "./KAVALUNA --frontend=terminal --seed=1" "$log"
SCRIPT
  chmod +x "$work/run.sh"
  tm new-session -d -x 100 -y 30 "$work/run.sh"
  wait_for "Ditt val" 10
  pid=$(program_pid "$(tm list-panes -F '#{pane_pid}')")
}

for mode in "${modes[@]}"; do
  # ZUDOR: its title with the opponent question, then the player's piece in
  # the middle column
  # and the computer's answer. A capital letter tells it Caps Lock is on.
  start "$mode" "$work/zudor-$mode.log"
  a=$(size); tm send-keys 7
  wait_for "C A P S" 10; tm send-keys A
  wait_for "a n t a g o n i s t" 30; sleep 0.5
  b=$(size); tm send-keys 1
  wait_for "m a t c h e n" 10; tm send-keys J
  wait_for "t u r" 10; sleep 0.5
  c=$(size); tm send-keys Enter
  wait_gone "t u r" 5; wait_for "t u r" 20; sleep 0.5
  d=$(size)
  zudor_title=$((b - a)); zudor_move=$((d - c))

  # VOVEZU: its board after Enter, the CPU while it waits for a move, then
  # the move 111 and the computer's answer.
  start "$mode" "$work/vovezu-$mode.log"
  tm send-keys 1
  wait_for "Vad heter Du" 120; tm send-keys Anna Enter
  wait_for "Tryck [ENTER]" 10
  a=$(size); tm send-keys Enter
  wait_for "D i t t" 20; sleep 1
  b=$(size)
  before=$(cpu_ticks "$pid"); sleep 10; after=$(cpu_ticks "$pid")
  c=$(size); tm send-keys 111
  wait_for "h m m" 20; wait_for "D i t t" 60; sleep 0.5
  d=$(size)
  vovezu_board=$((b - a)); vovezu_move=$((d - c)); vovezu_cpu=$(( (after - before) * 1000 / ticks ))
  if [ -n "${PICTURES:-}" ]; then
    mkdir -p "$PICTURES"
    case $mode in
      blocks|sextants)
        tm capture-pane -e -p >"$work/pane-$mode"
        "$bin/term_picture" "$work/pane-$mode" "$PICTURES/vovezu_$mode.png" 100 30 --lines >/dev/null ;;
      sixel)  # at the cell size the program drew for: its first picture is the whole screen
        raster=$(grep -ao '"1;1;[0-9]*;[0-9]*' "$log" | head -1)
        width=${raster#\"1;1;}; height=${width#*;}; width=${width%;*}
        "$bin/term_picture" "$log" "$PICTURES/vovezu_$mode.png" 100 30 $((width / 80)) $((height / 25)) >/dev/null ;;
      *)  # the terminal scales these pictures to the cells they cover
        "$bin/term_picture" "$log" "$PICTURES/vovezu_$mode.png" 100 30 10 20 >/dev/null ;;
    esac
  fi

  # SKORVATE: the flight starts at once; one second of it.
  start "$mode" "$work/skorvate-$mode.log"
  tm send-keys 3
  sleep 1.5; a=$(size); sleep 1; b=$(size)
  skorvate_second=$((b - a))

  printf '%-9s ZUDOR title %8d B, move %7d B | VOVEZU board %8d B, move %7d B | SKORVATE 1 s %8d B | VOVEZU waiting: %d ms CPU in 10 s\n' \
    "$mode" "$zudor_title" "$zudor_move" "$vovezu_board" "$vovezu_move" "$skorvate_second" "$vovezu_cpu"
done
