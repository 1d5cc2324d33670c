#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Sorvanta need, when any is missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config g++
  libsdl2-dev libfreetype-dev libjpeg62-turbo-dev libgif-dev libasound2-dev libx11-dev libxinerama-dev libxrandr-dev
  libtomlplusplus-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils xscreensaver mate-screensaver dbus imagemagick
  qt6-base-dev libcurl4-openssl-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev
  nlohmann-json3-dev libcpp-httplib-dev ca-certificates openssl
  clang libclang-rt-14-dev clang-format
  fonts-dejavu-core fonts-wqy-microhei locales
  libwayland-dev wayland-protocols libxkbcommon-dev sway grim wtype swayidle qt6-wayland
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The tests set these locales explicitly (the clock's time text follows LC_TIME).
want_locales=(en_US.UTF-8 de_DE.UTF-8 ko_KR.UTF-8 zh_CN.UTF-8)
ensure_locales() {
  local have need=()
  have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf8/utf-8/')
  for l in "${want_locales[@]}"; do
    echo "$have" | grep -qx "$(echo "$l" | tr 'A-Z' 'a-z')" || need+=("$l")
  done
  [ ${#need[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  for l in "${need[@]}"; do
    grep -q "^$l UTF-8" /etc/locale.gen 2>/dev/null || echo "$l UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
  done
  $sudo locale-gen >/dev/null
}
if [ ${#missing[@]} -eq 0 ]; then ensure_locales; exit 0; fi
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_locales
