// The location table is searched row by row: 23,924 rows once per refresh (every 30 minutes) or
// once per F3 cost less than keeping an index.
#include "feeds/Places.h"

#include <cstring>

#include "config/locations/Locations.h"

namespace feeds {

std::optional<Place> PlaceOf(std::string_view code) {
  if (code.empty() || code.size() >= sizeof(locations::TCityRecord::Code)) return std::nullopt;
  for (const locations::TCityRecord& city : locations::kCities) {
    const std::size_t length = ::strnlen(city.Code, sizeof city.Code);
    if (std::string_view(city.Code, length) == code) return Place{city.Latitude, city.Longitude};
  }
  return std::nullopt;
}

}  // namespace feeds
