# One library per folder, each linking only what it may use, so that the build keeps the layers.
#
# A folder of the system's code (locations/, app/, engine/, sprites/, scene/, gadgets/, feeds/, settings/,
# config/, controls/) or a platform facility (platform/<name>/) holds a CMakeLists.txt of one call:
#
#   sorvanta_module(USES <folder>... [LIBS <library>...] [EXCLUDE <file>...])
#
#   USES     the folders whose headers this folder includes, named as folders ("platform/display",
#            "engine", "assets"); linked PUBLIC, since our headers include theirs.
#   LIBS     outside libraries (SDL2::SDL2, X11::X11, Qt6::Widgets …); always linked PRIVATE, so
#            their headers reach this folder's own files and no one else's.
#   EXCLUDE  files of the folder that are not part of its library (app/main.cpp).
#
# The library is sorvanta_<folder with "/" as "_"> (sorvanta_platform_sdl), made of every .cpp of
# the folder. Outside libraries belong to platform/ only, except that config/ and controls/ (the
# dialog's widgets) may link Qt. The system's folders also see a directory of stand-in headers for
# every third-party header that sits on the compiler's default path (X11, ALSA, libcurl, toml++,
# nlohmann-json, and SDL/FreeType/HarfBuzz by their long names), each an #error: so a file of engine/ that
# includes <SDL.h> or <X11/Xlib.h> does not compile.
#
# A module sees only the headers of its own folder and of the folders its USES reach (transitively):
# its include root is a directory of links to those folders alone (<build>/roots/<target>), so
# `#include "engine/Engine.h"` keeps its spelling and fails to compile in a folder that does not
# use engine. The programs' entry points, the tests, the benchmarks and the fuzz targets see the
# whole source root.
#
# The top-level CMakeLists.txt adds every folder that has a CMakeLists.txt and at the end checks
# that each folder named in USES exists and makes the include roots (sorvanta_check_modules).

set(SORVANTA_SYSTEM_FOLDERS locations app engine sprites scene gadgets feeds settings config controls)
set(SORVANTA_QT_FOLDERS config controls)
set(SORVANTA_FORBIDDEN_ROOTS SDL2 X11 alsa curl toml++ freetype2 harfbuzz fribidi fontconfig nlohmann xkbcommon)

