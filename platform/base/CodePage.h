#pragma once
// The system's code page is UTF-8. Texts stay byte strings with their own length (the markup
// routines, the settings store and every hand-over work on bytes); only the places that turn bytes
// into pictures, into the toolkit's strings or into files that must hold valid UTF-8 read them as
// characters, through this module. Text that arrives in another encoding is turned into UTF-8 where
// it arrives, with ToUtf8 (iconv), so that everything past that door is UTF-8.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace forms {

// The code page's name, as iconv and the locale database spell it.
inline constexpr std::string_view kCodePage = "UTF-8";

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// One character read from the front of a text.
struct Utf8Char {
  char32_t code = 0;         // U+FFFD for a malformed sequence
  std::uint32_t length = 0;  // bytes consumed: 1 … 4, 0 only for an empty text
  bool valid = false;
};

// Reads the character at the front of `text` (never more than `size` bytes). A malformed sequence
// (a stray continuation byte, a cut-short or overlong sequence, a surrogate, a value past U+10FFFF)
// reads as one U+FFFD for its longest valid-looking prefix, as Unicode recommends, so that the
// next character still starts where it should.
Utf8Char DecodeUtf8(const char* text, std::size_t size);

// Whether every byte of the text belongs to a well-formed UTF-8 sequence.
bool IsUtf8(std::string_view text);

// The text with every malformed sequence replaced by U+FFFD (the text itself when it is valid).
std::string ValidUtf8(std::string_view text);

// Appends the UTF-8 bytes of a code point (a surrogate or a value past U+10FFFF as U+FFFD).
void AppendUtf8(std::string& out, char32_t code);

// Texts crossing to and from places that require valid UTF-8 (the hive's TOML files, the X window
// system's names, the toolkit). The code page is UTF-8, so both only mend malformed sequences.
std::string Utf8FromAnsi(std::string_view text);
std::string AnsiFromUtf8(std::string_view text);

// Limits on what ToUtf8 accepts: a charset name longer than any registered one is no charset, and
// a text larger than any document the system reads is refused rather than converted.
inline constexpr std::size_t kMaxCharsetName = 64;
inline constexpr std::size_t kMaxConvertedBytes = std::size_t{64} << 20;

// `bytes` in the encoding `charset` names (as a feed's declaration or the locale's CODESET gives it:
// "windows-1251", "ISO-8859-1", "Shift_JIS", "utf-8", case ignored), turned into UTF-8. A sequence
// that is not valid in that encoding becomes U+FFFD and the conversion goes on. nullopt when the
// name is no charset iconv knows (or carries anything but letters, digits and "-_.:"), or when the
// text is larger than kMaxConvertedBytes. As on the web, "ISO-8859-1", "latin1" and "US-ASCII" are
// read as windows-1252, which they are in practice (its bytes 0x80 … 0x9F are the typographic
// quotes and dashes that such texts carry).
std::optional<std::string> ToUtf8(std::string_view bytes, std::string_view charset);

}  // namespace forms
