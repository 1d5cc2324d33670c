// The "Weather" page: the weather location picker and the temperature units. It works on
// FWeatherCode and FTDegree; so far the page holds only its caption.
#include "config/Configuration.h"

namespace config {

void TForm2::CreateWeatherPage() {}

}  // namespace config
