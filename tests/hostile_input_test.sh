#!/usr/bin/env bash
# Input from strangers (a shared session file, a script's arguments, odd
# paths) and a hostile host (full disks, devices, FIFOs): every run ends soon
# with one clear line and the documented exit code, its messages carry no
# terminal controls, and no output is left half-written.
# Arguments: the bin directory, the source directory.
set -u
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
header=("kavaluna-session 1" "program TOWERS" "seed clock" "time 12:00:00" "locks none")
session() { printf '%s\n' "$@" >"$work/x.session"; }

# run CODE TEXT PROGRAM ARGS...: the exit code, within 10 s, and one line
# on stderr holding TEXT and no control character but the line's end.
run() {
  local code=$1 text=$2 program=$3; shift 3
  timeout 10 "$bin/$program" --frontend=headless "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ $got -ne 124 ] || { fail "$program $*: still running after 10 s"; return; }
  [ $got -eq "$code" ] || fail "$program $*: exit code $got, not $code ($(head -c 300 "$work/err"))"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$program $*: not one line: $(head -c 300 "$work/err")"
  grep -qF -- "$text" "$work/err" || fail "$program $*: said '$(head -c 300 "$work/err")', not '$text'"
  LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f\x80-\x9f]' <(tr -d '\n' <"$work/err" | LC_ALL=C sed 's/\xc2[\x80-\x9f]/C1/g; s/[\x80-\xff]//g') &&
    fail "$program $*: a control character reached stderr"
  LC_ALL=C grep -q $'\xc2[\x80-\x9f]' "$work/err" && fail "$program $*: a C1 control (UTF-8) reached stderr"
  [ "$(wc -c <"$work/err")" -le 400 ] || fail "$program $*: a line of $(wc -c <"$work/err") bytes"
}

# 1. Outside text in messages: controls escaped, long quotes cut.
printf 'kavaluna-session 1\nprogram TOWERS\n\e]52;c;UFdORUQ=\a\e]0;PWNED\a\n' >"$work/pwned.session"
run 2 '"\x1b]52;c;UFdORUQ=\x07\x1b]0;PWNED\x07" is not a header line' TOWERS --replay="$work/pwned.session"
{ printf '%s\n' "${header[@]}"; head -c 50000000 /dev/zero | tr '\0' 'A'; } >"$work/long.session"
run 2 "line 6: \"$(printf 'A%.0s' $(seq 80))…\" is not a header line" TOWERS --replay="$work/long.session"
session "${header[@]}" $'1 key {\e]0;X\a}'; run 2 'unknown key name {\x1b]0;X\x07}' TOWERS --replay="$work/x.session"
session "kavaluna-session 1" $'program \e]0;X\a' "seed clock" "time 12:00:00" "locks none"
run 2 '"\x1b]0;X\x07", which is none of the seven' TOWERS --replay="$work/x.session"
run 2 '"\x1b[2J" is not window' TOWERS --frontend=$'\e[2J'
run 2 'unknown option --\x9b2J' TOWERS $'--\x9b2J'
run 2 'unknown option --\u009b2J' TOWERS $'--\xc2\x9b2J'
run 2 'unknown key name {\x1b[2J}' TOWERS --keys=$'{\e[2J}'
run 2 $'cannot read \\x1b[2J: No such file' TOWERS --keys-file=$'\e[2J'
run 1 $'cannot read \\x1b]0;X\\x07: No such file' KAVALUNA --keys=0 --games-file=$'\e]0;X\a'
err=$("$bin/kavaluna" $'\e]0;X\a' 2>&1)
[ "$err" = 'kavaluna: there is no program \x1b]0;X\x07 (KAVALUNA VELMORI VOVEZU EIGHT ZUDOR SKORVATE TOWERS)' ] ||
  fail "a program name from argv: $err"

