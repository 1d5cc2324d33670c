// The locale's time format without seconds: the rules on format strings, and real locales.
#include <gtest/gtest.h>

#include <cstring>

#include "Locales.h"
#include "platform/locale/TimeFormat.h"

namespace gadgets_test {
namespace {

// Drops %S along with the separator before it, or with the unit after it where the format writes
// one (초, 秒, s); a lone %S leaves nothing, and %Z and a literal %% stay.
TEST(TimeFormat, RemovesTheSecondsWithTheirSeparatorOrUnit) {
  struct Case {
    const char *format, *without;
  } cases[] = {
      {"%H:%M:%S", "%H:%M"},
      {"%I:%M:%S %p", "%I:%M %p"},
      {"%p %I:%M:%S", "%p %I:%M"},
      {"%H.%M.%S", "%H.%M"},
      {"%H시 %M분 %S초", "%H시 %M분"},
      {"%p %I시 %M분 %S초", "%p %I시 %M분"},
      {"%H时%M分%S秒", "%H时%M分"},
      {"%OH:%OM:%OS", "%OH:%OM"},
      {"%H:%M", "%H:%M"},
      {"%H h %M min %S s", "%H h %M min"},
      {"%S", ""},
      {"%H:%M:%S %Z", "%H:%M %Z"},
      {"100%% %H:%M:%S", "100%% %H:%M"},
  };
  for (const Case& c : cases) EXPECT_EQ(locale::RemoveSeconds(c.format), c.without) << c.format;
}

TEST(TimeFormat, OpensTheCompositeConversions) {
  // %r opens to the 12-hour format passed as the second argument, while %T and %X open to hours,
  // minutes and seconds even when no format is given.
  EXPECT_EQ(locale::ExpandTimeFormat("%r", "%I:%M:%S %p"), "%I:%M:%S %p");
  EXPECT_EQ(locale::ExpandTimeFormat("%T", ""), "%H:%M:%S");
  EXPECT_EQ(locale::ExpandTimeFormat("%R", ""), "%H:%M");
  EXPECT_EQ(locale::ExpandTimeFormat("%X", ""), "%H:%M:%S");
  EXPECT_EQ(locale::ExpandTimeFormat("%r", ""), "%I:%M:%S %p");    // a locale without a 12-hour format
  EXPECT_EQ(locale::ExpandTimeFormat("%r", "%r"), "%I:%M:%S %p");  // one that names itself
}

// The seconds vary from case to case, so a result without them shows that TIME_NOSECONDS dropped
// them.
locale::SYSTEMTIME Time(int h, int m, int s) {
  locale::SYSTEMTIME t;
  t.wYear = 2026;
  t.wMonth = 12;
  t.wDay = 12;
  t.wHour = static_cast<std::uint16_t>(h);
  t.wMinute = static_cast<std::uint16_t>(m);
  t.wSecond = static_cast<std::uint16_t>(s);
  return t;
}

std::string Format(locale::LCID l, const locale::SYSTEMTIME& t,
                   std::uint32_t flags = locale::TIME_NOSECONDS) {
  char buffer[256];
  // The returned count includes the terminating null, as the next check holds; 0 means failure and
  // gives an empty result.
  const int n = locale::GetTimeFormatA(l, flags, &t, nullptr, buffer, sizeof buffer);
  EXPECT_GT(n, 0);
  EXPECT_EQ(static_cast<std::size_t>(n), std::strlen(buffer) + 1);
  return n > 0 ? buffer : "";
}

TEST(TimeFormat, RealLocales) {
  struct Case {
    const char* locale;
    int h, m;
    const char* text;
  } cases[] = {
      {"en_US.UTF-8", 21, 5, "9:05 PM"},
      {"en_US.UTF-8", 0, 0, "12:00 AM"},
      {"en_US.UTF-8", 12, 30, "12:30 PM"},
      {"en_US.UTF-8", 9, 5, "9:05 AM"},
      {"de_DE.UTF-8", 22, 35, "22:35"},
      {"de_DE.UTF-8", 7, 5, "07:05"},
      {"C", 22, 35, "22:35"},
      {"ko_KR.UTF-8", 22, 35, "22시 35분"},
      {"zh_CN.UTF-8", 22, 35, "22时35分"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(EnsureLocale(c.locale)) << c.locale;
    const locale::LCID l = locale::TimeLocaleNamed(c.locale);
    ASSERT_NE(l, nullptr) << c.locale;
    // The seconds, 42, are dropped in each case; en_US leaves the hour unpadded and writes
    // midnight as 12:00 AM, while German pads 7 to 07.
    EXPECT_EQ(Format(l, Time(c.h, c.m, 42)), c.text) << c.locale;
  }
}

TEST(TimeFormat, WithSecondsWhenAskedWithoutTheFlag) {
  ASSERT_TRUE(EnsureLocale("de_DE.UTF-8"));
  // Flags of 0 keep the seconds, padded to two digits.
  EXPECT_EQ(Format(locale::TimeLocaleNamed("de_DE.UTF-8"), Time(22, 35, 9), 0), "22:35:09");
}

TEST(TimeFormat, TheThreadsLocaleFollowsLcTime) {
  {
    TimeLocaleScope scope("en_US.UTF-8");
    ASSERT_TRUE(scope.ok());
    // The thread's locale follows whatever LC_TIME the scope set, and goes back with it when the
    // scope ends.
    EXPECT_EQ(Format(locale::GetThreadLocale(), Time(21, 5, 0)), "9:05 PM");
  }
  {
    TimeLocaleScope scope("de_DE.UTF-8");
    ASSERT_TRUE(scope.ok());
    EXPECT_EQ(Format(locale::GetThreadLocale(), Time(21, 5, 0)), "21:05");
  }
}

TEST(TimeFormat, ALocaleInAnotherCodeSetGivesUtf8) {
  // A Korean locale in EUC-KR, made here with localedef: its hour and minute words come out in
  // UTF-8.
  ASSERT_TRUE(EnsureLocale("ko_KR.EUC-KR"));
  const locale::LCID l = locale::TimeLocaleNamed("ko_KR.EUC-KR");
  ASSERT_NE(l, nullptr);
  // The EUC-KR locale's words come out as UTF-8, the same bytes the UTF-8 locale gives.
  EXPECT_EQ(Format(l, Time(22, 35, 0)), "22시 35분");
  // The two extra arguments are marker texts, and a format without %p writes neither of them.
  const locale::LCID made = locale::TimeLocaleFromFormat("%H h %M", "vorm.", "nachm.");
  EXPECT_EQ(Format(made, Time(22, 35, 0)), "22 h 35");
}

TEST(TimeFormat, RefusesWhatItCannotWrite) {
  const locale::LCID l = locale::TimeLocaleFromFormat("%H:%M:%S");
  char small[4] = "xyz";
  const locale::SYSTEMTIME t = Time(22, 35, 0);
  // "22:35" and its null need 6 bytes, more than the 4 given, so the call returns 0 and leaves an
  // empty string.
  EXPECT_EQ(locale::GetTimeFormatA(l, locale::TIME_NOSECONDS, &t, nullptr, small, sizeof small), 0);
  EXPECT_EQ(small[0], '\0');
  char buffer[16];
  // A null locale, a format passed in place of the locale's own, and hour 24 are each refused with
  // 0.
  EXPECT_EQ(locale::GetTimeFormatA(nullptr, 0, &t, nullptr, buffer, sizeof buffer), 0);
  EXPECT_EQ(locale::GetTimeFormatA(l, 0, &t, "HH", buffer, sizeof buffer), 0);
  const locale::SYSTEMTIME bad = Time(24, 0, 0);
  EXPECT_EQ(locale::GetTimeFormatA(l, 0, &bad, nullptr, buffer, sizeof buffer), 0);
  // An unknown locale name gives no handle.
  EXPECT_EQ(locale::TimeLocaleNamed("xx_NOWHERE.UTF-8"), nullptr);
}

TEST(TimeFormat, NowIsTheLocalTime) {
  locale::SYSTEMTIME now;
  locale::GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2024);
  EXPECT_LE(now.wHour, 23);
  EXPECT_LE(now.wSecond, 59);
  // A null time asks for the current local time.
  char buffer[64];
  EXPECT_GT(locale::GetTimeFormatA(locale::TimeLocaleFromFormat("%H:%M"), 0, nullptr, nullptr, buffer,
                                   sizeof buffer),
            0);
}

}  // namespace
}  // namespace gadgets_test
