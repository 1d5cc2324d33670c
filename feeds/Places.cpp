// The location table is searched row by row: 23,924 rows once per refresh (every 30 minutes) or
// once per F3 cost less than keeping an index. It is the codes-and-coordinates part of the table
// (Coordinates.h), so the show carries none of the names it never shows.
#include "feeds/Places.h"

#include <cstring>

#include "locations/Coordinates.h"

namespace feeds {

std::optional<Place> PlaceOf(std::string_view code) {
  if (code.empty() || code.size() >= sizeof(locations::TPlacePoint::Code)) return std::nullopt;
  for (const locations::TPlacePoint& city : locations::kPlacePoints) {
    const std::size_t length = ::strnlen(city.Code, sizeof city.Code);
    if (std::string_view(city.Code, length) == code) return Place{city.Latitude, city.Longitude};
  }
  return std::nullopt;
}

}  // namespace feeds
