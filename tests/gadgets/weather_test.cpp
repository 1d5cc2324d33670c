// The weather gadget: the icon for every code, the texts and their places, the start values, and
// the frames without a device context or without an icon strip.
#include "gadgets/Weather.h"

#include <gtest/gtest.h>

#include <string>

#include "GadgetDisplay.h"

namespace gadgets_test {
namespace {

using gadgets::TKGW;
constexpr text::COLORREF kWhite = text::RGB(255, 255, 255);
// Gadget's top-left corner; the icons sit at +94 and +206 across, +8 down (665, 777, 706), the
// texts at +153 and +265 across, +29 down (724, 836, 727).
constexpr int kX = 571, kY = 698;
// Suffix the gadget puts after today's value and after tomorrow's high.
const std::string kDeg = "\xC2\xB0";

// Wires each test's gadget to an icon strip of 52-pixel frames stacked down the picture, and keeps
// an undrawn copy of that picture in icons for the expected pixels.
struct WeatherDisplay : sprites_test::SpriteDisplay {
  WeatherDisplay() {
    strip = Make<sprites::TKMV>();
    strip->SetPicture(Decoded("KMV3Weather"));
    strip->SetStretching(true);
    strip->SetShowX(0);
    strip->SetShowY(0);
    strip->SetOriginalHeight(52);
    strip->CreateDXMovie();
    strip->SetTransparency(false);
    gadget = Make<TKGW>();
    gadget->SetStretching(true);
    gadget->SetShowX(kX);
    gadget->SetShowY(kY);
    gadget->SetWeatherPicVCL(strip);
    icons = Decoded("KMV3Weather");
  }
  // Whether the icon at (x, y) is frame n of the strip.
  ::testing::AssertionResult IconAt(const Snapshot& s, int x, int y, int n) {
    // Frame n starts at row n × 52 of the copy, e.g. frame 48 at row 2496; the screen pixel's top
    // byte is masked off before comparing.
    for (int iy = 0; iy < 52; ++iy)
      for (int ix = 0; ix < 52; ++ix)
        if ((s.At(x + ix, y + iy) & 0xFFFFFF) != At(icons, ix, n * 52 + iy))
          return ::testing::AssertionFailure() << "icon " << n << " differs at (" << ix << ", " << iy << ")";
    return ::testing::AssertionSuccess();
  }
  // Adds both texts over what the back surface already holds, so the icons must be drawn there
  // first.
  Snapshot WithTexts(const std::string& today, const std::string& tomorrow) {
    Expected e(Back());
    e.Font(20);
    e.Text(kX + 153, kY + 29, today, kWhite);
    e.Text(kX + 265, kY + 29, tomorrow, kWhite);
    return e.s;
  }
  sprites::TKMV* strip = nullptr;
  TKGW* gadget = nullptr;
  forms::TPicture icons;
};

TEST(Weather, StartsWithNotAvailable) {
  WeatherDisplay d;
  EXPECT_EQ(d.gadget->GetTodayCode(), 48);
  EXPECT_EQ(d.gadget->GetTomorrowCode(), 48);
  EXPECT_EQ(d.gadget->GetTodayNow(), "NA");
  EXPECT_EQ(d.gadget->GetTomorrowLow(), "NA");
  EXPECT_EQ(d.gadget->GetTomorrowHi(), "NA");
  EXPECT_EQ(d.gadget->RefreshCount, 0);
  d.Clear();
  d.gadget->DrawGadgetWeather();
  const Snapshot back = d.Back();
  EXPECT_TRUE(d.IconAt(back, 665, 706, 48));
  EXPECT_TRUE(d.IconAt(back, 777, 706, 48));
  // «NA°» and «NA...NA°» at (724, 727) and (836, 727): the icons drawn, then the texts.
  d.Clear();
  // The reference icons come straight from the strip: the frame number is set once and serves both
  // draws.
  d.strip->SetShowX(665);
  d.strip->SetShowY(706);
  d.strip->SetNumberFrame(48);
  d.strip->DrawMovie();
  d.strip->SetShowX(777);
  d.strip->DrawMovie();
  Expected e(d.Back());
  e.Font(20);
  e.Text(724, 727, "NA" + kDeg, kWhite);
  e.Text(836, 727, "NA...NA" + kDeg, kWhite);
  EXPECT_TRUE(SamePixels(back, e.s));
}

TEST(Weather, EveryCodeShowsItsIcon) {
  WeatherDisplay d;
  // Codes 0 to 47 are the table; tomorrow gets the mirror code, so the two icons differ in each
  // round, e.g. code 10 with 37.
  for (int code = 0; code <= 47; ++code) {
    d.gadget->SetTodayCode(code);
    d.gadget->SetTomorrowCode(47 - code);
    d.Clear();
    d.gadget->DrawGadgetWeather();
    const Snapshot back = d.Back();
    EXPECT_TRUE(d.IconAt(back, 665, 706, code)) << code;
    EXPECT_TRUE(d.IconAt(back, 777, 706, 47 - code)) << code;
    EXPECT_EQ(d.gadget->GetTodayCode(), code);
  }
}

TEST(Weather, CodesOutsideTheTableShowNotAvailable) {
  struct Case {
    // shown is the frame drawn, kept is what the getters return after the draw.
    int code, shown, kept;
  } cases[] = {{48, 48, 48},
               {100, 48, 48},
               {2147483647, 48, 48},
               {-1, 48, -1},
               {-2147483647 - 1, 48, -2147483647 - 1}};
  for (const Case& c : cases) {
    WeatherDisplay d;
    d.gadget->SetTodayCode(c.code);
    d.gadget->SetTomorrowCode(c.code);
    d.Clear();
    d.gadget->DrawGadgetWeather();
    const Snapshot back = d.Back();
    EXPECT_TRUE(d.IconAt(back, 665, 706, c.shown)) << c.code;
    EXPECT_TRUE(d.IconAt(back, 777, 706, c.shown)) << c.code;
    // A code above the table becomes 48 and stays so; a negative one is left as the feed gave it.
    EXPECT_EQ(d.gadget->GetTodayCode(), c.kept) << c.code;
    EXPECT_EQ(d.gadget->GetTomorrowCode(), c.kept) << c.code;
  }
}

TEST(Weather, TextsFollowTheValues) {
  struct Case {
    const char *now, *low, *high;
    std::string today, tomorrow;
  } cases[] = {
      {"72", "55", "75", "72" + kDeg, "55...75" + kDeg},
      {"", "55", "75", kDeg, "55...75" + kDeg},
      {"-3", "-12", "0", "-3" + kDeg, "-12...0" + kDeg},
      {"", "", "", kDeg, "..." + kDeg},
  };
  for (const Case& c : cases) {
    WeatherDisplay d;
    d.gadget->SetTodayCode(32);
    d.gadget->SetTomorrowCode(26);
    d.gadget->SetTodayNow(c.now);
    d.gadget->SetTomorrowLow(c.low);
    d.gadget->SetTomorrowHi(c.high);
    EXPECT_EQ(d.gadget->GetTodayNow(), c.now);
    // The reference: the icons alone, then the texts by the text layer.
    auto* bare = d.Make<TKGW>();
    bare->SetStretching(true);
    bare->SetShowX(kX);
    bare->SetShowY(kY);
    bare->SetWeatherPicVCL(d.strip);
    bare->SetTodayCode(32);
    bare->SetTomorrowCode(26);
    // With GetDC failing on the back surface the bare gadget draws its icons but no texts, as the
    // test below checks, so the reference holds only icons before WithTexts adds the texts.
    sprites_test::mem::Control().Fail(display::memory::Op::GetDC,
                                      {display::DDERR_GENERIC, -1, 0, display::memory::kBack});
    d.Clear();
    bare->DrawGadgetWeather();
    // Healed before the texts and the real gadget's draw, which need the device context.
    sprites_test::mem::Control().Heal(display::memory::Op::GetDC);
    const Snapshot expected = d.WithTexts(c.today, c.tomorrow);
    d.Clear();
    d.gadget->DrawGadgetWeather();
    EXPECT_TRUE(SamePixels(d.Back(), expected)) << c.today << " " << c.tomorrow;
  }
}

TEST(Weather, WithoutADeviceContextTheIconsAreDrawnWithoutTexts) {
  WeatherDisplay d;
  d.gadget->SetTodayCode(32);
  d.gadget->SetTomorrowCode(31);
  sprites_test::mem::Control().Fail(display::memory::Op::GetDC,
                                    {display::DDERR_GENERIC, -1, 0, display::memory::kBack});
  d.Clear();
  d.gadget->DrawGadgetWeather();
  const Snapshot back = d.Back();
  EXPECT_TRUE(d.IconAt(back, 665, 706, 32));
  EXPECT_TRUE(d.IconAt(back, 777, 706, 31));
  // Outside the icons nothing is drawn.
  EXPECT_EQ(Painted(back, 0, 0, 1024, 706), 0);
  EXPECT_EQ(Painted(back, 665 + 52, 706, 777, 768), 0);
  EXPECT_EQ(Painted(back, 777 + 52, 706, 1024, 768), 0);
}

TEST(Weather, WithoutAnIconStripNothingIsDrawn) {
  WeatherDisplay d;
  // With no strip the draw leaves the cleared surface untouched, and code 100 stays as set instead
  // of becoming 48.
  d.gadget->SetWeatherPicVCL(nullptr);
  d.gadget->SetTodayCode(100);
  d.Clear();
  d.gadget->DrawGadgetWeather();
  EXPECT_TRUE(SamePixels(d.Back(), d.Cleared()));
  EXPECT_EQ(d.gadget->GetTodayCode(), 100);
}

TEST(Weather, SettersKeepTheTextWhenItIsTheSame) {
  gadgets::TSharedText text("NA");
  const auto before = text.Load();
  // Set returns false for an equal string and keeps the held pointer; a different string swaps in
  // a new one, while a pointer loaded earlier still reads the old text.
  EXPECT_FALSE(text.Set("NA"));
  EXPECT_EQ(text.Load(), before);  // the same string, not a copy
  EXPECT_TRUE(text.Set("72"));
  EXPECT_NE(text.Load(), before);
  EXPECT_EQ(*before, "NA");  // a reader's value stays whole
  EXPECT_EQ(text.Get(), "72");
}

}  // namespace
}  // namespace gadgets_test
