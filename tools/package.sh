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

# CPack counts its own data archive, which it writes into the tree it measures, in Installed-Size
# (19 MB for 12 MB of files). The control file gets the size dpkg-gencontrol would give: each file
# in whole KiB, one for each directory and link.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -R "$deb" "$tree/pkg"
size=$(cd "$tree/pkg" && find . -path ./DEBIAN -prune -o ! -name . -printf '%y %s\n' |
         awk '$1 == "f" { kib += int(($2 + 1023) / 1024); next } { kib += 1 } END { print kib }')
sed -i "s/^Installed-Size: .*/Installed-Size: $size/" "$tree/pkg/DEBIAN/control"
dpkg-deb --root-owner-group -Zxz -b "$tree/pkg" "$deb" >/dev/null
{
  echo "package: $deb: $(stat -c %s "$deb") bytes"
  dpkg-deb --fsys-tarfile "$deb" | tar -tvf - | awk '$1 ~ /^-/ && $3 > 100000 {print "  " $6 ": " $3 " bytes"}'
} >&2
echo "$deb"
