#!/usr/bin/env bash
# A long run of the show with all three gadgets on, the feeds pointed at a local server
# (soak_server.py) whose documents change at every request and which misbehaves now and then.
# The refresh comes every 30 "minutes" of SORVANTA_TEST_MINUTE_MS (default here 1000 ms, so every
# 30 s) instead of every half hour. Prints, each minute, the show's resident memory, open file
# descriptors (the fewest of six samples, and the most) and threads and the requests served; at the
# end the frames shown per second. Fails when descriptors or threads grew after the first two
# minutes, or memory by more than SOAK_RSS_SLACK_KB (default 20480).
# Usage: bench/show/soak.sh MINUTES [path to sorvanta]
set -euo pipefail
minutes="${1:?usage: soak.sh MINUTES [sorvanta]}"
exe="${2:-$(dirname "$0")/../../build/sorvanta}"
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$exe" ] || { echo "no program at $exe (build first: tools/build.sh)" >&2; exit 1; }
command -v Xvfb >/dev/null && command -v python3 >/dev/null || { echo "needs Xvfb and python3" >&2; exit 1; }

work=$(mktemp -d)
server=""
xvfb=""
trap 'kill $server $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/displayfd")"

python3 "$here/soak_server.py" "$work/port" &
server=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
port=$(cat "$work/port")

key="$work/config/sorvanta"
mkdir -p "$key"
cat >"$key/sorvanta.toml" <<TOML
Brightness = 256
SoundVolume = 200
TDegree = "c"
WeatherCode = "20001"
RSS_Url = "http://127.0.0.1:$port/news.xml"
ShowTime = 1
ShowWeather = 1
ShowNews = 1
ShowBlack = 0
UseProxy = 0
Proxy = ""
Port = ""
WeatherHost = "http://127.0.0.1:$port"
TOML

export XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" SORVANTA_STATS=1
export SORVANTA_TEST_MINUTE_MS="${SORVANTA_TEST_MINUTE_MS:-1000}" SORVANTA_MESSAGEBOX=stderr
"$exe" /s 2>"$work/stderr" &
pid=$!

printf '%6s %10s %5s %8s %9s %9s\n' minute rss_kb fds threads requests fds_most
first_rss="" first_fds="" first_threads=""
grew=0
for m in $(seq 1 "$minutes"); do
  # Descriptors and threads are sampled six times in the minute and the fewest seen count: a
  # request in flight holds a socket for a moment, while a leaked one is there at every sample.
  fds="" threads="" fds_most=0
  for _ in 1 2 3 4 5 6; do
    sleep 10
    kill -0 "$pid" 2>/dev/null || { echo "the show ended by itself after $m minutes:"; tail -5 "$work/stderr"; exit 1; }
    f=$(ls "/proc/$pid/fd" | wc -l)
    t=$(awk '/Threads/ {print $2}' "/proc/$pid/status")
    { [ -z "$fds" ] || [ "$f" -lt "$fds" ]; } && fds=$f
    { [ -z "$threads" ] || [ "$t" -lt "$threads" ]; } && threads=$t
    [ "$f" -gt "$fds_most" ] && fds_most=$f
  done
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  printf '%6d %10d %5d %8d %9s %9d\n' "$m" "$rss" "$fds" "$threads" "$(cat "$work/port.count" 2>/dev/null || echo 0)" "$fds_most"
  if [ "$m" -eq 2 ] || { [ "$minutes" -lt 2 ] && [ "$m" -eq 1 ]; }; then
    first_rss=$rss first_fds=$fds first_threads=$threads
  elif [ -n "$first_rss" ]; then
    [ "$fds" -le "$first_fds" ] && [ "$threads" -le "$first_threads" ] &&
      [ "$rss" -le $((first_rss + ${SOAK_RSS_SLACK_KB:-20480})) ] || grew=1
  fi
done
kill -TERM "$pid"
wait "$pid" || { echo "the show ended with code $?"; tail -5 "$work/stderr"; exit 1; }
frames=$(sed -n 's/.*stats frames=\([0-9]*\).*/\1/p' "$work/stderr" | tail -n1)
echo "frames shown: ${frames:-?} in $minutes min ($(awk -v f="${frames:-0}" -v m="$minutes" 'BEGIN {printf "%.1f", f / (m * 60)}') per second)"
if grep -qE 'AddressSanitizer|ThreadSanitizer|runtime error:' "$work/stderr"; then echo "sanitizer reports"; exit 1; fi
[ "$grew" -eq 0 ] || { echo "memory, descriptors or threads grew after minute 2"; exit 1; }
