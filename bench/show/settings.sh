# Sourced by the show's benchmarks: writes the show's settings under $1 (an XDG_CONFIG_HOME) with
# the gadgets switched as $2 says ("all" or "none"). The feeds point at a closed local port, so the
# gadgets show their start texts and no benchmark waits on the network.
write_settings() {
  local on=0 key="$1/sorvanta"
  [ "$2" = all ] && on=1
  mkdir -p "$key"
  cat >"$key/sorvanta.toml" <<TOML
Brightness = 256
Port = ''
Proxy = ''
RSS_Url = 'http://127.0.0.1:9/rss'
ShowBlack = 0
ShowNews = $on
ShowTime = $on
ShowWeather = $on
SoundVolume = 0
TDegree = 'f'
UseProxy = 0
WeatherCode = '20001'
WeatherHost = 'http://127.0.0.1:9'
TOML
}
