#!/usr/bin/env bash
# Builds Sorvanta and runs every test (under a private virtual X server), then, as root, the
# packaging check (builds the Debian package, installs it, runs it). $1: preset (default, asan, tsan).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
tools/build.sh "$preset"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  ctest --preset "$preset" -j2 --timeout 600
if [ "$preset" != "default" ]; then
  echo "run-tests: packaging check skipped (it checks the default build only)" >&2
elif [ "$(id -u)" -eq 0 ]; then
  tools/check-package.sh build
else
  echo "run-tests: packaging check skipped (installing the package needs root; CI runs it)" >&2
fi
