#!/usr/bin/env bash
# Builds the show and starts it on the current display. Extra arguments go to the program (e.g. /c).
# Only what the show needs is installed and built (preset "show", in build-show/: no Qt, no tests);
# an argument that asks for the settings dialog (/c, -c, c:1234 …) builds its program too.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  echo "sorvanta: no display to show on (DISPLAY is not set). Run this from a desktop session," >&2
  echo "or under a virtual X server: xvfb-run -a -s '-screen 0 1024x768x24' $0" >&2
  exit 1
fi
# The program's own rule: one leading / or - dropped, the first letter decides, and an argument
# shorter than two characters runs the show.
first="${1:-/s}"
mode="${first#[/-]}"
deps=show
dialog=OFF
if [ ${#first} -ge 2 ] && [[ "${mode:0:1}" == [cC] ]]; then
  deps=program
  dialog=ON
fi
if [ "$dialog" = ON ]; then
  echo "run-show: building the show and the settings program in build-show/ (no tests)" >&2
else
  echo "run-show: building the show alone in build-show/ (no Qt, no tests)" >&2
fi
tools/deps.sh "$deps"
cmake --preset show -DSORVANTA_SETTINGS_PROGRAM="$dialog" >/dev/null
cmake --build --preset show
exec build-show/sorvanta "${@:-/s}"