# 2. Only regular files, and only up to their size.
mkfifo "$work/fifo"
mkdir "$work/dir"
truncate -s 2M "$work/big.fil"
truncate -s 65M "$work/big.session"
for file in /dev/zero /dev/urandom "$work/fifo"; do
  run 1 "cannot read $file: it is not a regular file" KAVALUNA --keys=0 --games-file="$file"
  run 2 "--replay: cannot read $file: it is not a regular file" TOWERS --replay="$file"
  run 2 "--keys-file: cannot read $file: it is not a regular file" TOWERS --keys-file="$file"
  session "kavaluna-session 1" "program KAVALUNA" "seed clock" "time 12:00:00" "locks none" "games-file $file" "0 error"
  run 1 "cannot read $file: it is not a regular file" TOWERS --replay="$work/x.session"
done
run 1 "cannot read $work/big.fil: it is larger than 1 MB" KAVALUNA --keys=0 --games-file="$work/big.fil"
run 2 "cannot read $work/big.session: it is larger than 64 MB" TOWERS --replay="$work/big.session"
run 2 "cannot read $work/big.session: it is larger than 64 MB" TOWERS --keys-file="$work/big.session"
run 2 "--replay: cannot read $work/dir: it is a directory" TOWERS --replay="$work/dir"
run 2 "--keys-file: cannot read $work/dir: it is a directory" TOWERS --keys-file="$work/dir"
run 2 "--replay: cannot read $work/none: No such file or directory" TOWERS --replay="$work/none"

# 3. Numbers a session carries are bounded: no replay spins.
for look in 1e-300 0 0.0001 5; do
  session "kavaluna-session 1" "program EIGHT" "seed clock" "time 12:00:00" "locks caps" "look $look" "3 stop"
  run 2 "line 6: look is seconds from 0.001 to 0.1" EIGHT --replay="$work/x.session"
done
session "${header[@]}" "start 1e8"; run 2 "line 6: start is a console time" TOWERS --replay="$work/x.session"
session "${header[@]}" "10000001 stop"; run 2 "is beyond any session" TOWERS --replay="$work/x.session"
run 2 'is not a speed from 0.01 to 1000' TOWERS --replay="$work/pwned.session" --replay-speed=1e-300

# 4. Write failures: one line naming the file and the reason, exit 1.
run 1 "cannot write the recording /dev/full: No space left on device" TOWERS --keys=1{Enter} --record=/dev/full
run 1 "cannot write the sound log /dev/full: No space left on device" TOWERS --keys=0{Enter}1{Enter} --sound-log=/dev/full
run 1 "cannot write PNG file /dev/full: No space left on device" TOWERS --keys=1{Enter} --png=/dev/full
timeout 10 "$bin/TOWERS" --frontend=headless --keys=1{Enter} --dump-screen >/dev/full 2>"$work/err"
[ $? -eq 1 ] && grep -qF "cannot write the screen to standard output: No space left on device" "$work/err" ||
  fail "--dump-screen to a full disk: $(cat "$work/err")"
for option in --help --version; do
  timeout 10 "$bin/TOWERS" $option >/dev/full 2>"$work/err"
  [ $? -eq 1 ] && grep -qF "cannot write the ${option#--} to standard output: No space left on device" "$work/err" ||
    fail "$option to a full disk: $(cat "$work/err")"
done
# A disk that fills up (a file size limit of 1 kB): nothing half-written is left.
keys=$(printf '{wait 0.1}{Up}%.0s' $(seq 100))
while read -r output program script; do
  rm -f t.png t.session t.tsv
  (trap '' XFSZ; ulimit -f 1; exec "$bin/$program" --frontend=headless --keys="$script" --idle=1 \
    --games-file="$src/data/GAMES.FIL" "$output") 2>"$work/err"
  code=$?
  [ $code -eq 1 ] && grep -qF "File too large" "$work/err" || fail "$output past the size limit: exit $code, $(cat "$work/err")"
  [ -z "$(ls t.* 2>/dev/null)" ] || fail "$output past the size limit left $(ls -l t.*)"
done <<END
--png=t.png TOWERS 1{Enter}
--record=t.session KAVALUNA {wait 2}3$keys
--sound-log=t.tsv KAVALUNA {wait 60}9
END

