#!/usr/bin/env bash
# Builds Sorvanta's Debian package as the README says (tools/package.sh: the release build), checks
# it as Debian would (lintian: no error, no warning; desktop-file-validate on every .desktop it
# installs), checks that each program carries only its own assets, installs it, runs the installed
# program and the hosts' link to it, and removes the package again. Needs root (CI runs as root).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "check-package: skipped (installing the package needs root)" >&2
  exit 0
fi
deb=$(tools/package.sh)
echo "check-package: built $deb" >&2
dpkg-deb --contents "$deb"

fail=0
expect() {  # what, command...
  local what="$1"; shift
  if out=$("$@" 2>&1); then echo "check-package: ok: $what: $out" >&2
  else echo "check-package: FAILED: $what: $out" >&2; fail=1; fi
}

# lintian, pedantic: errors and warnings fail; the remaining notes are shown. (It warns about
# running as root, which CI does.)
if command -v lintian >/dev/null; then
  lint=$(lintian -I -E --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)
  [ -n "$lint" ] && echo "$lint" >&2
  expect "lintian: no error, no warning" bash -c "! grep -E '^[EW]: ' <<<\"\$1\"" _ "$lint"
else
  echo "check-package: FAILED: lintian is not installed (tools/deps.sh installs it)" >&2
  fail=1
fi

# The package stays small: at most 9 MB (about 7 MB now: the flame strips, the crackle and the
# fonts are most of it). A new large asset must earn its place.
expect "the package is at most 9 MB" bash -c "size=\$(stat -c %s '$deb'); echo \"\$size bytes\"; [ \$size -le 9000000 ]"

# Each program carries only what it uses: a piece from the middle of each asset is looked for in
# the programs as the package has them (stripped).
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
expect "each program carries only its own assets" python3 - "$unpacked/usr/bin/sorvanta" \
  "$unpacked/usr/libexec/sorvanta/sorvanta-settings" <<'PY'
import glob, os, sys
show, settings = (open(p, "rb").read() for p in sys.argv[1:3])
def piece(path):
    data = open(path, "rb").read()
    return data[len(data) // 2:len(data) // 2 + 64]
only_show = sorted(glob.glob("assets/KMV2flame*.jpg")) + ["assets/KIM1.jpg", "assets/KIM1Sides.jpg", "assets/SoundName.wav",
                                                           "assets/KMV3Weather.bmp", "assets/PREVIEWBMP.bmp"]
only_settings = sorted(glob.glob("assets/dialog/*")) + ["assets/fonts/DejaVuSans.ttf",
                                                        "assets/fonts/DejaVuSans-Bold.ttf"]
bad = [f"{a} in the settings program" for a in only_show if piece(a) in settings]
bad += [f"{a} missing from the show" for a in only_show if piece(a) not in show]
bad += [f"{a} in the show" for a in only_settings if piece(a) in show]
bad += [f"{a} missing from the settings program" for a in only_settings if piece(a) not in settings]
print("; ".join(bad) if bad else f"{len(only_show)} show-only and {len(only_settings)} settings-only assets where they belong")
sys.exit(1 if bad else 0)
PY

if dpkg-query -W -f='${Status}' sorvanta 2>/dev/null | grep -q "install ok installed"; then
  echo "check-package: a sorvanta package is installed already; not touching it" >&2
  exit 1
fi
trap 'dpkg --purge sorvanta >/dev/null 2>&1 || true; rm -rf "$unpacked"' EXIT
export DEBIAN_FRONTEND=noninteractive
# apt resolves the libraries the package depends on (already there where Sorvanta was built).
apt-get install -y -qq --no-install-recommends "$(realpath "$deb")" >/dev/null

want="sorvanta $(sed -n 's/^project(Sorvanta VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
expect "/usr/bin/sorvanta --version" bash -c "[ \"\$(/usr/bin/sorvanta --version)\" = '$want' ] && /usr/bin/sorvanta --version"
expect "the hosts' link" bash -c "[ \"\$(/usr/libexec/xscreensaver/sorvanta --version)\" = '$want' ] && readlink /usr/libexec/xscreensaver/sorvanta"
# The feeds are fetched by the installed fetch helper (the show itself links no libcurl): with
# nothing listening where the feeds are, the helper's own reason comes back.
feedhome=$(mktemp -d)
. bench/show/settings.sh
write_settings "$feedhome" all
expect "the installed show fetches through its helper" bash -c "
  ! ldd /usr/bin/sorvanta | grep -q libcurl &&
  XDG_CONFIG_HOME='$feedhome' timeout 60 /usr/bin/sorvanta --check-feeds | grep -x 'news.error: connection refused'"
rm -rf "$feedhome"
# The configuration mode runs the installed settings program (here it finds no display).
expect "/usr/bin/sorvanta /c runs the installed settings program" bash -c \
  "out=\$(env -u DISPLAY SORVANTA_MESSAGEBOX=stderr /usr/bin/sorvanta /c 2>&1); echo \"\$out\"; [[ \$out == *'no display to show the configuration on'* ]]"
for f in /usr/share/xscreensaver/config/sorvanta.xml /usr/share/applications/screensavers/sorvanta.desktop \
         /usr/share/applications/sorvanta-settings.desktop /usr/share/man/man6/sorvanta.6.gz /usr/share/man/man6/sorvanta.6; do
  [ -e "$f" ] && expect "$f" echo present
done
expect "the manual page" bash -c "[ -e /usr/share/man/man6/sorvanta.6 ] || [ -e /usr/share/man/man6/sorvanta.6.gz ]"
expect "the copyright file" test -s /usr/share/doc/sorvanta/copyright
# Every installed desktop entry passes desktop-file-validate (hints are shown, errors fail).
if command -v desktop-file-validate >/dev/null; then
  while read -r entry; do
    expect "desktop-file-validate $entry" bash -c "desktop-file-validate '$entry' && echo valid"
  done < <(dpkg -L sorvanta | grep '\.desktop$')
else
  echo "check-package: FAILED: desktop-file-validate is not installed (tools/deps.sh installs it)" >&2
  fail=1
fi
# The package in place, the desktop hosts that take programs only from /usr/libexec/xscreensaver.
tools/check-mate.sh || fail=1
exit $fail
