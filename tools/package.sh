#!/usr/bin/env bash
# Builds Sorvanta's Debian package from the release build (preset "release", in build-release/:
# Debian's hardening flags, no tests), prints its path on stdout and its size and the programs'
# sizes on stderr. Installs the Debian packages that building the two programs needs when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh program >&2
cmake --preset release >/dev/null
cmake --build --preset release >&2
rm -f build-release/sorvanta_*.deb
(cd build-release && cpack -G DEB >/dev/null)
deb=$(ls build-release/sorvanta_*.deb)
{
  echo "package: $deb: $(stat -c %s "$deb") bytes"
  dpkg-deb --fsys-tarfile "$deb" | tar -tvf - | awk '$1 ~ /^-/ && $3 > 100000 {print "  " $6 ": " $3 " bytes"}'
} >&2
echo "$deb"
