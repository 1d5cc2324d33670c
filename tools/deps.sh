#!/usr/bin/env bash
# Installs the Debian packages Sorvanta needs, when any is missing, after saying which and why.
# $1 chooses the set (each includes the ones before it):
#   show     building and running the show (tools/run-show.sh): compiler, CMake and the libraries
#            the show links; no Qt
#   program  also the settings dialog's program (Qt 6), as the package has it (tools/package.sh)
#   all      also what the tests, the checks and the package check use: the test and benchmark
#            libraries, clang, a virtual X server, the screen-saver hosts the tests drive, lintian,
#            and the locales the clock's tests set (the default; tools/build.sh, tools/run-tests.sh)
set -euo pipefail
set_name="${1:-all}"
show=(
  build-essential cmake pkg-config g++
  libsdl2-dev libfreetype-dev libjpeg62-turbo-dev libgif-dev libx11-dev libxinerama-dev libxss-dev libxext-dev
  libtomlplusplus-dev libcurl4-openssl-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev
  nlohmann-json3-dev ca-certificates gettext
  libwayland-dev wayland-protocols libxkbcommon-dev
)
program=(qt6-base-dev qt6-tools-dev qt6-l10n-tools)
tests=(
  libxrandr-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils xscreensaver mate-screensaver dbus imagemagick
  libcpp-httplib-dev openssl
  clang libclang-rt-14-dev clang-format
  fonts-dejavu-core fonts-wqy-microhei locales
  lintian desktop-file-utils python3-pyatspi at-spi2-core
  sway grim wtype swayidle qt6-wayland
)
case "$set_name" in
  show) packages=("${show[@]}"); why="building and running the show" ;;
  program) packages=("${show[@]}" "${program[@]}"); why="building the show and the settings program" ;;
  all) packages=("${show[@]}" "${program[@]}" "${tests[@]}"); why="building and testing Sorvanta" ;;
  *) echo "usage: tools/deps.sh [show|program|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The tests set these locales explicitly (the clock's time text follows LC_TIME).
want_locales=(en_US.UTF-8 de_DE.UTF-8 ko_KR.UTF-8 zh_CN.UTF-8)
ensure_locales() {
  local have need=()
  have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf8/utf-8/')
  for l in "${want_locales[@]}"; do
    echo "$have" | grep -qx "$(echo "$l" | tr 'A-Z' 'a-z')" || need+=("$l")
  done
  [ ${#need[@]} -eq 0 ] && return 0
  echo "deps.sh: the tests need the locales ${need[*]}; adding them to /etc/locale.gen" >&2
  for l in "${need[@]}"; do
    grep -q "^$l UTF-8" /etc/locale.gen 2>/dev/null || echo "$l UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
  done
  $sudo locale-gen >/dev/null
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "deps.sh: $why needs ${#missing[@]} Debian package(s) that are missing:" >&2
  echo "  ${missing[*]}" >&2
  echo "deps.sh: installing them with ${sudo:+sudo }apt-get" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ "$set_name" = all ]; then ensure_locales; fi
