#pragma once
// The local time and its text in the user's locale convention for times (LC_TIME), without
// seconds: what the clock gadget asks of the platform. The format is the locale's own time format
// (nl_langinfo's T_FMT, with %r, %T, %X and %R opened up) with the seconds and their separator
// taken out, a 12-hour hour written without its leading zero ("9:05 PM"), and every text of a
// locale whose code set is not UTF-8 turned into UTF-8 when the locale is first used.
//
// A locale's format is worked out once and kept for the life of the process; formatting a time
// afterwards allocates nothing, so the clock may do it every frame.
#include <cstdint>
#include <string>
#include <string_view>

namespace locale {

struct SYSTEMTIME {
  std::uint16_t wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0;
  std::uint16_t wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};

// The local time now.
void GetLocalTime(SYSTEMTIME* time);

class TimeLocale;
using LCID = const TimeLocale*;

inline constexpr std::uint32_t LOCALE_NOUSEROVERRIDE = 0x80000000u;
inline constexpr std::uint32_t TIME_NOSECONDS = 0x2u;

// The locale for times of the calling thread (its uselocale, else the process's LC_TIME); never
// nullptr (the C locale when the named one cannot be opened).
LCID GetThreadLocale();

// A locale for times by name ("de_DE.UTF-8", "C", ""), or nullptr when this machine has none.
LCID TimeLocaleNamed(const char* name);

// A locale whose time format is `format` (strftime conversions) with the AM and PM markers given
// in UTF-8; kept for the life of the process. For formats no installed locale has.
LCID TimeLocaleFromFormat(std::string_view format, std::string_view am = "AM", std::string_view pm = "PM");

// Writes `time` (nullptr: now) in `locale`'s time format into `buffer` of `size` bytes as UTF-8,
// with a closing NUL. TIME_NOSECONDS leaves out the seconds (the only way the clock asks; without
// it the seconds stay). `format` must be nullptr (the locale's own). Returns the bytes written with
// the NUL, or 0 when the buffer is too small or an argument is wrong.
int GetTimeFormatA(LCID locale, std::uint32_t flags, const SYSTEMTIME* time, const char* format, char* buffer,
                   int size);

// --- the rules, for the tests ---

// The locale's time format with its composite conversions opened up: %r as `ampm`, %T as
// %H:%M:%S, %R as %H:%M, %X as the format itself (only once).
std::string ExpandTimeFormat(std::string_view format, std::string_view ampm);

// The format without its seconds: "%H:%M:%S" → "%H:%M", "%I:%M:%S %p" → "%I:%M %p",
// "%H.%M.%S" → "%H.%M", "%H시 %M분 %S초" → "%H시 %M분". A seconds conversion after punctuation goes
// with that punctuation; otherwise it goes with the word after it (its unit) and the blank before.
std::string RemoveSeconds(std::string_view format);

}  // namespace locale
