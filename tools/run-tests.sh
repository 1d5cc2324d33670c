#!/usr/bin/env bash
# Checks the layers, builds Sorvanta and runs every test (under a private virtual X server), then,
# as root, the packaging check (builds the Debian package from the release build, checks it with
# lintian and desktop-file-validate, installs it, runs it).
# $1: preset (default, asan, tsan).
# SORVANTA_CHECK_FORMAT: "all" (the default: every C++ file), "changed" (the C++ files changed since the
# merge base with origin/main, else main, else HEAD~; every file when there is no base) or "off".
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
tools/deps.sh  # the checks below need clang-format too
tools/check-layers.sh
case "${SORVANTA_CHECK_FORMAT:-all}" in
  off) ;;
  changed) tools/check-format.sh --changed ;;
  all) tools/check-format.sh --all ;;
  *) echo "SORVANTA_CHECK_FORMAT: off, changed or all" >&2; exit 2 ;;
esac
tools/build.sh "$preset"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  ctest --preset "$preset" -j2 --timeout 600
if [ "$preset" != "default" ]; then
  echo "run-tests: packaging check skipped (it runs with the default preset only)" >&2
elif [ "$(id -u)" -eq 0 ]; then
  tools/check-package.sh
else
  echo "run-tests: packaging check skipped (installing the package needs root; CI runs it)" >&2
fi
