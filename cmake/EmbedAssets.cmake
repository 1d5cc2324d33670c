# The built-in assets: each program carries only the files it uses. A set of asset files becomes a
# static library whose bytes are assembled in with .incbin, with a generated table that maps each
# file's name (without extension) to its bytes, behind assets::Find (assets/Assets.h).
#
#   sorvanta_embed_assets(<target> <dir> <pattern>...)
#                                               a set: the files under <dir> that match one of the
#                                               patterns (globs relative to <dir>)
#   sorvanta_asset_headers()                    sorvanta_assets, what the folders link (`USES
#                                               assets`): Assets.h, and the set of the program
#                                               they end up in
#
# A program names its set in its SORVANTA_ASSETS property (set_property(TARGET sorvanta PROPERTY
# SORVANTA_ASSETS sorvanta_assets_show)); one that names none, a test or a benchmark, gets every
# asset (sorvanta_assets_all). The set comes in as a dependency of the folders that look assets up,
# so the linker reaches it after them, whatever the order of a program's own libraries.
# The location table's .tsv files are not among them: they are built in as generated C++
# (locations/LocationsTable.cpp, and the show's coordinates, cmake/PlaceCoordinates.cmake).
function(sorvanta_asset_headers)
  # Assets.h reaches a folder through its include root (cmake/SorvantaModule.cmake).
  add_library(sorvanta_assets INTERFACE)
  set(named "$<TARGET_PROPERTY:SORVANTA_ASSETS>")
  target_link_libraries(sorvanta_assets INTERFACE "$<IF:$<BOOL:${named}>,${named},sorvanta_assets_all>")
endfunction()

function(sorvanta_embed_assets target dir)
  set(files)
  foreach(pattern IN LISTS ARGN)
    file(GLOB matched LIST_DIRECTORIES false CONFIGURE_DEPENDS ${dir}/${pattern})
    if(NOT matched)
      message(FATAL_ERROR "${target}: no asset matches ${pattern}")
    endif()
    list(APPEND files ${matched})
  endforeach()
  list(FILTER files EXCLUDE REGEX "(\\.md|\\.txt|\\.tsv|\\.h|\\.cpp|LICENSE[^/]*|/\\.[^/]*)$")
  list(REMOVE_DUPLICATES files)
  list(SORT files)
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/${target}_data.S")
  set(cpp "${CMAKE_CURRENT_BINARY_DIR}/${target}_table.cpp")
  set(asm_text "    .section .rodata\n")
  set(decls "")
  set(rows "")
  set(i 0)
  foreach(f IN LISTS files)
    get_filename_component(name ${f} NAME_WE)
    string(APPEND asm_text "    .global sorvanta_asset_${i}\n    .hidden sorvanta_asset_${i}\n    .balign 16\nsorvanta_asset_${i}:\n    .incbin \"${f}\"\n    .global sorvanta_asset_${i}_end\n    .hidden sorvanta_asset_${i}_end\nsorvanta_asset_${i}_end:\n    .byte 0\n")
    string(APPEND decls "extern \"C\" const unsigned char sorvanta_asset_${i}[];\nextern \"C\" const unsigned char sorvanta_asset_${i}_end[];\n")
    string(APPEND rows "    {\"${name}\", sorvanta_asset_${i}, sorvanta_asset_${i}_end},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  string(APPEND asm_text "    .section .note.GNU-stack,\"\",@progbits\n")
  file(CONFIGURE OUTPUT ${asm} CONTENT "${asm_text}")
  file(CONFIGURE OUTPUT ${cpp} CONTENT "// Generated: the table of built-in assets.
#include \"assets/Assets.h\"
#include <cstring>
${decls}
namespace assets {
namespace {
struct Row { const char* name; const unsigned char* begin; const unsigned char* end; };
const Row kRows[] = {
${rows}    {nullptr, nullptr, nullptr},
};
}  // namespace
std::span<const unsigned char> Find(std::string_view name) {
  for (const Row* r = kRows; r->name; ++r)
    if (name == r->name) return {r->begin, static_cast<std::size_t>(r->end - r->begin)};
  return {};
}
}  // namespace assets
" @ONLY)
  add_library(${target} STATIC ${asm} ${cpp})
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS "${files}")
  # Only the table's own file reads Assets.h: the whole source root goes no further than here.
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
