#!/usr/bin/env bash
# Builds Sorvanta's Debian package, installs it, runs the installed program and the hosts' link to
# it, and removes the package again. Needs root (CI runs as root). $1: build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [ "$(id -u)" -ne 0 ]; then
  echo "check-package: skipped (installing the package needs root)" >&2
  exit 0
fi
[ -f "$build/CPackConfig.cmake" ] || cmake --preset default >/dev/null
cmake --build "$build" -j2 --target sorvanta
rm -f "$build"/sorvanta_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/sorvanta_*.deb)
echo "check-package: built $deb" >&2
dpkg-deb --contents "$deb"

if dpkg-query -W -f='${Status}' sorvanta 2>/dev/null | grep -q "install ok installed"; then
  echo "check-package: a sorvanta package is installed already; not touching it" >&2
  exit 1
fi
trap 'dpkg --purge sorvanta >/dev/null 2>&1 || true' EXIT
export DEBIAN_FRONTEND=noninteractive
# apt resolves the libraries the package depends on (already there where Sorvanta was built).
apt-get install -y -qq --no-install-recommends "$(realpath "$deb")" >/dev/null

fail=0
expect() {  # what, command...
  local what="$1"; shift
  if out=$("$@" 2>&1); then echo "check-package: ok: $what: $out" >&2
  else echo "check-package: FAILED: $what: $out" >&2; fail=1; fi
}
want="sorvanta $(sed -n 's/^project(Sorvanta VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
expect "/usr/bin/sorvanta --version" bash -c "[ \"\$(/usr/bin/sorvanta --version)\" = '$want' ] && /usr/bin/sorvanta --version"
expect "the hosts' link" bash -c "[ \"\$(/usr/libexec/xscreensaver/sorvanta --version)\" = '$want' ] && readlink /usr/libexec/xscreensaver/sorvanta"
# The configuration mode runs the installed settings program (here it finds no display).
expect "/usr/bin/sorvanta /c runs the installed settings program" bash -c \
  "out=\$(env -u DISPLAY SORVANTA_MESSAGEBOX=stderr /usr/bin/sorvanta /c 2>&1); echo \"\$out\"; [[ \$out == *'no display to show the configuration on'* ]]"
for f in /usr/share/xscreensaver/config/sorvanta.xml /usr/share/applications/screensavers/sorvanta.desktop \
         /usr/share/applications/sorvanta-settings.desktop /usr/share/man/man6/sorvanta.6.gz /usr/share/man/man6/sorvanta.6; do
  [ -e "$f" ] && expect "$f" echo present
done
expect "the manual page" bash -c "[ -e /usr/share/man/man6/sorvanta.6 ] || [ -e /usr/share/man/man6/sorvanta.6.gz ]"
# The package in place, the desktop hosts that take programs only from /usr/libexec/xscreensaver.
tools/check-mate.sh || fail=1
exit $fail
