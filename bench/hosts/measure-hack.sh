#!/usr/bin/env bash
# What the show costs inside a screen-saver host's window, beside what it costs as its own
# full-screen show, on a private Xvfb of the given size: CPU seconds per second once running (the
# set-up left out) and frames shown per second. The host's window is the screen's root window
# (`sorvanta --root`), which has the size a host's window has on a monitor of that size.
# Usage: bench/hosts/measure-hack.sh [WIDTHxHEIGHT] [seconds] [path to sorvanta]
set -euo pipefail
size="${1:-1920x1080}"
seconds="${2:-20}"
exe="${3:-$(dirname "$0")/../../build/sorvanta}"
[ -x "$exe" ] || { echo "no program at $exe (build first: tools/build.sh)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "needs Xvfb" >&2; exit 1; }

work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/displayfd")"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export SORVANTA_STATS=1
unset XSCREENSAVER_WINDOW

settle=5
[ "$seconds" -gt $((settle * 2)) ] || settle=$((seconds / 2))
hz=$(getconf CLK_TCK)

measure() {  # label, arguments...
  local label="$1"; shift
  "$exe" "$@" 2>"$work/stderr" &
  local pid=$!
  sleep "$settle"
  local t0 m e t
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  m=$(date +%s.%N)
  sleep $((seconds - settle))
  t=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  e=$(date +%s.%N)
  kill -TERM "$pid"
  wait "$pid" || true
  local frames
  frames=$(sed -n 's/.*frames=\([0-9]*\).*/\1/p' "$work/stderr" | tail -n1)
  awk -v t="$t" -v t0="$t0" -v hz="$hz" -v m="$m" -v e="$e" -v f="${frames:-0}" -v s="$seconds" \
      -v label="$label" -v size="$size" 'BEGIN {
    printf "%-28s %s  CPU once running %.3f s/s (%.1f %% of one core)  frames %.1f per second\n",
           label, size, (t - t0) / hz / (e - m), 100 * (t - t0) / hz / (e - m), f / s
  }'
}

measure "show (sorvanta /s)" /s
measure "host's window (--root)" --root
