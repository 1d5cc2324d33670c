#!/usr/bin/env bash
# Runs libFuzzer targets for SECONDS each (default 60) in build-fuzz (clang, preset "fuzz"; apart
# from the default build): every *_fuzz program the build makes, or only the targets named after
# SECONDS. Prints each target's executions; exits non-zero when a target finds a crash, a leak, a
# sanitizer report or an input that takes longer than SORVANTA_FUZZ_TIMEOUT seconds (default 1);
# the input is kept in build-fuzz/findings/.
#
# Seeds: tests/fuzz/<target>/ when that folder exists, else the feed documents in tests/fuzz/feeds/.
# Each target's corpus grows in build-fuzz/corpus/<target>/ and is kept between runs.
# SORVANTA_FUZZ_JOBS: how many targets run at once (default 1; 2 uses both cores).
#   tools/fuzz.sh 900                  every target, 15 minutes each
#   SORVANTA_FUZZ_JOBS=2 tools/fuzz.sh 30
#   tools/fuzz.sh 600 gif_fuzz jpeg_fuzz
set -euo pipefail
seconds=${1:-60}
shift || true
cd "$(dirname "$0")/.."
jobs=${SORVANTA_FUZZ_JOBS:-1}
timeout=${SORVANTA_FUZZ_TIMEOUT:-1}
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j2 --target fuzz_targets >/dev/null
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(find build-fuzz/fuzz -maxdepth 1 -type f -name '*_fuzz' -executable -printf '%f\n' | sort)
fi
[ ${#targets[@]} -gt 0 ] || { echo "fuzz.sh: no fuzz targets in build-fuzz/fuzz" >&2; exit 1; }
mkdir -p build-fuzz/findings

run_one() {
  local target=$1 corpus=build-fuzz/corpus/$1 log=build-fuzz/$1.log seeds=tests/fuzz/$1
  [ -d "$seeds" ] || seeds=tests/fuzz/feeds
  mkdir -p "$corpus"
  cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  if ./build-fuzz/fuzz/"$target" -max_total_time="$seconds" -max_len=65536 -timeout="$timeout" \
       -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/"$target"- \
       "$corpus" >"$log" 2>&1; then
    echo "$target: $(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$log" | tail -1 || echo 'done')"
  else
    echo "$target: FAILED, see $log"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5 | sed 's/^/  /'
    return 1
  fi
}

status=0
running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
