#!/usr/bin/env bash
# A pad alone plays a game to its end in the window on a virtual X display:
# SDL's virtual pad (KAVALUNA_PAD_KEYS) types the keys of golden sessions
# (tests/replays/), each key by its buttons: EIGHT won to its question for
# another game, then N back to the menu, and TOWERS solved, then 1 and Enter
# to its end, where the window says the run ended. At each game's end the
# window shows the headless run's screen of the same keys. The sessions'
# waits are cut short: a key is typed only once the program looks for one
# and finds none, so each turn still comes in its turn.
# KAVALUNA_PAD_GAMES="zudor vovezu" plays ZUDOR's match and VOVEZU's game
# likewise (minutes each, so not by default).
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
for tool in xdotool xprop convert compare import; do
  command -v $tool >/dev/null || { echo "FAIL: $tool is missing (make test installs xdotool and imagemagick)"; exit 1; }
done

# A session's typed keys as a key script, a wait of a second or more cut to
# a second (the time a screen takes to come), a shorter one to at most a
# tenth; `drop` last keys left out.
keys_of() {  # session drop
  awk -v drop="$2" '
    $2 == "typed" { n++; t[n] = $1; k = $0; sub(/^[^ ]* typed /, "", k); key[n] = k }
    END {
      for (i = 1; i <= n - drop; i++) {
        w = t[i] - (i > 1 ? t[i - 1] : 0); w = w >= 1 ? 1 : w > 0.1 ? 0.1 : w
        if (w > 0.0005) printf "{wait %.3f}", w
        printf "%s", key[i]
      }
    }' "$1"
}
# The options the session was recorded with; a seed from the clock is 1, as
# the window's clock is never the headless one's to the tick.
options_of() {  # session
  awk '$1 == "seed" { print "--seed=" ($2 == "clock" ? 1 : $2) } $1 == "time" { print "--time=" $2 }' "$1"
}

title_of() { xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^"]*"\(.*\)"$/\1/p'; }

# The window's picture, brought back to the renderer's size, against a PNG.
shows() {  # window png
  local shot="$work/shot_$1.png"
  import -window "$1" "$shot" 2>/dev/null || return 1
  local size rect rmse
  size=$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p')
  rect=$("$bin/../tools/window_layout" "$size" 720x400)
  convert "$shot" -crop "$rect" +repage -resize '720x400!' "$shot.small.png" 2>/dev/null || return 1
  rmse=$(compare -metric RMSE "$shot.small.png" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  awk -v e="$rmse" 'BEGIN { exit !(e < 0.08) }'
}

# Plays `session` (less its last `drop` keys) on the pad in the window of
# `program`, checks the window reaches the headless run's last screen, then
# types `after` and waits for the title to match `title_after`.
play() {  # name program session drop after title_after
  local name=$1 program=$2 session="$src/tests/replays/$3.session" drop=$4 after=$5 title_after=$6
  local keys options
  keys=$(keys_of "$session" "$drop")
  mapfile -t options < <(options_of "$session")
  options+=(--games-file="$src/data/GAMES.FIL")
  "$bin/$program" --frontend=headless --keys="$keys" --idle=3 --png="$work/$name.png" "${options[@]}" >/dev/null ||
    { echo "FAIL: $name: the headless run failed"; return 1; }
  (cd "$work" && KAVALUNA_PAD_KEYS="$keys{wait 4}$after" exec "$bin/$program" --frontend=window \
    --record="$work/$name.session" "${options[@]}" 2>"$work/$name.err") &
  local pid=$!
  program_pid=$pid
  local id="" deadline=$((SECONDS + 200))
  while [ -z "$id" ] && [ $SECONDS -lt $deadline ] && kill -0 $pid 2>/dev/null; do
    id=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1)
    sleep 0.2
  done
  [ -n "$id" ] || { echo "FAIL: $name: no window ($(cat "$work/$name.err"))"; return 1; }
  local seen="" titles=""
  while [ $SECONDS -lt $deadline ] && kill -0 $pid 2>/dev/null; do
    titles+="$(title_of "$id")"$'\n'
    if [ -z "$seen" ] && shows "$id" "$work/$name.png"; then seen=yes; fi
    [ -n "$seen" ] && grep -q -- "$title_after" <<<"$titles" && break
    sleep 0.5
  done
  [ -n "$seen" ] || {
    echo "FAIL: $name: the window never showed the headless run's last screen; its last keys:"
    grep -v '^[a-z#]' "$work/$name.session" | tail -5
    return 1
  }
  grep -q -- "$title_after" <<<"$titles" ||
    { echo "FAIL: $name: after the game the title never said $title_after: $(sort -u <<<"$titles" | head -5)"; return 1; }
  grep -q '^pad: KAVALUNA virtual pad' "$work/$name.err" || { echo "FAIL: $name: no virtual pad"; return 1; }
  kill -TERM $pid
  wait $pid || { echo "FAIL: $name: exit code $? at the end"; return 1; }
  program_pid=""
  echo "ok: $name"
}

menu='^KAVALUNA (handkontroll: A Enter, B Esc, Back tangenter)$'
ended='slut, tryck på en tangent för att stänga'
# KAVALUNA_PAD_GAMES chooses some; ZUDOR's and VOVEZU's take minutes.
games="${KAVALUNA_PAD_GAMES:-eight towers}"
for game in $games; do
  case $game in
    eight) play eight KAVALUNA eight_win 0 N "$menu" ;;
    zudor) play zudor KAVALUNA zudor_two_players 1 N "$menu" ;;
    vovezu) play vovezu KAVALUNA vovezu_computer_wins 0 n "$ended" ;;
    towers) play towers TOWERS towers_7 0 '1{Enter}' "$ended" ;;
  esac || failures=$((failures + 1))
done
[ $failures -eq 0 ] || exit 1
echo "ok: the pad alone played $games to their ends in the window"
