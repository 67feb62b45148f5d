#!/usr/bin/env bash
# --record and --replay from the command line: a scripted session recorded
# without --seed replays to the same screen and sound; bad files and bad
# option mixes are one line and exit 2; a replay that no longer matches says
# where (line and console time) and exits 3.
# Arguments: the bin directory, the source directory.
set -u
bin=$1
src=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
games="--games-file=$src/data/GAMES.FIL"

# SKORVATE seeds from the clock: its stars come out the same in the replay.
"$bin/KAVALUNA" --frontend=headless "$games" --keys='{wait 1}3{wait 4}{Up}{wait 0.3}{Up}' --idle=2 \
  --record="$work/s.session" --dump-screen --png="$work/rec.png" --sound-log="$work/rec.sound" >"$work/rec.screen" ||
  fail "the recorded run's exit code"
grep -q '^seed clock$' "$work/s.session" || fail "the recording does not say the clock seeds"
grep -q '^[0-9.]* typed {Up}$' "$work/s.session" || fail "the recording lacks the scripted {Up}"
"$bin/KAVALUNA" --frontend=headless --replay="$work/s.session" --dump-screen --png="$work/rep.png" \
  --sound-log="$work/rep.sound" >"$work/rep.screen" || fail "the replay's exit code"
cmp -s "$work/rec.png" "$work/rep.png" || fail "the replay's picture differs"
cmp -s "$work/rec.sound" "$work/rep.sound" || fail "the replay's sound differs"
# A replay that records writes its recording again, byte for byte; an
# existing recording is replaced only with --force, the one it replays too.
"$bin/KAVALUNA" --frontend=headless --replay="$work/s.session" --record="$work/again.session" \
  --sound-log="$work/again.sound" || fail "the recording replay's exit code"
cmp -s "$work/s.session" "$work/again.session" || fail "the replay recorded another session"
cmp -s "$work/rec.sound" "$work/again.sound" || fail "the recording replay's sound differs"
cp "$work/s.session" "$work/self.session"
"$bin/KAVALUNA" --frontend=headless --replay="$work/self.session" --record="$work/self.session" --force ||
  fail "a replay recording over its own file"
cmp -s "$work/s.session" "$work/self.session" || fail "a replay over its own file wrote another session"
# A key typed at a sum of looks (2.014999999999979 s) is written as that
# number and replayed at that look: ZUDOR's tones stay where they were.
"$bin/KAVALUNA" --frontend=headless "$games" --caps --keys='71j{wait 1}4{Enter}{wait 2}{Right}{Enter}{wait 2}{Left}{Enter}' \
  --record="$work/zudor.session" --sound-log="$work/zudor-a.tsv" || fail "the ZUDOR recording's exit code"
grep -q '^2.014999999999979 typed 4$' "$work/zudor.session" || fail "the key at 2.014999999999979 s is written otherwise"
"$bin/KAVALUNA" --frontend=headless --replay="$work/zudor.session" --sound-log="$work/zudor-b.tsv" ||
  fail "the ZUDOR replay's exit code"
cmp -s "$work/zudor-a.tsv" "$work/zudor-b.tsv" || fail "the ZUDOR replay's tones moved"
# Any executable replays any recording: the recording names the program.
"$bin/TOWERS" --frontend=headless --replay="$work/s.session" --png="$work/any.png" || fail "TOWERS replaying the menu"
cmp -s "$work/rec.png" "$work/any.png" || fail "the replay through TOWERS differs"

check() {  # expected-code expected-text args...
  local code=$1 text=$2; shift 2
  local err
  err=$("$bin/KAVALUNA" --frontend=headless "$@" 2>&1 >/dev/null)
  local got=$?
  [ $got -eq "$code" ] || fail "$* gave exit code $got, not $code ($err)"
  [ "$(wc -l <<<"$err")" -eq 1 ] || fail "$* said more than one line: $err"
  grep -qF -- "$text" <<<"$err" || fail "$* said '$err', not '$text'"
}
session() { printf '%s\n' "$@" >"$work/edited.session"; }
header=("kavaluna-session 1" "program KAVALUNA" "seed clock" "time 12:00:00" "locks none")

# Bad files and options: one line, exit 2, before anything runs.
check 2 "cannot read $work/none" --replay="$work/none"
session "kavaluna-session 7"; check 2 "line 1: a session of another version" --replay="$work/edited.session"
session "hello"; check 2 "line 1: not a recorded session" --replay="$work/edited.session"
session "${header[@]}" "1.5 key {Foo}"; check 2 "line 6: key script: unknown key name {Foo}" --replay="$work/edited.session"
session "${header[@]}" "2 key a" "1 key b"; check 2 "line 7: console time 1 goes back" --replay="$work/edited.session"
session "${header[@]}" "2 key ab"; check 2 "line 6: \"ab\" is not one key" --replay="$work/edited.session"
session "${header[@]}" "2 end" "3 key a"; check 2 "line 7: a line after the end" --replay="$work/edited.session"
session "kavaluna-session 1" "program KAVALUNA"; check 2 "lacks program, seed, time or locks" --replay="$work/edited.session"
check 2 "--seed cannot go with --replay" --replay="$work/s.session" --seed=1
check 2 "holds a recording already; --force replaces it" --replay="$work/s.session" --record="$work/s.session"
check 2 "--replay-speed needs --replay" --replay-speed=2
check 2 "--replay-speed: \"0\" is not a speed" --replay="$work/s.session" --replay-speed=0
check 2 "cannot write the recording" --record="$work/no/such/dir/x.session"

# Replays that no longer match: where, and exit 3.
head -n -1 "$work/s.session" >"$work/cut.session"
check 3 "the recording ends here, cut short" --replay="$work/cut.session"
sed 's/ stop$/ end/' "$work/s.session" >"$work/end.session"
check 3 "the recording has the program end here, but it goes on" --replay="$work/end.session"
# A key that is never typed: ZUDOR waits for Caps Lock and reads no key, so
# the x stays in the buffer and the y after it never comes.
session "${header[@]}" "1 typed 7" "3 typed x" "4 typed y" "6 stop"
check 3 "line 8, console time 6: the run is over before this key was typed" --replay="$work/edited.session" "$games"
# The program ends (menu 9) where the recording goes on.
session "${header[@]}" "look 0.005" "1 key 9" "30 stop"
check 3 "the program ended here; the recording goes on to 30" --replay="$work/edited.session" "$games"
# Keys that arrive while the launch guard waits for room in the music queue
# (it reads no key then): the 16th finds the buffer full.
keys=(); for i in $(seq 11 26); do keys+=("0.0$i key x"); done
session "kavaluna-session 1" "program VOVEZU" "seed clock" "time 12:00:00" "locks none" "${keys[@]}" "9 stop"
check 3 "line 21, console time 0.026: the key x finds the keyboard buffer full" --replay="$work/edited.session"

[ $failures -eq 0 ] || exit 1
echo "record and replay command line: all checks passed"
