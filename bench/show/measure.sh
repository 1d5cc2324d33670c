#!/usr/bin/env bash
# Runs the show under a private Xvfb for a while and reports what it costs: CPU seconds per
# second, frames shown per second, time from start to the first frame and to the first frame of
# the hearth, the intervals between frames on the screen, CPU per frame, peak resident memory.
# Without a screen size it measures the three that matter (1024x768, 1920x1080, 3840x2160) in
# turn and ends with a table of them, so the cost of a bigger screen is seen beside the small one.
# Usage: bench/show/measure.sh [seconds] [path to sorvanta] [WxH of the screen|all] [gadgets: all|none]
set -euo pipefail
seconds="${1:-20}"
exe="${2:-$(dirname "$0")/../../build/sorvanta}"
size="${3:-all}"
gadgets="${4:-all}"
if [ "$size" = all ]; then
  table=$(mktemp)
  trap 'rm -f "$table"' EXIT
  for each in 1024x768 1920x1080 3840x2160; do
    "$0" "$seconds" "$exe" "$each" "$gadgets" | tee -a "$table"
    echo
  done
  awk '
    /^screen /              { size = $2; sub(/,$/, "", size); sizes[++n] = size }
    /^first hearth after /  { hearth[size] = $4 }
    /^frame intervals /     { p99[size] = $8 }
    /^CPU per frame /       { cpf[size] = $4 }
    /^peak resident memory/ { mem[size] = $4 }
    END {
      printf "%-10s %12s %12s %12s %10s %14s\n", "screen", "CPU ms/frame", "x 1024x768", "hearth ms", "p99 ms", "peak MB"
      base = cpf["1024x768"]
      for (i = 1; i <= n; i++) {
        s = sizes[i]
        printf "%-10s %12s %12s %12s %10s %14s\n", s, cpf[s], (base > 0 && cpf[s] + 0 > 0) ? sprintf("%.2f", cpf[s] / base) : "?", hearth[s], p99[s], mem[s]
      }
    }' "$table"
  exit 0
fi
. "$(dirname "$0")/settings.sh"
[ -x "$exe" ] || { echo "no program at $exe (build first: tools/build.sh)" >&2; exit 1; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/displayfd")"

export XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" SORVANTA_STATS=1
write_settings "$XDG_CONFIG_HOME" "$gadgets"
start=$(date +%s.%N)
"$exe" /s 2>"$work/stderr" &
pid=$!
# The set-up's decoding is counted in the whole run; the steady cost is measured after it.
settle=5
[ "$seconds" -gt $((settle * 2)) ] || settle=$((seconds / 2))
sleep "$settle"
ticks_settled=$(awk '{print $14 + $15}' "/proc/$pid/stat")
settled=$(date +%s.%N)
sleep $((seconds - settle))
ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
end=$(date +%s.%N)
xdotool key Escape
wait "$pid" || true

hz=$(getconf CLK_TCK)
stats=$(grep -o 'frames=.*' "$work/stderr" | tail -n1 || true)
field() { sed -n "s/^\(.* \)\{0,1\}$1=\([0-9.-]*\).*/\2/p" <<<"$stats"; }
frames=$(field frames)
first=$(field first_frame_ms)
hearth=$(field first_hearth_ms)
median=$(field interval_median_ms)
p99=$(field interval_p99_ms)
cpf=$(field cpu_per_frame_ms)
echo "screen $size, gadgets $gadgets, load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v t="$ticks" -v t0="$ticks_settled" -v hz="$hz" -v s="$start" -v m="$settled" -v e="$end" \
    -v f="${frames:-0}" -v first="${first:-?}" -v hearth="${hearth:-?}" -v hwm="$hwm" \
    -v median="${median:-?}" -v p99="${p99:-?}" -v cpf="${cpf:-?}" 'BEGIN {
  wall = e - s
  printf "wall time            %.1f s\n", wall
  printf "CPU per second       %.3f s/s (%.1f %% of one core), set-up included\n", t / hz / wall, 100 * t / hz / wall
  printf "CPU once running     %.3f s/s (%.1f %% of one core)\n", (t - t0) / hz / (e - m), 100 * (t - t0) / hz / (e - m)
  printf "frames shown         %.1f per second\n", f / wall
  printf "first frame after    %s ms (black, as the display opens)\n", first
  printf "first hearth after   %s ms (the first frame the frame cycle drew, on the screen)\n", hearth
  printf "frame intervals      median %s ms, 99th percentile %s ms\n", median, p99
  printf "CPU per frame        %s ms (the program, since the first hearth frame)\n", cpf
  printf "peak resident memory %.1f MB\n", hwm / 1024
}'
