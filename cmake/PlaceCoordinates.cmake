# The show's part of the weather location table: each place's code and coordinates, in table order,
# generated at configure time from assets/locations/Cities.tsv (name, code, country, latitude,
# longitude). The show looks a code up to ask for the weather by coordinates and needs no names;
# the settings program carries the whole table (locations/LocationsTable.cpp). Both come
# from the same rows, and tests/assets/locations_test.cpp holds them equal.
function(sorvanta_place_coordinates target tsv)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/PlaceCoordinates.cpp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tsv})
  file(READ ${tsv} text)
  # The header line goes; every other line becomes one row. The table is checked before it is
  # rewritten: a code of letters and digits, two decimal numbers.
  # (Not with a REGEX REPLACE of "^…": CMake anchors ^ again after every match.)
  string(FIND "${text}" "\n" header_end)
  math(EXPR body_start "${header_end} + 1")
  string(SUBSTRING "${text}" ${body_start} -1 text)
  set(number "-?[0-9]+(\\.[0-9]+)?")
  string(REGEX REPLACE "[^\t\n]*\t[A-Z0-9]+\t[0-9]+\t${number}\t${number}\n" "" rest "${text}")
  if(NOT rest STREQUAL "")
    string(SUBSTRING "${rest}" 0 200 rest)
    message(FATAL_ERROR "${tsv}: a row is not name, code, country, latitude, longitude: ${rest}")
  endif()
  string(REGEX REPLACE "[^\t\n]*\t([A-Z0-9]+)\t[0-9]+\t(${number})\t(${number})\n" "    {\"\\1\", \\2, \\4},\n"
         rows "${text}")
  file(CONFIGURE OUTPUT ${out} CONTENT "// Generated from assets/locations/Cities.tsv by cmake/PlaceCoordinates.cmake.
#include \"locations/Coordinates.h\"

namespace locations {

const TPlacePoint kPlacePoints[kCityCount] = {
${rows}};

}  // namespace locations
" @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()
