#!/usr/bin/env bash
# Makes the README's picture of the show from the real program: runs the full-screen show under a
# private Xvfb of 1024 × 768 with all three gadgets on, their feeds served by a local server from
# the example documents below (a night of light cloud, a few made-up headlines), waits for the
# ticker to run, takes the screen and writes it as a small PNG (640 × 480, 256 colours).
# Usage: tools/screenshot.sh [path to sorvanta] [out.png]   (defaults: build/sorvanta, docs/sorvanta.png)
# Needs Xvfb, xdotool, python3 and ImageMagick (tools/deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:-build/sorvanta}"
out="${2:-docs/sorvanta.png}"
[ -x "$exe" ] || { echo "screenshot: no program at $exe (build first: tools/build.sh)" >&2; exit 1; }
for tool in Xvfb xdotool python3 import convert; do
  command -v "$tool" >/dev/null || { echo "screenshot: needs $tool (tools/deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The feeds: Open-Meteo's reply at /v1/forecast (the server ignores the query) and an RSS channel.
mkdir -p "$work/www/v1"
cat >"$work/www/v1/forecast" <<'JSON'
{"current":{"temperature_2m":4.2,"weather_code":2,"is_day":0},
 "daily":{"weather_code":[2,3],"temperature_2m_max":[7.1,8.4],"temperature_2m_min":[1.3,2.6]}}
JSON
cat >"$work/www/news.xml" <<'RSS'
<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Evening News</title><link>https://example.org/</link>
<item><title>Long winter nights bring out the stargazers</title></item>
<item><title>Village library opens its new reading room by the fire</title></item>
<item><title>Storm lanterns sell out before the first snow</title></item>
</channel></rss>
RSS
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/www" >"$work/server.log" 2>&1 &
pids+=($!)
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$work/server.log" | head -n1)
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "screenshot: the local feed server did not start" >&2; exit 1; }

exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/displayfd")"

export XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy
key="$XDG_CONFIG_HOME/sorvanta-registry/HKEY_CURRENT_USER/SOFTWARE/Korvane Software"
mkdir -p "$key"
cat >"$key/Sorvanta.toml" <<TOML
Brightness = 256
Port = ''
Proxy = ''
RSS_Url = 'http://127.0.0.1:$port/news.xml'
ShowBlack = 0
ShowNews = 1
ShowTime = 1
ShowWeather = 1
SoundVolume = 0
TDegree = 'c'
UseProxy = 0
WeatherCode = 'UKXX0085'
WeatherHost = 'http://127.0.0.1:$port'
TOML

"$exe" /s 2>"$work/stderr" &
show=$!
pids+=("$show")
sleep "${SORVANTA_SCREENSHOT_WAIT:-8}"
kill -0 "$show" 2>/dev/null || { echo "screenshot: the show ended early:" >&2; cat "$work/stderr" >&2; exit 1; }
import -window root "$work/screen.png"
xdotool key Escape || true
wait "$show" || true
mkdir -p "$(dirname "$out")"
convert "$work/screen.png" -resize 640x480 -strip -dither None -colors 256 "PNG8:$out"
echo "screenshot: wrote $out ($(stat -c %s "$out") bytes)" >&2
