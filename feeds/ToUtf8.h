#pragma once
// Feed text arriving in another encoding, turned into UTF-8 where it arrives (iconv). The one
// place a feed's encoding is handled; the program-wide conversion helper can take its place.
#include <optional>
#include <string>
#include <string_view>

namespace feeds {

// `text` in `charset` (any name iconv knows, any case) as UTF-8. UTF-8, US-ASCII and an empty
// name pass unchanged. Nothing when the charset is unknown or the text is not valid in it.
std::optional<std::string> ToUtf8(std::string_view text, const std::string& charset);

}  // namespace feeds
