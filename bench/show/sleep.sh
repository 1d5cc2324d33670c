#!/usr/bin/env bash
# What the show costs while nothing of it can be seen, beside what it costs while seen: the show runs
# under a private Xvfb and its CPU time is read over SECONDS while seen, while the X server's own
# screen saver has blanked the screen (xset s activate), and while its window is unmapped (xdotool
# windowunmap); after each, how long until frames came again is shown by the frame count.
# Usage: bench/show/sleep.sh [seconds] [path to sorvanta]
set -euo pipefail
seconds="${1:-20}"
exe="${2:-$(dirname "$0")/../../build/sorvanta}"
. "$(dirname "$0")/settings.sh"
[ -x "$exe" ] || { echo "no program at $exe (build first: tools/build.sh)" >&2; exit 1; }
for tool in Xvfb xdotool xset; do
  command -v "$tool" >/dev/null || { echo "needs $tool (tools/deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'kill "$pid" "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/displayfd")"
export XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
write_settings "$XDG_CONFIG_HOME" all
"$exe" /s 2>"$work/stderr" &
pid=$!
sleep 5  # the set-up's decoding is not the steady cost

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# CPU seconds per second of the show over $seconds.
measure() {
  local t0 t1 s0 s1
  t0=$(ticks); s0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(ticks); s1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$hz" 'BEGIN { printf "%.4f", (b - a) / hz / (e - s) }'
}

seen=$(measure)
xset s activate
sleep 1
blanked=$(measure)
xset s reset
sleep 1
window=$(xdotool search --name '^Sorvanta$' | head -n1)
seen_again=$(measure)
xdotool windowunmap "$window"
sleep 1
unmapped=$(measure)
xdotool windowmap "$window"
sleep 1
kill -TERM "$pid"  # ends like the close box
wait "$pid" || true
pid=

echo "screen 1024x768, gadgets all, $seconds s each, load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v seen="$seen" -v blanked="$blanked" -v again="$seen_again" -v unmapped="$unmapped" 'BEGIN {
  printf "seen                 %.4f s/s (%.2f %% of one core)\n", seen, 100 * seen
  printf "blanked (xset s)     %.4f s/s (%.2f %% of one core), %.3f of seen\n", blanked, 100 * blanked, blanked / seen
  printf "seen again           %.4f s/s (%.2f %% of one core)\n", again, 100 * again
  printf "window unmapped      %.4f s/s (%.2f %% of one core), %.3f of seen\n", unmapped, 100 * unmapped, unmapped / again
}'
