#!/usr/bin/env bash
# Runs every feed parser's libFuzzer target for SECONDS each (default 60) in build-fuzz (clang,
# preset "fuzz"; apart from the default build). Prints each target's executions; exits non-zero
# when a target finds a crash (its input is kept in build-fuzz/findings/).
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j2 --target markup_fuzz weather_fuzz news_fuzz directory_fuzz >/dev/null
mkdir -p build-fuzz/findings
status=0
for target in markup_fuzz weather_fuzz news_fuzz directory_fuzz; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  cp -n fuzz/seeds/* "$corpus"/ 2>/dev/null || true
  log=build-fuzz/$target.log
  if ./build-fuzz/fuzz/$target -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix=build-fuzz/findings/$target- "$corpus" >"$log" 2>&1; then
    echo "$target: $(grep -Eo 'Done [0-9]+ runs' "$log" | tail -1)"
  else
    echo "$target: FAILED, see $log"; status=1
  fi
done
exit $status
