#!/usr/bin/env bash
# What a feed's size costs the running show: measure.sh twice, first with an ordinary news feed and
# weather reply, then with hostile ones (2,500 headlines with an accent under a 70,000-character
# channel title and 3 MB of unclosed tags, a 1,000,000-digit temperature), both served from
# 127.0.0.1. The CPU per frame of the two runs should stay within a few times of each other.
# Usage: bench/show/feeds.sh [seconds] [path to sorvanta]
set -euo pipefail
seconds="${1:-20}"
exe="${2:-$(dirname "$0")/../../build/sorvanta}"
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

# $1: folder; $2: ordinary|hostile.
make_feeds() {
  mkdir -p "$1"
  python3 - "$1" "$2" <<'PY'
import sys
folder, kind = sys.argv[1], sys.argv[2]
hostile = kind == "hostile"
title = "T" * 70000 + "&lt;a " * 500000 if hostile else "Sorvanta World News"
head = "Markets rise in Caf\u00e9 city as talks go on" if hostile else "World leaders meet in Caf\u00e9 city"
items = "".join(f"<item><title>{head} {i}</title></item>" for i in range(2500 if hostile else 20))
rss = f'<?xml version="1.0"?><rss><channel><title>{title}</title><link>http://w/</link>{items}</channel></rss>'
temp = "7" * 1000000 if hostile else "72"
weather = (f'<?xml version="1.0"?><yweather:condition code="26" temp="{temp}"/>'
           '<yweather:forecast low="1" high="2" code="3"/><yweather:forecast low="41" high="58" code="30"/>')
open(f"{folder}/rss.xml", "w", encoding="utf-8").write(rss)
open(f"{folder}/forecastrss", "w", encoding="utf-8").write(weather)
PY
}

for kind in ordinary hostile; do
  make_feeds "$work/$kind" "$kind"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  python3 -m http.server --bind 127.0.0.1 --directory "$work/$kind" "$port" >/dev/null 2>&1 &
  server=$!
  sleep 0.5
  echo "== $kind feeds ($(du -b "$work/$kind/rss.xml" | cut -f1) bytes of news)"
  BENCH_FEED_HOST="http://127.0.0.1:$port" "$here/measure.sh" "$seconds" "$exe" 1024x768 all
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
done