# 5. Every recording the system writes replays.
run 0 "the recording stops at console time 10000000" TOWERS --keys='{wait 1e7}{wait 1e7}3{Enter}' --record=r.session
"$bin/TOWERS" --frontend=headless --replay=r.session || fail "the recording that stopped at the longest session does not replay"
grep -q '^10000000 stop$' r.session || fail "the recording does not stop at the longest session: $(tail -2 r.session)"
run 2 "a session cannot hold the label file's path \"$work/a\\x0ab\"" KAVALUNA --games-file="$work/a"$'\n'"b" --record=n.session
"$bin/KAVALUNA" --frontend=headless --games-file="$src/data/GAMES.FIL" --keys='{wait 1}3{wait 4}{Up}{wait 0.3}{Up}' \
  --idle=2 --record=p.session || fail "a recorded run of SKORVATE"
odd=$(grep -vE '^(#|[a-z-]+ |[0-9]+(\.[0-9]+)? )' p.session)
[ -z "$odd" ] || fail "times not in fixed notation: $odd"
"$bin/KAVALUNA" --frontend=headless --replay=p.session --record=p2.session || fail "the recording of SKORVATE does not replay"
cmp -s p.session p2.session || fail "the replay of SKORVATE recorded another session"

# 8. Loose ends a script trips on.
for option in --replay --record --png --sound-log --keys-file --games-file --seed --time --idle; do
  run 2 "$option is given an empty value" TOWERS "$option="
done
session "kavaluna-session 1" "program NOSUCH" "seed clock" "time 12:00:00" "locks none" "1 stop"
run 2 "names the program \"NOSUCH\", which is none of the seven" KAVALUNA --replay="$work/x.session"
for time in +1:+1:+1 ' 1: 1: 1' 1:02:03 12:00:0x; do run 2 'is not a time of day' TOWERS --time="$time"; done
cp "$src/data/GAMES.FIL" GAMES.FIL
cp GAMES.FIL labels.fil
echo "a letter" >letter.txt
run 2 "--record: labels.fil is the menu's label file" KAVALUNA --games-file=labels.fil --record=labels.fil
run 2 "--record: GAMES.FIL is the menu's label file" KAVALUNA --record=GAMES.FIL
run 2 "--record: letter.txt exists and is not a recorded session" TOWERS --record=letter.txt
run 2 "--record: r.session holds a recording already; --force replaces it" TOWERS --record=r.session
cmp -s GAMES.FIL "$src/data/GAMES.FIL" && cmp -s labels.fil GAMES.FIL && [ "$(cat letter.txt)" = "a letter" ] ||
  fail "a refused recording touched a file"
"$bin/TOWERS" --frontend=headless --keys=1{Enter} --record=r.session --force && grep -q '^program TOWERS$' r.session ||
  fail "--force does not replace a recording"
: >empty.session
"$bin/TOWERS" --frontend=headless --keys=1{Enter} --record=empty.session || fail "an empty file is not recorded onto"

# A long key script and a long session cost a few times their size, not a
# hundred: peak memory of a run against its size (GNU time's %M, in kB).
# Not under AddressSanitizer, whose own bookkeeping is most of the memory.
sanitized() { grep -qa __asan_init "$bin/kavaluna"; }
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
head -c 4000000 /dev/zero | tr '\0' '1' >keys.txt
{ printf '%s\n' "${header[@]}"; seq 1 300000 | sed 's/$/ typed 1/'; echo "300001 stop"; } >long.session
sanitized || {
  base=$(peak_kb "$bin/TOWERS" --frontend=headless --idle=0)
  script=$(peak_kb "$bin/TOWERS" --frontend=headless --idle=0 --keys-file=keys.txt)
  replay=$(peak_kb "$bin/TOWERS" --frontend=headless --replay=long.session)
  [ $((script - base)) -le $((3 * 4000)) ] || fail "a 4 MB key script took $((script - base)) kB more than no script"
  [ $((replay - base)) -le $((6 * $(wc -c <long.session) / 1000)) ] ||
    fail "a $(wc -c <long.session)-byte session took $((replay - base)) kB more than no replay"
}

[ $failures -eq 0 ] || exit 1
echo "hostile input: all checks passed"
