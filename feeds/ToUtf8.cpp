/*
 * Converts text in a named charset to UTF-8 with iconv, growing the output buffer as needed.
 * UTF-8, ASCII and empty names are returned as they came; an unknown name or bytes iconv rejects
 * give nothing.
 */
#include "feeds/ToUtf8.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>

namespace feeds {

std::optional<std::string> ToUtf8(std::string_view text, const std::string& charset) {
  std::string name;
  // Lowercased so that "UTF-8" or "ASCII" also take the pass-through.
  for (char c : charset) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name.empty() || name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii")
    return std::string(text);
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  out.resize(text.size() * 4 + 16);  // every single byte becomes at most four
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* dst = out.data();
  std::size_t outLeft = out.size();
  bool ok = true;
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) {
        // The resize can move the buffer, so dst is rebuilt from the bytes already written.
        const std::size_t used = out.size() - outLeft;
        out.resize(out.size() * 2);
        dst = out.data() + used;
        outLeft = out.size() - used;
        continue;
      }
      ok = false;  // an invalid or cut-off sequence
      break;
    }
  }
  // The flush call writes any closing shift bytes; if it fails, the whole result is dropped.
  if (ok && iconv(cd, nullptr, nullptr, &dst, &outLeft) == static_cast<std::size_t>(-1)) ok = false;
  iconv_close(cd);
  if (!ok) return std::nullopt;
  // Drops the unused tail of the buffer.
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace feeds
