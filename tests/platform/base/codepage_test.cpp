// The code page is UTF-8: how bytes read as characters, how malformed bytes are mended, and how
// text in another encoding is converted where it arrives.
#include "platform/base/CodePage.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

using namespace forms;

namespace {
std::string Bytes(const char* s, std::size_t n) {
  return std::string(s, n);
}
}  // namespace

TEST(CodePage, TheCodePageIsUtf8) {
  EXPECT_EQ(kCodePage, "UTF-8");
}

TEST(CodePage, CharactersReadFromTheFront) {
  struct Case {
    std::string text;
    std::size_t size;  // bytes the reader may look at
    char32_t code;
    std::uint32_t length;
    bool valid;
  } cases[] = {
      {"A", 1, U'A', 1, true},
      {"\xC3\xBC", 2, U'\u00FC', 2, true},
      {"\xE2\x80\x93x", 4, U'\u2013', 3, true},
      {"\xE6\x9D\xB1", 3, U'\u6771', 3, true},
      {"\xF0\x9F\x94\xA5", 4, U'\U0001F525', 4, true},
      {"\xEF\xBF\xBF", 3, U'\uFFFF', 3, true},
      {"\xF4\x8F\xBF\xBF", 4, U'\U0010FFFF', 4, true},
      {Bytes("\0", 1), 1, 0, 1, true},
      // malformed: one U+FFFD for the longest prefix that could have begun a character
      {"\x80", 1, 0xFFFD, 1, false},      // a stray continuation byte
      {"\xC0\xAF", 2, 0xFFFD, 1, false},  // an overlong lead
      {"\xC1\xBF", 2, 0xFFFD, 1, false},
      {"\xE0\x80\xAF", 3, 0xFFFD, 1, false},      // overlong three-byte form
      {"\xED\xA0\x80", 3, 0xFFFD, 1, false},      // a surrogate
      {"\xF4\x90\x80\x80", 4, 0xFFFD, 1, false},  // past U+10FFFF
      {"\xF5\x80\x80\x80", 4, 0xFFFD, 1, false},
      {"\xFF", 1, 0xFFFD, 1, false},
      {"\xE2\x82", 2, 0xFFFD, 2, false},  // cut short by the end
      {"\xE2\x82"
       "A",
       3, 0xFFFD, 2, false},  // cut short by a new character
      {"\xF0\x9F\x94", 3, 0xFFFD, 3, false},
      {"\xE2\x82\xAC", 2, 0xFFFD, 2, false},  // the length given ends it: the third byte is not read
      {"\xC3\xBC", 1, 0xFFFD, 1, false},
      {"", 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    const Utf8Char r = DecodeUtf8(c.text.data(), c.size);
    EXPECT_EQ(static_cast<std::uint32_t>(r.code), static_cast<std::uint32_t>(c.code))
        << testing::PrintToString(c.text);
    EXPECT_EQ(r.length, c.length) << testing::PrintToString(c.text);
    EXPECT_EQ(r.valid, c.valid) << testing::PrintToString(c.text);
  }
}

TEST(CodePage, MalformedSequencesAreMendedWithReplacementCharacters) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"Z\xC3\xBCrich \xE2\x80\x93 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xE2\x80\x93 "
       "\xE6\x9D\xB1\xE4\xBA\xAC",
       "Z\xC3\xBCrich \xE2\x80\x93 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xE2\x80\x93 "
       "\xE6\x9D\xB1\xE4\xBA\xAC"},
      {"Z\xFCrich", "Z\xEF\xBF\xBDrich"},  // a Windows-1252 byte
      {"\xE2\x82"
       "A",
       "\xEF\xBF\xBD"
       "A"},
      {"\xF0\x80\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // four bytes, four marks
      {"a\xED\xA0\x80z", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"},
      {"\xC3", "\xEF\xBF\xBD"},
      {Bytes("a\0b", 3), Bytes("a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValidUtf8(c.in), c.out) << testing::PrintToString(c.in);
    EXPECT_EQ(IsUtf8(c.in), c.in == c.out) << testing::PrintToString(c.in);
    EXPECT_TRUE(IsUtf8(ValidUtf8(c.in)));
    // Both crossings of the code page are the same mending.
    EXPECT_EQ(Utf8FromAnsi(c.in), c.out);
    EXPECT_EQ(AnsiFromUtf8(c.in), c.out);
  }
}

TEST(CodePage, EveryCodePointComesBackThroughItsBytes) {
  for (char32_t c = 0; c <= 0x10FFFF; c += (c < 0x3000 ? 1 : 97)) {
    std::string bytes;
    AppendUtf8(bytes, c);
    const Utf8Char back = DecodeUtf8(bytes.data(), bytes.size());
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    ASSERT_EQ(static_cast<std::uint32_t>(back.code), surrogate ? 0xFFFDu : static_cast<std::uint32_t>(c))
        << std::hex << static_cast<std::uint32_t>(c);
    ASSERT_EQ(back.length, bytes.size());
  }
  std::string big;
  AppendUtf8(big, 0x110000);
  EXPECT_EQ(big, "\xEF\xBF\xBD");
}

TEST(CodePage, TextsInOtherEncodingsAreConvertedToUtf8) {
  struct Case {
    std::string bytes, charset, utf8;
  } cases[] = {
      {"\xCF\xF0\xE8\xE2\xE5\xF2", "windows-1251",
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},  // Привет
      {"\xF0\xD2\xC9\xD7\xC5\xD4", "KOI8-R", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"Z\xFCrich", "ISO-8859-1", "Z\xC3\xBCrich"},
      {"\x93quoted\x94 \x80", "iso-8859-1",
       "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC"},  // as the web reads it
      {"caf\xE9", "Windows-1252", "caf\xC3\xA9"},
      {"\xE1\xE5\xEC", "ISO-8859-8", "\xD7\x91\xD7\x95\xD7\x9C"},     // Hebrew
      {"\x93\x8C\x8B\x9E", "Shift_JIS", "\xE6\x9D\xB1\xE4\xBA\xAC"},  // 東京
      {"\xB1\xB1\xBE\xA9", "GB2312", "\xE5\x8C\x97\xE4\xBA\xAC"},     // 北京
      {Bytes("\xFF\xFE"
             "A\0\xFC\0",
             6),
       "UTF-16", "A\xC3\xBC"},
      {"Z\xC3\xBCrich", "utf-8", "Z\xC3\xBCrich"},
      {"Z\xFCrich", "UTF8", "Z\xEF\xBF\xBDrich"},
      {"A\x80"
       "B",
       "US-ASCII",
       "A\xE2\x82\xAC"
       "B"},
      {"\x93\x8C\xFF\x8B\x9E", "SHIFT_JIS", "\xE6\x9D\xB1\xEF\xBF\xBD\xE4\xBA\xAC"},  // a bad byte, then on
      {"\x93", "Shift_JIS", "\xEF\xBF\xBD"},                                          // cut off at the end
      {"", "windows-1251", ""},
  };
  for (const auto& c : cases) {
    const auto out = ToUtf8(c.bytes, c.charset);
    ASSERT_TRUE(out.has_value()) << c.charset;
    EXPECT_EQ(*out, c.utf8) << c.charset << " " << testing::PrintToString(c.bytes);
    EXPECT_TRUE(IsUtf8(*out));
  }
}

TEST(CodePage, UnknownOrUnsafeCharsetNamesConvertNothing) {
  for (std::string_view charset : std::initializer_list<std::string_view>{
           "", "no-such-charset", "UTF-8//TRANSLIT", "windows-1251//IGNORE", "../../etc", "utf 8", "koi8-r\n",
           std::string_view("utf-8\0x", 7)})
    EXPECT_FALSE(ToUtf8("text", charset).has_value()) << testing::PrintToString(std::string(charset));
  EXPECT_FALSE(ToUtf8("text", std::string(kMaxCharsetName + 1, 'a')).has_value());
  const std::string huge(kMaxConvertedBytes + 1, 'a');
  EXPECT_FALSE(ToUtf8(huge, "windows-1252").has_value());
  EXPECT_FALSE(ToUtf8(huge, "utf-8").has_value());
}

TEST(CodePage, LongTextsConvertWhole) {
  std::string cyrillic;
  for (int i = 0; i < 50000; ++i) cyrillic += static_cast<char>(0xC0 + i % 64);
  const auto out = ToUtf8(cyrillic, "windows-1251");
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->size(), cyrillic.size() * 2);  // every letter two bytes, none lost at a buffer's edge
  EXPECT_TRUE(IsUtf8(*out));
  EXPECT_EQ(out->substr(0, 2), "\xD0\x90");  // А
}
