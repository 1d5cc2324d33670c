/*
 * Decodes and encodes UTF-8 by hand, and turns other encodings into UTF-8 through iconv.
 * DecodeUtf8 reads one character and, on a malformed sequence, consumes only its longest
 * valid-looking prefix. IsUtf8 and ValidUtf8 walk a text with it: ValidUtf8 copies each valid
 * sequence and writes one U+FFFD for each malformed prefix. ToUtf8 checks the charset name and the
 * size, reads Latin-1 and ASCII names as windows-1252 and runs iconv into a 4096-byte buffer,
 * putting U+FFFD in place of each byte iconv rejects.
 */
#include "platform/base/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace forms {

namespace {

bool Continuation(unsigned char b) {
  // Continuation bytes have the form 10xxxxxx.
  return (b & 0xC0) == 0x80;
}

bool Ascii(std::string_view a, std::string_view b) {
  // Compares ignoring case, for ASCII letters only, whatever the locale.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) {
             return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return lower(x) == lower(y);
         });
}

bool CharsetNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == ':';
}

// iconv's handle, closed when the conversion ends however it ends.
struct IconvCloser {
  // The deleter of Converter, run when the handle goes out of scope on any return path.
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

}  // namespace

Utf8Char DecodeUtf8(const char* text, std::size_t size) {
  if (size == 0 || !text) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char lead = p[0];
  // Example: E2 82 AC has a lead in E0..EF, so length is 3 and code is 2. Then 2<<6 | 0x02 = 130,
  // and 130<<6 | 0x2C = 8364 = U+20AC.
  if (lead < 0x80) return {lead, 1, true};
  // The second byte's range depends on the lead (no overlong forms, no surrogates, nothing past
  // U+10FFFF); every later byte is a plain continuation byte.
  std::uint32_t length = 0;
  // The bounds on the second byte: E0 needs A0 and up (no overlong form), ED at most 9F (no
  // surrogate), F0 90 and up (no overlong form), F4 at most 8F (nothing past U+10FFFF).
  unsigned char low = 0x80, high = 0xBF;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // Leads 80..C1 and F5..FF are each one bad byte.
    return {kReplacementCharacter, 1, false};
  }
  for (std::uint32_t k = 1; k < length; ++k) {
    // The end of the text also ends the sequence. A bad byte at position k consumes only the k
    // bytes before it, so for E2 82 'A' two bytes become U+FFFD and 'A' is read next.
    const bool fits = k < size && (k == 1 ? p[k] >= low && p[k] <= high : Continuation(p[k]));
    if (!fits) return {kReplacementCharacter, k, false};
    code = (code << 6) | (p[k] & 0x3F);
  }
  return {code, length, true};
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text.data() + i, text.size() - i);
    if (!c.valid) return false;
    i += c.length;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Surrogates and values past U+10FFFF are written as U+FFFD.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string ValidUtf8(std::string_view text) {
  // The common valid case is copied whole, without rebuilding it character by character.
  if (IsUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text.data() + i, text.size() - i);
    if (c.valid)
      out.append(text.data() + i, c.length);
    else
      AppendUtf8(out, kReplacementCharacter);
    // An invalid read still has a length of at least 1, so the loop always advances.
    i += c.length;
  }
  return out;
}

std::string Utf8FromAnsi(std::string_view text) {
  return ValidUtf8(text);
}

std::string AnsiFromUtf8(std::string_view text) {
  return ValidUtf8(text);
}

std::optional<std::string> ToUtf8(std::string_view bytes, std::string_view charset) {
  // An empty or overlong name, or a text over kMaxConvertedBytes, is refused before iconv is
  // opened.
  if (charset.empty() || charset.size() > kMaxCharsetName || bytes.size() > kMaxConvertedBytes)
    return std::nullopt;
  if (!std::all_of(charset.begin(), charset.end(), CharsetNameChar)) return std::nullopt;
  // UTF-8 needs no iconv; it is only mended.
  if (Ascii(charset, "utf-8") || Ascii(charset, "utf8")) return ValidUtf8(bytes);
  std::string name(charset);
  // Names on this list are read as windows-1252. Any other name goes to iconv as given.
  for (std::string_view webLatin : {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "l1", "us-ascii",
                                    "ascii", "ansi_x3.4-1968", "cp819", "ibm819"})
    if (Ascii(charset, webLatin)) name = "WINDOWS-1252";

  iconv_t raw = iconv_open("UTF-8", name.c_str());
  // iconv_open returns (iconv_t)-1 for an encoding it does not know.
  if (raw == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  const Converter cd(raw);

  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2 + 16);
  char* in = const_cast<char*>(bytes.data());  // iconv's signature; it only reads the input
  std::size_t inLeft = bytes.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* o = buffer;
    std::size_t oLeft = sizeof buffer;
    const std::size_t r = iconv(raw, &in, &inLeft, &o, &oLeft);
    // iconv advances in, inLeft, o and oLeft, so whatever it wrote is appended, even when it then
    // fails.
    out.append(buffer, static_cast<std::size_t>(o - buffer));
    // E2BIG means only that the buffer is full; the next pass starts with it empty. A successful
    // call leaves inLeft at 0 and ends the loop.
    if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ or EINVAL skips one input byte. Any other error gives nullopt.
    if (errno != EILSEQ && errno != EINVAL) return std::nullopt;
    // A byte that starts no character of this encoding, or a character cut off at the end.
    AppendUtf8(out, kReplacementCharacter);
    ++in;
    --inLeft;
  }
  char* o = buffer;  // the closing bytes of a stateful encoding
  std::size_t oLeft = sizeof buffer;
  // A call with no input writes the bytes that return a stateful encoding to its initial state.
  if (iconv(raw, nullptr, nullptr, &o, &oLeft) != static_cast<std::size_t>(-1))
    out.append(buffer, static_cast<std::size_t>(o - buffer));
  return out;
}

}  // namespace forms
