#!/usr/bin/env bash
# Builds a small tree with cmake/SorvantaModule.cmake and expects each module to see the headers of
# its own folder and of the folders its USES reach (also through another folder), and no other:
# the clean tree builds, and an include of a folder outside a module's USES fails to compile.
# Usage: module_roots_test.sh <source dir of the project>
set -uo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

make_tree() {
  rm -rf "$tmp/t" "$tmp/b" && mkdir -p "$tmp/t"/{cmake,engine,settings,platform/json}
  cd "$tmp/t" || exit 1
  cp "$src/cmake/SorvantaModule.cmake" cmake/
  cat >CMakeLists.txt <<'CML'
cmake_minimum_required(VERSION 3.25)
project(Roots LANGUAGES CXX)
find_package(Threads REQUIRED)
include(cmake/SorvantaModule.cmake)
set(SORVANTA_FORBIDDEN_DIR ${PROJECT_BINARY_DIR}/forbidden-headers)
add_subdirectory(platform/json)
add_subdirectory(settings)
add_subdirectory(engine)
sorvanta_check_modules()
CML
  echo 'sorvanta_module()' >platform/json/CMakeLists.txt
  echo 'sorvanta_module(USES platform/json)' >settings/CMakeLists.txt
  echo 'sorvanta_module(USES settings)' >engine/CMakeLists.txt
  printf 'inline int Parse() { return 1; }\n' >platform/json/Json.h
  printf '#include "platform/json/Json.h"\nint JsonOne() { return Parse(); }\n' >platform/json/Json.cpp
  printf '#pragma once\n#include "platform/json/Json.h"\ninline int Stored() { return Parse(); }\n' >settings/Settings.h
  printf '#include "settings/Settings.h"\nint SettingsOne() { return Stored(); }\n' >settings/Settings.cpp
  printf '#include "settings/Settings.h"\nint EngineOne() { return Stored(); }\n' >engine/Engine.cpp
  printf '#pragma once\n' >engine/Engine.h
}

# expect <case> <pass|fail> <text the build's output must hold>
expect() {
  local name=$1 want=$2 text=$3 out rc
  out=$(cmake -S "$tmp/t" -B "$tmp/b" 2>&1 && cmake --build "$tmp/b" 2>&1)
  rc=$?
  if [ "$want" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL $name: the clean tree did not build: $out"; failures=$((failures + 1))
  elif [ "$want" = fail ] && { [ $rc -eq 0 ] || ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAIL $name: expected the build to fail naming '$text', got rc=$rc: $out"; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

make_tree; expect clean pass ""
make_tree; printf '#include "engine/Engine.h"\n' >>platform/json/Json.cpp
expect platform-reaches-engine fail "engine/Engine.h: No such file or directory"
make_tree; printf '#include "engine/Engine.h"\n' >>settings/Settings.cpp
expect settings-reaches-engine fail "engine/Engine.h: No such file or directory"
# engine reaches platform/json through settings: its own include of it compiles.
make_tree; printf '#include "platform/json/Json.h"\nint EngineTwo() { return Parse(); }\n' >engine/Parse.cpp
expect through-uses pass ""

[ $failures -eq 0 ]
