// The clock's time text from the C library's locale data. A locale is compiled once into a list of
// pieces (literal text and the few conversions a time format uses), with every text already in
// UTF-8; writing a time is then only digits and copies, so the frame thread can do it every frame
// without allocating. A conversion the list does not know is left to strftime_l and, for a locale
// in another code set, turned into UTF-8 with the locale's own converter.
#include "platform/locale/TimeFormat.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

namespace locale {

namespace {

// The longest piece strftime_l may give for one unknown conversion, and the time format's limit.
constexpr std::size_t kPieceLimit = 128;
constexpr std::size_t kFormatLimit = 512;

bool IsFlag(char c) {
  return c == '_' || c == '-' || c == '0' || c == '^' || c == '#';
}

// One conversion at text[i] == '%': its length (to the conversion character included), or 0 when
// the text ends inside it.
std::size_t ConversionLength(std::string_view text, std::size_t i) {
  std::size_t j = i + 1;
  while (j < text.size() && IsFlag(text[j])) ++j;
  while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
  if (j < text.size() && (text[j] == 'E' || text[j] == 'O')) ++j;
  return j < text.size() ? j + 1 - i : 0;
}

struct Token {
  bool conversion = false;
  std::string text;  // the literal, or the whole conversion ("%H", "%-I", "%OM")
  char kind() const { return conversion ? text.back() : 0; }
};

std::vector<Token> Tokenize(std::string_view format) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < format.size()) {
    if (format[i] == '%') {
      const std::size_t n = ConversionLength(format, i);
      if (n == 0) {  // a lone "%" at the end is text
        if (out.empty() || out.back().conversion) out.push_back({});
        out.back().text += format.substr(i);
        break;
      }
      if (format[i + n - 1] == '%') {  // "%%" is a literal "%"
        if (out.empty() || out.back().conversion) out.push_back({});
        out.back().text += '%';
      } else {
        out.push_back({true, std::string(format.substr(i, n))});
      }
      i += n;
    } else {
      if (out.empty() || out.back().conversion) out.push_back({});
      out.back().text += format[i++];
    }
  }
  return out;
}

std::string Join(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    if (t.conversion) {
      out += t.text;
    } else {
      for (char c : t.text) {
        out += c;
        if (c == '%') out += '%';
      }
    }
  }
  return out;
}

bool AllPunctuation(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c >= 0x80 || !std::ispunct(c)) return false;
  return true;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A code set name that means UTF-8.
bool IsUtf8(const char* codeset) {
  return codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

}  // namespace

std::string ExpandTimeFormat(std::string_view format, std::string_view ampm) {
  const std::string ampmFormat = ampm.empty() ? std::string("%I:%M:%S %p") : std::string(ampm);
  std::string out;
  for (const Token& t : Tokenize(format)) {
    if (!t.conversion) {
      out += Join({t});
      continue;
    }
    switch (t.kind()) {
      case 'r':
        out += ampmFormat == format ? "%I:%M:%S %p" : ampmFormat;
        break;
      case 'T':
        out += "%H:%M:%S";
        break;
      case 'R':
        out += "%H:%M";
        break;
      case 'X':
        out += "%H:%M:%S";
        break;  // the time format inside itself: the plain one
      default:
        out += t.text;
    }
  }
  return out;
}

