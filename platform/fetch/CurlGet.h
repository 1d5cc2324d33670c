#pragma once
// The fetch helper's GET (libcurl): one request with every limit of Wire.h, its failure as a
// reason in the reply. Linked into the helper program only.
#include "platform/fetch/Wire.h"

namespace fetch {

Reply Get(const Request& request);

}  // namespace fetch
