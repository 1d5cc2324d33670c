#!/usr/bin/env bash
# What a frame of the show costs on Wayland beside X11, at the same screen size: the show runs for
# a while in a private headless sway (pixman renderer, the compositor's own drawing on the
# processor) and then under a private Xvfb, and the CPU time of the program and of the compositor
# (or X server) over the steady part of each run is divided by the frames shown in it.
# sway refuses root, so as root it runs as the user nobody.
# Usage: bench/show/wayland.sh [seconds] [path to sorvanta] [WxH of the screen] [gadgets: all|none]
set -euo pipefail
seconds="${1:-20}"
exe="$(realpath "${2:-$(dirname "$0")/../../build/sorvanta}")"
size="${3:-1280x1024}"
gadgets="${4:-all}"
. "$(dirname "$0")/settings.sh"
[ -x "$exe" ] || { echo "no program at $exe (build first: tools/build.sh)" >&2; exit 1; }
for tool in sway wtype Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool (tools/deps.sh)" >&2; exit 1; }
done
settle=5
[ "$seconds" -gt $((settle * 2)) ] || settle=$((seconds / 2))
hz=$(getconf CLK_TCK)

work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" SORVANTA_STATS=1
write_settings "$XDG_CONFIG_HOME" "$gadgets"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Runs the show with the server `server` already up; prints "program_ms server_ms frames fps".
measure() {
  local quit="$1"
  "$exe" /s 2>"$work/stderr" &
  local pid=$!
  sleep "$settle"
  local p0 s0 t0 p1 s1 t1
  p0=$(ticks "$pid") s0=$(ticks "$server") t0=$(date +%s.%N)
  sleep $((seconds - settle))
  p1=$(ticks "$pid") s1=$(ticks "$server") t1=$(date +%s.%N)
  $quit
  wait "$pid" || true
  local stats
  stats=$(grep 'stats' "$work/stderr" | tail -n1)
  local interval
  interval=$(sed -n 's/.*interval_median_ms=\([0-9.]*\).*/\1/p' <<<"$stats")
  awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" -v iv="$interval" 'BEGIN {
    fps = iv > 0 ? 1000 / iv : 25; frames = (t1 - t0) * fps
    printf "%.3f %.3f %.0f %.1f\n", p * 1000 / hz / frames, s * 1000 / hz / frames, frames, fps }'
}

# Wayland: a headless sway with one output of the size asked.
mkdir -p "$work/run" "$work/home"
cat >"$work/sway.conf" <<EOF
xwayland disable
default_border none
output HEADLESS-1 mode $size
EOF
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody:nogroup "$work/run" "$work/home"
  chmod o+rx "$work"
  chmod o+r "$work/sway.conf"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 700 "$work/run"
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" WLR_BACKENDS=headless \
  WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" sway -c "$work/sway.conf" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do ls "$work/run"/wayland-* >/dev/null 2>&1 && break; sleep 0.1; done
socket=$(basename "$(ls "$work/run"/wayland-? | head -n1)")
sleep 1
read -r wp ws wf wfps < <(
  unset DISPLAY
  export XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY="$socket"
  measure 'wtype -s 500 -k Escape'
)
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true

# X11: a private Xvfb of the same size.
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
read -r xp xs xf xfps < <(
  unset WAYLAND_DISPLAY
  export DISPLAY=":$(head -n1 "$work/displayfd")"
  measure 'xdotool key Escape'
)

echo "screen $size, gadgets $gadgets, $((seconds - settle)) s measured after $settle s"
printf "%-8s %12s %12s %12s %8s\n" "" "program ms" "server ms" "total ms" "fps"
printf "%-8s %12.3f %12.3f %12.3f %8.1f\n" wayland "$wp" "$ws" "$(awk -v a="$wp" -v b="$ws" 'BEGIN{print a+b}')" "$wfps"
printf "%-8s %12.3f %12.3f %12.3f %8.1f\n" x11 "$xp" "$xs" "$(awk -v a="$xp" -v b="$xs" 'BEGIN{print a+b}')" "$xfps"
awk -v wp="$wp" -v ws="$ws" -v xp="$xp" -v xs="$xs" 'BEGIN {
  printf "wayland / x11 (CPU per frame, program + server): %.2f\n", (wp + ws) / (xp + xs) }'