std::string RemoveSeconds(std::string_view format) {
  std::vector<Token> tokens = Tokenize(format);
  for (std::size_t k = 0; k < tokens.size();) {
    if (!(tokens[k].conversion && tokens[k].kind() == 'S')) {
      ++k;
      continue;
    }
    const bool hasPre = k > 0 && !tokens[k - 1].conversion;
    if (hasPre && AllPunctuation(tokens[k - 1].text)) {
      // "%M:%S": the seconds go with the separator before them.
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(k - 1),
                   tokens.begin() + static_cast<std::ptrdiff_t>(k + 1));
      k = k - 1;
      continue;
    }
    // "%M분 %S초": the seconds go with their unit after them and the blank before them.
    if (k + 1 < tokens.size() && !tokens[k + 1].conversion) {
      // The unit is the word after the seconds, touching them ("%S초") or after a blank ("%S s").
      std::string& post = tokens[k + 1].text;
      std::size_t n = 0;
      while (n < post.size() && IsBlank(post[n])) ++n;
      std::size_t m = n;
      while (m < post.size() && !IsBlank(post[m])) ++m;
      if (m > n) post.erase(0, m);
      if (post.empty()) tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(k + 1));
    }
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(k));
    if (hasPre) {
      std::string& pre = tokens[k - 1].text;
      while (!pre.empty() && IsBlank(pre.back())) pre.pop_back();
      if (pre.empty()) {
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(k - 1));
        --k;
      }
    } else if (k < tokens.size() && !tokens[k].conversion && k == 0) {
      // A format that starts with the seconds: no blank is left in front.
      std::string& post = tokens[k].text;
      std::size_t n = 0;
      while (n < post.size() && IsBlank(post[n])) ++n;
      post.erase(0, n);
      if (post.empty()) tokens.erase(tokens.begin());
    }
  }
  // Blanks left at either end by a removed piece go too.
  if (!tokens.empty() && !tokens.back().conversion) {
    std::string& t = tokens.back().text;
    while (!t.empty() && IsBlank(t.back())) t.pop_back();
    if (t.empty()) tokens.pop_back();
  }
  return Join(tokens);
}

// --- a compiled locale ------------------------------------------------------------------------

class TimeLocale {
 public:
  enum class Kind { Text, Hour24, Hour24Blank, Hour12, Minute, Second, Marker, MarkerLower, Other };
  struct Piece {
    Kind kind = Kind::Text;
    std::string text;  // UTF-8 text, or the conversion strftime_l writes
  };

  TimeLocale(std::string name, locale_t loc) : FName(std::move(name)), FLocale(loc) {}
  ~TimeLocale() {
    if (FConvert != reinterpret_cast<iconv_t>(-1)) iconv_close(FConvert);
    if (FLocale) freelocale(FLocale);
  }
  TimeLocale(const TimeLocale&) = delete;
  TimeLocale& operator=(const TimeLocale&) = delete;

  const std::string& Name() const { return FName; }

  // Builds the pieces from the locale's own format (with or without seconds) and its markers.
  void Compile(std::string_view format, std::string_view am, std::string_view pm, const char* codeset) {
    if (!IsUtf8(codeset) && codeset && *codeset) {
      FConvert = iconv_open("UTF-8", codeset);
    }
    FAm = ToUtf8(am);
    FPm = ToUtf8(pm);
    for (const char* which : {"full", "short"}) {
      std::vector<Piece>& pieces = which[0] == 'f' ? FFull : FShort;
      const std::string f = which[0] == 'f' ? std::string(format) : RemoveSeconds(format);
      for (const Token& t : Tokenize(f)) pieces.push_back(Compiled(t));
    }
  }

