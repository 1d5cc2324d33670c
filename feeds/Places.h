#pragma once
// Where a location code lies: the first row of the location table with that code. The weather
// service asked by coordinates and the forecast page that F3 opens both start here.
#include <optional>
#include <string_view>

namespace feeds {

struct Place {
  double Latitude;   // degrees, north positive
  double Longitude;  // degrees, east positive
};

// The first row whose code is exactly `code`, or nothing ("unknown location code").
std::optional<Place> PlaceOf(std::string_view code);

}  // namespace feeds
