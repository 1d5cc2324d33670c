# Sourced by the show's benchmarks: writes the show's settings under $1 (an XDG_CONFIG_HOME) with
# the gadgets switched as $2 says ("all" or "none"). The feeds point at a closed local port, so the
# gadgets show their start texts and no benchmark waits on the network, unless BENCH_FEED_HOST
# names a server (http://127.0.0.1:PORT) with /forecastrss and /rss.xml (bench/show/feeds.sh).
write_settings() {
  local on=0 key="$1/sorvanta-registry/HKEY_CURRENT_USER/SOFTWARE/Korvane Software"
  [ "$2" = all ] && on=1
  local host="${BENCH_FEED_HOST:-http://127.0.0.1:9}" rss='http://127.0.0.1:9/rss' service=''
  if [ -n "${BENCH_FEED_HOST:-}" ]; then
    rss="$host/rss.xml"
    service="WeatherService = 'forecastrss'"
  fi
  mkdir -p "$key"
  cat >"$key/Sorvanta.toml" <<TOML
Brightness = 256
Port = ''
Proxy = ''
RSS_Url = '$rss'
ShowBlack = 0
ShowNews = $on
ShowTime = $on
ShowWeather = $on
SoundVolume = 0
TDegree = 'f'
UseProxy = 0
WeatherCode = '20001'
WeatherHost = '$host'
$service
TOML
}
