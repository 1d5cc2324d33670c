#!/usr/bin/env bash
# Fails when a C++ file differs from the house style in .clang-format, and names the files.
# Usage:
#   tools/check-format.sh --all            every C++ file the repository tracks
#   tools/check-format.sh --changed [BASE] the C++ files changed since the merge base of HEAD with
#                                          BASE (default: origin/main, else main, else HEAD~),
#                                          committed or not. Without any such base (a fresh
#                                          clone of one commit) it checks every file.
# CLANG_FORMAT names the program (default: clang-format). tools/run-tests.sh runs it when
# SORVANTA_CHECK_FORMAT is "changed" or "all" (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format="${CLANG_FORMAT:-clang-format}"
command -v "$clang_format" >/dev/null || { echo "check-format: no $clang_format" >&2; exit 2; }
pattern='\.(cpp|h|hpp|cc)$'
# Generated sources are the generator's output byte for byte, not ours to format.
generated='^locations/LocationsTable\.cpp$'

mode="${1:---changed}"
case "$mode" in
  --all)
    mapfile -t files < <(git ls-files | grep -E "$pattern" || true)
    ;;
  --changed)
    base=""
    for candidate in ${2:-origin/main main HEAD~}; do
      if git rev-parse -q --verify "$candidate^{commit}" >/dev/null &&
         base=$(git merge-base HEAD "$candidate" 2>/dev/null); then
        break
      fi
      base=""
    done
    if [ -z "$base" ]; then
      echo "check-format: no base to compare with; checking every file" >&2
      mapfile -t files < <(git ls-files | grep -E "$pattern" || true)
    else
      mapfile -t files < <({ git diff --name-only --diff-filter=ACMR "$base"; git ls-files --others --exclude-standard; } |
                           sort -u | grep -E "$pattern" || true)
    fi
    ;;
  *)
    sed -n '2,10p' "$0" >&2; exit 2
    ;;
esac

bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  [[ "$f" =~ $generated ]] && continue
  if ! "$clang_format" --style=file --dry-run -Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
done
if [ "${#bad[@]}" -gt 0 ]; then
  echo "check-format: not formatted with .clang-format (run: $clang_format -i FILE):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} file(s) formatted"
