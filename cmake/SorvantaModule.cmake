# One library per folder, each linking only what it may use, so that the build keeps the layers.
#
# A folder of the system's code (app/, engine/, sprites/, scene/, gadgets/, feeds/, settings/,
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
# The top-level CMakeLists.txt adds every folder that has a CMakeLists.txt and checks at the end
# that each folder named in USES exists (sorvanta_check_modules).

set(SORVANTA_SYSTEM_FOLDERS app engine sprites scene gadgets feeds settings config controls)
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
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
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

# Every folder named in USES must have been added.
function(sorvanta_check_modules)
  get_property(entries GLOBAL PROPERTY SORVANTA_MODULE_USES)
  foreach(entry IN LISTS entries)
    string(REGEX MATCH "^[^:]*" folder "${entry}")
    string(REGEX REPLACE "^[^:]*:" "" uses "${entry}")
    string(REPLACE "," ";" uses "${uses}")
    foreach(u IN LISTS uses)
      string(REPLACE "/" "_" uid ${u})
      if(NOT TARGET sorvanta_${uid})
        message(FATAL_ERROR "${folder} uses ${u}, which has no library (no ${u}/CMakeLists.txt)")
      endif()
    endforeach()
  endforeach()
endfunction()
