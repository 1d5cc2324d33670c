#!/usr/bin/env bash
# Sorvanta beside XScreenSaver's xflame, at the same frame rate (25 frames a second), each in turn
# under its own fresh Xvfb of the same size, for several rounds. Per round and as medians: CPU
# seconds per second and milliseconds per frame of the program and of its X server, frames per
# second (counted on the X server through the DAMAGE extension, for both alike), peak resident
# memory, and the ratios Sorvanta / xflame (per frame: of program and X server together, and of the
# program alone).
# Usage: bench/show/compare.sh [rounds] [seconds] [WxH] [path to sorvanta]
set -euo pipefail
rounds="${1:-3}"
seconds="${2:-20}"
size="${3:-1024x768}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/settings.sh"
exe="${4:-$here/../../build/sorvanta}"
[ -x "$exe" ] || { echo "no program at $exe (build first: tools/build.sh)" >&2; exit 1; }

xflame=/usr/libexec/xscreensaver/xflame
if [ ! -x "$xflame" ]; then
  # Debian keeps xflame among the extra modules of xscreensaver-data.
  sudo_="" ; [ "$(id -u)" -eq 0 ] || sudo_=sudo
  $sudo_ apt-get install -y --no-install-recommends xscreensaver-data xscreensaver-data-extra >/dev/null
fi
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=""
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
hz=$(getconf CLK_TCK)
write_settings "$work/config" all  # Sorvanta with its whole gadget bar
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

start_x() {
  rm -f "$work/displayfd"
  exec 3>"$work/displayfd"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
  exec 3>&-
  export DISPLAY=":$(head -n1 "$work/displayfd")"
}
stop_x() { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; xvfb=""; }

# One run of one program: prints "cpu_prog cpu_server frames seconds hwm_kib".
measure() {
  local which=$1 pid window settle=5
  start_x
  if [ "$which" = sorvanta ]; then
    XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy "$exe" /s 2>/dev/null &
    pid=$!
    for _ in $(seq 100); do
      window=$(xdotool search --pid "$pid" 2>/dev/null | head -n1 || true)
      [ -n "$window" ] && break
      sleep 0.05
    done
  else
    # -delay is the pause after each frame: 35.5 ms plus the frame's own few ms make 25 a second.
    "$xflame" -root -delay 35500 >/dev/null 2>&1 &
    pid=$!
    window=root
  fi
  sleep "$settle"
  local p0 s0 t0 p1 s1 t1 frames hwm
  p0=$(ticks "$pid"); s0=$(ticks "$xvfb"); t0=$(date +%s.%N)
  frames=$(python3 "$here/damage_count.py" "$window" "$seconds")
  p1=$(ticks "$pid"); s1=$(ticks "$xvfb"); t1=$(date +%s.%N)
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  if [ "$which" = sorvanta ]; then xdotool key Escape; else kill "$pid"; fi
  wait "$pid" 2>/dev/null || true
  stop_x
  awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v hz="$hz" -v f="$frames" -v a="$t0" -v b="$t1" -v m="$hwm" \
    'BEGIN { printf "%.4f %.4f %d %.3f %d\n", p / hz, s / hz, f, b - a, m }'
}

echo "size $size, $rounds rounds of $seconds s each, 25 frames a second; load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-9s %5s %9s %9s %9s %9s %9s %7s %8s\n' program round "prog s/s" "X s/s" "prog ms/f" "X ms/f" "sum ms/f" fps "peak MiB"
for r in $(seq "$rounds"); do
  for which in sorvanta xflame; do
    read -r cp cs f t m < <(measure "$which")
    echo "$which $r $cp $cs $f $t $m" >>"$work/rows"
    awk -v w="$which" -v r="$r" -v cp="$cp" -v cs="$cs" -v f="$f" -v t="$t" -v m="$m" 'BEGIN {
      fr = f > 0 ? f : 1
      printf "%-9s %5d %9.4f %9.4f %9.2f %9.2f %9.2f %7.1f %8.1f\n", w, r, cp / t, cs / t,
             1000 * cp / fr, 1000 * cs / fr, 1000 * (cp + cs) / fr, f / t, m / 1024 }'
  done
done
echo
awk '
function median(list, n,   i, j, t, a) {
  split(list, a, " ")
  for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
  return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{
  w = $1; t = $6; fr = $5 > 0 ? $5 : 1; n[w]++
  ps[w] = ps[w] " " $3 / t; ss[w] = ss[w] " " $4 / t
  pf[w] = pf[w] " " 1000 * $3 / fr; sf[w] = sf[w] " " 1000 * $4 / fr; af[w] = af[w] " " 1000 * ($3 + $4) / fr
  fps[w] = fps[w] " " $5 / t; mem[w] = mem[w] " " $7 / 1024
}
END {
  printf "%-9s %5s %9s %9s %9s %9s %9s %7s %8s\n", "median", "", "prog s/s", "X s/s", "prog ms/f", "X ms/f", "sum ms/f", "fps", "peak MiB"
  for (w in n) {
    m[w, 1] = median(ps[w], n[w]); m[w, 2] = median(ss[w], n[w]); m[w, 3] = median(pf[w], n[w])
    m[w, 4] = median(sf[w], n[w]); m[w, 5] = median(af[w], n[w]); m[w, 6] = median(fps[w], n[w])
    m[w, 7] = median(mem[w], n[w])
    printf "%-9s %5s %9.4f %9.4f %9.2f %9.2f %9.2f %7.1f %8.1f\n", w, "", m[w, 1], m[w, 2], m[w, 3], m[w, 4], m[w, 5], m[w, 6], m[w, 7]
  }
  if (("sorvanta" in n) && ("xflame" in n)) {
    printf "%-9s %5s", "ratio", ""
    for (k = 1; k <= 7; k++) printf (k == 6 ? " %7.2f" : k == 7 ? " %8.2f" : " %9.2f"), (m["xflame", k] > 0 ? m["sorvanta", k] / m["xflame", k] : 0)
    printf "   (Sorvanta / xflame)\n"
    printf "ratio, program and X server together: %.2f\n", (m["xflame", 5] > 0 ? m["sorvanta", 5] / m["xflame", 5] : 0)
    printf "ratio, the program alone:             %.2f\n", (m["xflame", 3] > 0 ? m["sorvanta", 3] / m["xflame", 3] : 0)
  }
}' "$work/rows"
