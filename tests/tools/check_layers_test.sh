#!/usr/bin/env bash
# Runs tools/check-layers.sh on a small tree, once clean and once per broken rule, and expects it to
# pass the clean tree and to name the offending line of every broken one.
set -uo pipefail
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# A clean tree: engine uses platform/json and settings; settings uses platform/json.
make_tree() {
  rm -rf "$tmp/t" && mkdir -p "$tmp/t"/{engine,settings,platform/json,app}
  cd "$tmp/t" || exit 1
  echo 'sorvanta_module(USES platform/json settings)' >engine/CMakeLists.txt
  echo 'sorvanta_module(USES platform/json)' >settings/CMakeLists.txt
  echo 'sorvanta_module()' >platform/json/CMakeLists.txt
  echo 'sorvanta_module(USES engine EXCLUDE main.cpp)' >app/CMakeLists.txt
  printf '#include "platform/json/Json.h"\n#include "settings/Settings.h"\n' >engine/Engine.cpp
  printf '#include "platform/json/Json.h"\n' >settings/Settings.h
  printf '#include <string>\n' >platform/json/Json.h
  printf '#include "engine/Engine.h"\n' >app/App.cpp
  # A program's entry point may include what its program links.
  printf '#include "settings/Settings.h"\n' >app/main.cpp
}

# expect <case> <pass|fail> <text the report must hold>
expect() {
  local name=$1 want=$2 text=$3 out rc
  out=$("$check" "$tmp/t" 2>&1)
  rc=$?
  if [ "$want" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL $name: the clean tree was refused: $out"; failures=$((failures + 1))
  elif [ "$want" = fail ] && { [ $rc -eq 0 ] || ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAIL $name: expected a refusal naming '$text', got rc=$rc: $out"; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

make_tree; expect clean pass ""
make_tree; printf '#include "engine/Engine.h"\n' >>platform/json/Json.cpp
expect platform-reaches-engine fail "platform/json/Json.cpp:1: platform/json includes engine without naming it in USES"
make_tree; echo 'sorvanta_module(USES engine)' >platform/json/CMakeLists.txt
expect uses-runs-up fail "platform/json uses engine, which is not below it"
make_tree; echo 'sorvanta_module(USES platform/json engine)' >settings/CMakeLists.txt
expect uses-runs-up-between-system-folders fail "settings uses engine, which is not below it"
make_tree; printf '#include "app/App.h"\n' >engine/Draw.cpp
expect undeclared-include fail "engine/Draw.cpp:1: engine includes app without naming it in USES"
make_tree; printf '#include "engine/Engine.h"\n' >settings/Store.cpp
expect cycle fail "folder include cycle"
make_tree; printf '#include "../../engine/Engine.h"\n' >>platform/json/Json.cpp
expect climbing-include fail "platform/json/Json.cpp:1: includes \"../../engine/Engine.h\" by a path that climbs"
make_tree; printf '#include <SDL.h>\n' >engine/Frame.cpp
expect third-party-header fail "engine/Frame.cpp:1: the system's code includes <SDL.h>"

[ $failures -eq 0 ]
