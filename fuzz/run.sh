#!/usr/bin/env bash
# Runs the fuzz targets of a build for a while over their corpora.
#
#   fuzz/run.sh BUILD_DIR SECONDS NAME   one target, in the foreground (CTest)
#   fuzz/run.sh BUILD_DIR SECONDS        every target, FUZZ_JOBS at a time, each
#                                        logged to BUILD_DIR/fuzz/logs/NAME.log
#
# The seeds in fuzz/corpus/NAME are only read; what the fuzzer learns goes to
# BUILD_DIR/fuzz/corpus/NAME and is kept for the next run. A crash, a leak, a
# sanitizer report, an input slower than 10 s or a broken check fails the run,
# and the input is saved under BUILD_DIR/fuzz/artifacts.
set -u
build=$(cd "$1" && pwd)
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)

run_one() {  # name
  local name=$1
  local work=$build/fuzz/corpus/$name
  mkdir -p "$work" "$build/fuzz/artifacts"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz/artifacts/$name-" "$work" "$here/corpus/$name"
}

if [ $# -ge 3 ]; then
  run_one "$3"
  exit $?
fi

names=()
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] && names+=("${target##*/fuzz_}")
done
[ ${#names[@]} -gt 0 ] || { echo "no fuzz targets in $build/fuzz"; exit 1; }
mkdir -p "$build/fuzz/logs"
jobs=${FUZZ_JOBS:-2}
echo "Fuzzing ${names[*]} for $seconds s each, $jobs at a time; logs in $build/fuzz/logs"
pids=()
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run_one "$name" >"$build/fuzz/logs/$name.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  log=$build/fuzz/logs/$name.log
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    corpus=$(find "$build/fuzz/corpus/$name" -type f | wc -l)
    echo "$name: ${runs:-?} executions, $corpus inputs in the corpus"
  else
    echo "$name: FAILED; the end of $log:"
    tail -40 "$log"
    failed=1
  fi
done
exit $failed
