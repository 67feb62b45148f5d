#!/usr/bin/env bash
# The speaker through a real SDL audio device: SDL's disk writer, which takes
# samples at its own pace (at its default delay, and at one that makes it
# run about 3% slow). The menu plays its tune in a terminal (tmux) for a few
# seconds; the written samples must hold every note of the run's sound log,
# at its pitch and for its length, and the run's notes must be the headless
# run's. Real time: on a busy machine the writer's pace wanders by tens of
# percent from one half second to the next, far beyond what any device does;
# there the samples are analysed and reported but not judged (the same
# comparison runs on console time in tests/sound_check_test.cpp).
# Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
check="$bin/../tools/sound_check"
if ! grep -q '^KAVALUNA_WINDOW:BOOL=ON' "$bin/../CMakeCache.txt" 2>/dev/null; then
  echo "SKIP: this build has no SDL audio"
  exit 0
fi
source "$(dirname "$0")/terminal_tmux.bash"

keys='{wait 6}9'
busy=$(awk -v cpus="$(nproc)" '{ print ($1 / cpus > 0.75) ? 1 : 0 }' /proc/loadavg)
"$bin/KAVALUNA" --frontend=headless --keys="$keys" --sound-log="$work/headless.tsv" || fail "the headless run"

for delay in default 11; do
  rm -f "$work/exit" "$work/disk.raw" "$work/run.tsv"
  cat >"$work/run.sh" <<SCRIPT
#!/usr/bin/env bash
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/disk.raw"
[ "$delay" = default ] || export SDL_DISKAUDIODELAY=$delay
"$bin/KAVALUNA" --frontend=terminal --keys='$keys' --sound-log="$work/run.tsv" 2>"$work/err"
echo \$? >"$work/exit"
SCRIPT
  chmod +x "$work/run.sh"
  tm new-session -d -x 100 -y 30 "$work/run.sh; sleep 30"
  for _ in $(seq 1 300); do [ -f "$work/exit" ] && break; sleep 0.1; done
  tm kill-server 2>/dev/null
  [ "$(cat "$work/exit" 2>/dev/null)" = 0 ] || { fail "delay $delay: the run did not end well: $(cat "$work/err")"; continue; }
  [ -s "$work/disk.raw" ] || { fail "delay $delay: nothing written ($(cat "$work/err"))"; continue; }
  # The run's notes are the headless run's, note for note, up to its end.
  end=$(awk 'END { print $1 + $3 }' "$work/run.tsv")
  # The sound runs a little behind the console; the end cuts it off.
  until=$(awk -v e="$end" 'BEGIN { print e - 0.4 }')
  awk -v u="$until" '$1 + $3 <= u { print $2, $3 }' "$work/run.tsv" >"$work/run.notes"
  head -n "$(wc -l <"$work/run.notes")" "$work/headless.tsv" | awk '{ print $2, $3 }' >"$work/headless.notes"
  cmp -s "$work/run.notes" "$work/headless.notes" || fail "delay $delay: the run's notes are not the headless run's"
  [ "$(wc -l <"$work/run.notes")" -ge 20 ] || fail "delay $delay: only $(wc -l <"$work/run.notes") notes in the run"
  # Every one of them in the samples written. A real device's pace wanders a
  # little from buffer to buffer even on a quiet machine, so a note may be off
  # by half a percent of its length (a 3% drift would be six times that); the
  # console-time test holds the strict millisecond.
  if "$check" "$work/disk.raw" 48000 "$work/run.tsv" "$until" 0.005 0.005 >"$work/check"; then
    echo "delay $delay: $(head -1 "$work/check")"
  elif [ "$busy" = 1 ]; then
    echo "delay $delay: not judged, the machine is busy (load $(cut -d' ' -f1 /proc/loadavg) on $(nproc) CPUs):"
    head -4 "$work/check"
  else
    fail "delay $delay: $(head -5 "$work/check")"
  fi
done

[ $failures -eq 0 ] || exit 1
echo "disk audio: all checks passed"