# Writes the stand-in headers into <build>/forbidden-headers (only files that changed).
function(sorvanta_make_forbidden_headers)
  set(out ${PROJECT_BINARY_DIR}/forbidden-headers)
  set(bases /usr/include)
  if(CMAKE_LIBRARY_ARCHITECTURE)
    list(APPEND bases /usr/include/${CMAKE_LIBRARY_ARCHITECTURE})
  endif()
  foreach(base IN LISTS bases)
    foreach(root IN LISTS SORVANTA_FORBIDDEN_ROOTS)
      if(NOT IS_DIRECTORY ${base}/${root})
        continue()
      endif()
      file(GLOB_RECURSE headers RELATIVE ${base} ${base}/${root}/*)
      foreach(h IN LISTS headers)
        file(CONFIGURE OUTPUT ${out}/${h} CONTENT
          "#error \"<${h}> is a third-party header: the system's code reaches that library only through platform/\"\n")
      endforeach()
    endforeach()
  endforeach()
  set(SORVANTA_FORBIDDEN_DIR ${out} PARENT_SCOPE)
endfunction()

function(sorvanta_module)
  cmake_parse_arguments(PARSE_ARGV 0 M "" "" "USES;LIBS;EXCLUDE")
  if(M_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "sorvanta_module: unknown arguments ${M_UNPARSED_ARGUMENTS}")
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" id ${folder})
  set(target sorvanta_${id})

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(x IN LISTS M_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC Threads::Threads)

  set(uses)
  foreach(u IN LISTS M_USES)
    string(REPLACE "/" "_" uid ${u})
    list(APPEND uses sorvanta_${uid})
  endforeach()
  target_link_libraries(${target} PUBLIC ${uses})

  if(folder MATCHES "^platform/")
    target_link_libraries(${target} PRIVATE ${M_LIBS})
  else()
    target_include_directories(${target} BEFORE PRIVATE ${SORVANTA_FORBIDDEN_DIR})
    list(FIND SORVANTA_QT_FOLDERS ${folder} qt_ok)
    foreach(lib IN LISTS M_LIBS)
      if(NOT (qt_ok GREATER -1 AND lib MATCHES "^Qt6::"))
        message(FATAL_ERROR "${folder}: the system's code links no outside library (${lib}); "
                            "reach it through a facility of platform/")
      endif()
    endforeach()
    # The dialog's widgets show Qt's types in their headers, so Qt reaches whoever includes them.
    if(qt_ok GREATER -1)
      target_link_libraries(${target} PUBLIC ${M_LIBS})
    else()
      target_link_libraries(${target} PRIVATE ${M_LIBS})
    endif()
  endif()

  set_property(GLOBAL APPEND PROPERTY SORVANTA_MODULES ${target})
  string(REPLACE ";" "," uses_text "${M_USES}")
  set_property(GLOBAL APPEND PROPERTY SORVANTA_MODULE_USES "${folder}:${uses_text}")
endfunction()

# Writes <build>/roots/<target>: one symbolic link per folder the module may include from (its own
# and those its USES reach, transitively), named as the folder is in an #include line
# (roots/sorvanta_scene/engine -> <src>/engine, roots/sorvanta_scene/platform/sdl -> <src>/platform/sdl).
# Links no longer wanted go; the others are left alone, so a new configure rebuilds nothing.
function(sorvanta_make_roots target folders)
  set(dir ${PROJECT_BINARY_DIR}/roots/${target})
  set(wanted)
  foreach(f IN LISTS folders)
    list(APPEND wanted ${dir}/${f})
  endforeach()
  file(GLOB present LIST_DIRECTORIES true ${dir}/* ${dir}/platform/*)
  foreach(p IN LISTS present)
    if(IS_SYMLINK ${p} AND NOT p IN_LIST wanted)
      file(REMOVE ${p})
    endif()
  endforeach()
  foreach(f IN LISTS folders)
    set(link ${dir}/${f})
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} points)
      if(points STREQUAL "${PROJECT_SOURCE_DIR}/${f}")
        continue()
      endif()
      file(REMOVE ${link})
    endif()
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${f} ${link} SYMBOLIC)
  endforeach()
endfunction()

# Every folder named in USES must have been added. Then each module gets its include roots: its
# own folder and every folder its USES reach (our headers include their USES' headers), and no
# other, so an #include of a folder the module does not use fails to compile.
function(sorvanta_check_modules)
  get_property(entries GLOBAL PROPERTY SORVANTA_MODULE_USES)
  set(all_folders)
  foreach(entry IN LISTS entries)
    string(REGEX MATCH "^[^:]*" folder "${entry}")
    string(REGEX REPLACE "^[^:]*:" "" uses "${entry}")
    string(REPLACE "," ";" uses "${uses}")
    string(REPLACE "/" "_" id ${folder})
    set(uses_of_${id} ${uses})
    list(APPEND all_folders ${folder})
    foreach(u IN LISTS uses)
      string(REPLACE "/" "_" uid ${u})
      if(NOT TARGET sorvanta_${uid})
        message(FATAL_ERROR "${folder} uses ${u}, which has no library (no ${u}/CMakeLists.txt)")
      endif()
    endforeach()
  endforeach()
  foreach(folder IN LISTS all_folders)
    string(REPLACE "/" "_" id ${folder})
    set(reach ${folder})
    set(todo ${uses_of_${id}})
    while(todo)
      list(POP_FRONT todo u)
      if(u IN_LIST reach)
        continue()
      endif()
      list(APPEND reach ${u})
      string(REPLACE "/" "_" uid ${u})
      list(APPEND todo ${uses_of_${uid}})
    endwhile()
    sorvanta_make_roots(sorvanta_${id} "${reach}")
    target_include_directories(sorvanta_${id} PRIVATE ${PROJECT_BINARY_DIR}/roots/sorvanta_${id})
  endforeach()
endfunction()