  // Writes the time; false when it does not fit.
  bool Write(const std::tm& tm, bool seconds, char* out, std::size_t size) const {
    std::size_t at = 0;
    auto put = [&](std::string_view s) {
      if (at + s.size() >= size) return false;
      std::memcpy(out + at, s.data(), s.size());
      at += s.size();
      return true;
    };
    auto number = [&](int v, int width, char pad) {
      char digits[8];
      int n = 0;
      do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
      } while (v > 0 && n < 8);
      char text[8];
      int m = 0;
      while (n + m < width) text[m++] = pad;
      while (n > 0) text[m++] = digits[--n];
      return put({text, static_cast<std::size_t>(m)});
    };
    for (const Piece& p : seconds ? FFull : FShort) {
      bool ok = true;
      const int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
      switch (p.kind) {
        case Kind::Text:
          ok = put(p.text);
          break;
        case Kind::Hour24:
          ok = number(tm.tm_hour, 2, '0');
          break;
        case Kind::Hour24Blank:
          ok = number(tm.tm_hour, 2, ' ');
          break;
        case Kind::Hour12:
          ok = number(hour12, 1, '0');
          break;
        case Kind::Minute:
          ok = number(tm.tm_min, 2, '0');
          break;
        case Kind::Second:
          ok = number(tm.tm_sec, 2, '0');
          break;
        case Kind::Marker:
          ok = put(tm.tm_hour < 12 ? FAm : FPm);
          break;
        case Kind::MarkerLower:
          ok = put(tm.tm_hour < 12 ? FAmLower : FPmLower);
          break;
        case Kind::Other:
          ok = WriteOther(p.text, tm, out, size, at);
          break;
      }
      if (!ok) return false;
    }
    if (at >= size) return false;
    out[at] = '\0';
    return true;
  }

 private:
  Piece Compiled(const Token& t) {
    if (!t.conversion) return {Kind::Text, ToUtf8(t.text)};
    if (t.text.size() == 2) {
      switch (t.kind()) {
        case 'H':
          return {Kind::Hour24, {}};
        case 'k':
          return {Kind::Hour24Blank, {}};
        case 'I':
        case 'l':
          return {Kind::Hour12, {}};  // a 12-hour hour is read without its leading zero
        case 'M':
          return {Kind::Minute, {}};
        case 'S':
          return {Kind::Second, {}};
        case 'p':
          return {Kind::Marker, {}};
        case 'P':
          FAmLower = Lower(FAm);
          FPmLower = Lower(FPm);
          return {Kind::MarkerLower, {}};
        case 'n':
          return {Kind::Text, "\n"};
        case 't':
          return {Kind::Text, "\t"};
        default:
          break;
      }
    }
    if (t.text == "%-I" || t.text == "%-l") return {Kind::Hour12, {}};
    return {Kind::Other, t.text};
  }

  static std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }

  // Text in the locale's code set as UTF-8 (unchanged for a UTF-8 locale; "?" for what the
  // converter refuses).
  std::string ToUtf8(std::string_view text) const {
    if (FConvert == reinterpret_cast<iconv_t>(-1) || text.empty()) return std::string(text);
    std::string out(text.size() * 4 + 8, '\0');
    std::size_t outLength = 0;
    if (!Convert(text, out.data(), out.size(), outLength)) return std::string(text);
    out.resize(outLength);
    return out;
  }

  bool Convert(std::string_view text, char* out, std::size_t size, std::size_t& written) const {
    std::lock_guard lock(FConvertLock);
    iconv(FConvert, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* to = out;
    std::size_t toLeft = size;
    while (inLeft > 0) {
      if (iconv(FConvert, &in, &inLeft, &to, &toLeft) != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG || toLeft == 0) return false;
      // A byte the code set does not have: a "?" in its place, then on.
      *to++ = '?';
      --toLeft;
      ++in;
      --inLeft;
    }
    written = size - toLeft;
    return true;
  }

  bool WriteOther(const std::string& conversion, const std::tm& tm, char* out, std::size_t size,
                  std::size_t& at) const {
    char piece[kPieceLimit];
    const std::size_t n = strftime_l(piece, sizeof piece, conversion.c_str(), &tm, FLocale);
    if (FConvert == reinterpret_cast<iconv_t>(-1)) {
      if (at + n >= size) return false;
      std::memcpy(out + at, piece, n);
      at += n;
      return true;
    }
    std::size_t written = 0;
    if (at >= size || !Convert({piece, n}, out + at, size - at - 1, written)) return false;
    at += written;
    return true;
  }

  std::string FName;
  locale_t FLocale = nullptr;
  iconv_t FConvert = reinterpret_cast<iconv_t>(-1);
  mutable std::mutex FConvertLock;  // the converter keeps state: one user at a time
  std::string FAm, FPm, FAmLower, FPmLower;
  std::vector<Piece> FFull, FShort;
};

