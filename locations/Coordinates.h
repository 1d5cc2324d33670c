#pragma once
// The location table's codes and coordinates alone, row for row as in kCities (Locations.h): what
// the show needs to ask for the weather by coordinates. It is generated from the same data file as
// the whole table (cmake/PlaceCoordinates.cmake), so the show carries 32 bytes a place instead of
// the whole record, and none of the names it never shows.
#include "locations/Locations.h"

namespace locations {

struct TPlacePoint {
  char Code[12];  // as TCityRecord::Code: zero-filled, at most 11 characters
  double Latitude;
  double Longitude;
};

extern const TPlacePoint kPlacePoints[kCityCount];

}  // namespace locations
