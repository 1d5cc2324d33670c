#!/usr/bin/env bash
# Sorvanta as mate-screensaver's theme, headless: with the package installed (mate-screensaver takes
# theme programs only from /usr/libexec/xscreensaver), a private Xvfb and D-Bus session, the theme
# "screensavers-sorvanta" chosen, --activate must run `sorvanta --root` in its window and frames
# must burn there; --deactivate must end it. Called by tools/check-package.sh.
set -euo pipefail
if ! command -v mate-screensaver >/dev/null || ! command -v dbus-run-session >/dev/null || ! command -v import >/dev/null; then
  echo "check-mate: skipped (mate-screensaver, dbus-run-session or imagemagick is not installed)" >&2
  exit 0
fi
[ -x /usr/libexec/xscreensaver/sorvanta ] || { echo "check-mate: the package is not installed" >&2; exit 1; }
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
cat >"$work/session.sh" <<'INNER'
#!/bin/sh
# Inside the D-Bus session: the settings, the host, activate, look, deactivate, look.
gsettings set org.mate.screensaver mode single
gsettings set org.mate.screensaver themes "['screensavers-sorvanta']"
gsettings set org.mate.screensaver lock-enabled false
mate-screensaver --no-daemon --debug >"$WORK/host.log" 2>&1 &
for _ in $(seq 50); do mate-screensaver-command --query >/dev/null 2>&1 && break; sleep 0.2; done
mate-screensaver-command --activate >/dev/null
ok=0
for _ in $(seq 100); do pgrep -f '^sorvanta --root' >/dev/null && ok=1 && break; sleep 0.1; done
[ $ok = 1 ] || { echo "check-mate: FAILED: --activate started no sorvanta" >&2; mate-screensaver-command --exit; exit 1; }
sleep 3
# The hearth on the screen: bright enough, and the flames moving between two looks.
import -window root "$WORK/a.png"; sleep 0.5; import -window root "$WORK/b.png"
mean=$(convert "$WORK/a.png" -format '%[fx:int(mean*1000)]' info:)
moved=$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true)
echo "mean=$mean moved=$moved" >"$WORK/picture"
mate-screensaver-command --deactivate >/dev/null
gone=0
for _ in $(seq 100); do pgrep -f '^sorvanta --root' >/dev/null || { gone=1; break; }; sleep 0.02; done
mate-screensaver-command --exit >/dev/null 2>&1 || true
[ $gone = 1 ] || { echo "check-mate: FAILED: sorvanta still runs after --deactivate" >&2; exit 1; }
INNER
chmod +x "$work/session.sh"
# The host hands its programs only a few variables (HOME, DISPLAY, PATH ...): HOME keeps the
# settings Sorvanta writes inside the check's folder.
mkdir -p "$work/home"
export DISPLAY=":$(head -n1 "$work/displayfd")" WORK="$work" GSETTINGS_BACKEND=keyfile HOME="$work/home" \
  XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy
unset XSCREENSAVER_WINDOW
timeout 120 dbus-run-session -- "$work/session.sh" 2>/dev/null
read -r picture <"$work/picture" || picture=""
mean=$(sed -n 's/.*mean=\([0-9]*\).*/\1/p' <<<"$picture")
moved=$(sed -n 's/.*moved=\([0-9]*\).*/\1/p' <<<"$picture")
# A blank host window is black (mean 0) and still; the hearth is neither.
if [ "${mean:-0}" -lt 80 ] || [ "${moved:-0}" -lt 1000 ]; then
  echo "check-mate: FAILED: no hearth on the screen ($picture)" >&2
  exit 1
fi
echo "check-mate: ok: mate-screensaver ran sorvanta --root, the hearth burned ($picture), --deactivate ended it" >&2