namespace {

// Every locale compiled so far, for the life of the process (the clock holds pointers to them).
struct Registry {
  std::mutex lock;
  std::vector<std::unique_ptr<TimeLocale>> named;
  std::vector<std::unique_ptr<TimeLocale>> made;
  const TimeLocale* last = nullptr;  // the locale GetThreadLocale found last time
};

Registry& Locales() {
  static Registry* registry = new Registry;  // never freed: frames may run while the program ends
  return *registry;
}

// Opens and compiles a named locale; nullptr when the machine has none of that name.
std::unique_ptr<TimeLocale> Open(const char* name) {
  locale_t loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name, nullptr);
  if (!loc) return nullptr;
  auto compiled = std::make_unique<TimeLocale>(name, loc);
  const std::string tFmt = nl_langinfo_l(T_FMT, loc);
  const std::string ampm = nl_langinfo_l(T_FMT_AMPM, loc);
  std::string format = ExpandTimeFormat(tFmt.empty() ? "%H:%M:%S" : tFmt, ampm);
  if (format.size() > kFormatLimit) format = "%H:%M:%S";
  compiled->Compile(format, nl_langinfo_l(AM_STR, loc), nl_langinfo_l(PM_STR, loc),
                    nl_langinfo_l(CODESET, loc));
  return compiled;
}

const TimeLocale* FindOrOpen(Registry& r, const char* name) {
  for (const auto& l : r.named)
    if (l->Name() == name) return l.get();
  std::unique_ptr<TimeLocale> opened = Open(name);
  if (!opened) return nullptr;
  r.named.push_back(std::move(opened));
  return r.named.back().get();
}

}  // namespace

void GetLocalTime(SYSTEMTIME* time) {
  if (!time) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm tm{};
  localtime_r(&now.tv_sec, &tm);
  time->wYear = static_cast<std::uint16_t>(tm.tm_year + 1900);
  time->wMonth = static_cast<std::uint16_t>(tm.tm_mon + 1);
  time->wDayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
  time->wDay = static_cast<std::uint16_t>(tm.tm_mday);
  time->wHour = static_cast<std::uint16_t>(tm.tm_hour);
  time->wMinute = static_cast<std::uint16_t>(tm.tm_min);
  time->wSecond = static_cast<std::uint16_t>(tm.tm_sec > 59 ? 59 : tm.tm_sec);  // a leap second reads 59
  time->wMilliseconds = static_cast<std::uint16_t>(now.tv_nsec / 1000000);
}

LCID GetThreadLocale() {
  const char* name = nl_langinfo(_NL_LOCALE_NAME(LC_TIME));
  if (!name || !*name) name = "C";
  Registry& r = Locales();
  std::lock_guard lock(r.lock);
  if (r.last && r.last->Name() == name) return r.last;
  const TimeLocale* found = FindOrOpen(r, name);
  if (!found) found = FindOrOpen(r, "C");
  r.last = found;
  return found;
}

LCID TimeLocaleNamed(const char* name) {
  if (!name) return nullptr;
  Registry& r = Locales();
  std::lock_guard lock(r.lock);
  return FindOrOpen(r, name);
}

LCID TimeLocaleFromFormat(std::string_view format, std::string_view am, std::string_view pm) {
  locale_t loc = newlocale(LC_TIME_MASK, "C", nullptr);
  if (!loc) return nullptr;
  auto made = std::make_unique<TimeLocale>("", loc);
  made->Compile(format, am, pm, "UTF-8");
  Registry& r = Locales();
  std::lock_guard lock(r.lock);
  r.made.push_back(std::move(made));
  return r.made.back().get();
}

int GetTimeFormatA(LCID locale, std::uint32_t flags, const SYSTEMTIME* time, const char* format, char* buffer,
                   int size) {
  if (!locale || format || !buffer || size <= 0) return 0;
  SYSTEMTIME now;
  if (!time) {
    GetLocalTime(&now);
    time = &now;
  }
  if (time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59) return 0;
  std::tm tm{};
  tm.tm_year = time->wYear - 1900;
  tm.tm_mon = time->wMonth > 0 ? time->wMonth - 1 : 0;
  tm.tm_mday = time->wDay > 0 ? time->wDay : 1;
  tm.tm_wday = time->wDayOfWeek % 7;
  tm.tm_hour = time->wHour;
  tm.tm_min = time->wMinute;
  tm.tm_sec = time->wSecond;
  if (!locale->Write(tm, (flags & TIME_NOSECONDS) == 0, buffer, static_cast<std::size_t>(size))) {
    buffer[0] = '\0';
    return 0;
  }
  return static_cast<int>(std::strlen(buffer)) + 1;
}

}  // namespace locale
