#!/usr/bin/env bash
# Faults while Sorvanta runs, that a unit test cannot stage: each ends in a clear message or the
# fallback the program promises, with exit code 0 and no crash. Called by .ci/run after the build.
#   tests/faults/run.sh [BUILD_DIR]      (default build/)
#
#   sound missing      SDL_AUDIODRIVER names no driver: the show runs silent and says why.
#   sound vanishing    the disk driver writing into /dev/full: the device is lost at its first
#                      write; the show goes on silent.
#   $HOME unset        no $HOME and no $XDG_CONFIG_HOME: the settings go under the account's home
#                      directory from the password database (a tmpfs over it, in a namespace).
#   unwritable config  $XDG_CONFIG_HOME a read-only tmpfs, or a plain file: the show runs on the
#                      defaults and says that the settings cannot be kept.
#   dialog faults      the dialog's fault tests again on a 64 KiB tmpfs: a really full disk and a
#                      read-only folder (also for root, whom a mode of 0555 does not stop).
# The X server killed under the show is a test of its own (tests/show/show_faults_test.cpp).
#
# The namespace cases need `unshare -rm` (an unprivileged user and mount namespace); without it
# they are reported as skipped. Exits non-zero when any case fails.
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
sorvanta=$build/sorvanta
[ -x "$sorvanta" ] || { echo "faults: $sorvanta is not built" >&2; exit 2; }
work=$(mktemp -d /tmp/sorvanta-faults-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
export SORVANTA_MESSAGEBOX=stderr LSAN_OPTIONS="suppressions=$PWD/tests/show/lsan.supp"

say() { printf '%-22s %s\n' "$1" "$2"; }

# show NAME EXPECTED-TEXT [env assignments ...] -- [wrapper ...]: runs the show for 4 s under a
# private X server, ends it with SIGTERM, wants exit code 0 and EXPECTED-TEXT (a grep pattern,
# empty for none) on stderr.
show() {
  local name=$1 expect=$2
  shift 2
  local envs=() wrap=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do envs+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  wrap=("$@")
  local log=$work/$name.log
  env "${envs[@]}" xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "${wrap[@]}" \
    bash -c '"$0" /s & pid=$!; sleep 4; kill -TERM $pid; wait $pid' "$PWD/$sorvanta" >"$log" 2>&1
  local rc=$?
  if [ $rc -ne 0 ]; then
    say "$name" "FAILED: exit code $rc (log: $(tail -3 "$log" | tr '\n' ' '))"; failed=1; return
  fi
  if grep -qE 'AddressSanitizer|ThreadSanitizer|runtime error:|core dumped' "$log"; then
    say "$name" "FAILED: a sanitizer report or a core"; failed=1; return
  fi
  if [ -n "$expect" ] && ! grep -qE "$expect" "$log"; then
    say "$name" "FAILED: no message matching '$expect' (log: $(tail -3 "$log" | tr '\n' ' '))"; failed=1; return
  fi
  say "$name" "ok: exit 0${expect:+, said: $(grep -E "$expect" "$log" | head -1 | cut -c1-110)}"
}

mkdir -p "$work/home"
show "sound missing" "audio|Audio" HOME="$work/home" XDG_CONFIG_HOME="$work/home" SDL_AUDIODRIVER=no-such-driver
show "sound vanishing" "" HOME="$work/home" XDG_CONFIG_HOME="$work/home" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/full
touch "$work/plain-file"
show "config is a file" "settings|cannot" HOME="$work/home" XDG_CONFIG_HOME="$work/plain-file" SDL_AUDIODRIVER=dummy

if unshare -rm true 2>/dev/null; then
  # No $HOME, no $XDG_CONFIG_HOME: the account's home (a tmpfs in this namespace) gets the settings.
  pwhome=$(getent passwd 0 | cut -d: -f6)
  show "HOME unset" "" SDL_AUDIODRIVER=dummy -- unshare -rm bash -c \
    'mount -t tmpfs tmpfs "$0" && env -u HOME -u XDG_CONFIG_HOME "$@"; rc=$?;
     ls "$0/.config/sorvanta/sorvanta.toml" >/dev/null || rc=9;
     exit $rc' "$pwhome"
  mkdir -p "$work/ro"
  show "config read-only" "settings|cannot|Read-only" HOME="$work/home" XDG_CONFIG_HOME="$work/ro" SDL_AUDIODRIVER=dummy -- \
    unshare -rm bash -c 'mount -t tmpfs -o ro tmpfs "$0" && exec "$@"' "$work/ro"
  if [ -x "$build/tests/config/dialog_faults_test" ]; then
    mkdir -p "$work/tiny"
    if unshare -rm bash -c 'mount -t tmpfs -o size=64k tmpfs "$0" && SORVANTA_FAULT_MOUNT="$0" QT_QPA_PLATFORM=offscreen "$1"' \
         "$work/tiny" "$build/tests/config/dialog_faults_test" >"$work/dialog.log" 2>&1; then
      say "dialog on tmpfs" "ok: $(grep -cE '^\[       OK \]' "$work/dialog.log") tests (damaged while open, disk full, read-only)"
    else
      say "dialog on tmpfs" "FAILED:"; grep -E 'Failure|FAILED|error' "$work/dialog.log" | head -10; failed=1
    fi
  else
    say "dialog on tmpfs" "FAILED: $build/tests/config/dialog_faults_test is not built"; failed=1
  fi
else
  say "namespace cases" "skipped: unshare -rm is not allowed here"
fi
exit $failed
