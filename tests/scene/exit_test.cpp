/*
 * Drives the scene form's ways of ending the show: mouse movement, function keys, Escape and
 * repeated shutdown requests. Each case builds a fresh form through the fixture, calls its
 * handlers directly and checks Ended, which needs the form exited and closed and the engine
 * disabled. The shell opener is replaced by a recorder, so each page the form would open is
 * captured as a "verb file" string instead of being launched.
 */
#include <vector>

#include "SceneFixture.h"
#include "platform/shell/Shell.h"

namespace scene::testing {
namespace {

class ExitTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Reporting success lets the form carry on as if the page had opened.
    shell::SetOpener([this](const std::string& verb, const std::string& file) {
      opened.push_back(verb + " " + file);
      return true;
    });
  }
  void TearDown() override {
    // The recorder captures this fixture, so it is cleared before the `opened` list it writes to
    // goes away.
    shell::SetOpener({});
    SceneTest::TearDown();
  }
  bool Ended() const { return form->Exited() && form->Closed() && !form->Kss1->Enabled(); }

  std::vector<std::string> opened;
};

// Between two consecutive events, a move of 6 pixels on either axis ends the show and 5 does not;
// the first event is only recorded. A recorded x of 0 skips the x comparison, so a jump from 0 to
// 50 on x keeps the show running, while 6 on y still ends it.
TEST_F(ExitTest, MouseMovementEndsTheShowOnlyBetweenConsecutiveEvents) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> moves;
    bool ends;
  } cases[] = {
      {"the first event only records", {{900, 700}}, false},
      {"5 pixels on both axes", {{100, 100}, {105, 105}, {110, 110}}, false},
      {"6 pixels on x", {{100, 100}, {106, 100}}, true},
      {"6 pixels on y", {{100, 100}, {100, 94}}, true},
      {"measured between events, not from the start",
       {{100, 100}, {104, 100}, {108, 100}, {112, 100}},
       false},
      {"a recorded x of 0 passes over the x test", {{0, 100}, {50, 100}}, false},
      {"with x at 0 the y test still ends it", {{0, 100}, {50, 106}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Create();
    for (auto [x, y] : c.moves) form->FormMouseMove(form.get(), 0, x, y);
    EXPECT_EQ(Ended(), c.ends);
    // The last x is recorded even on the move that ends the show.
    EXPECT_EQ(form->GetLastMouseX(), c.moves.back().first);
    form.reset();
  }
}

// F3 (114) opens the weather page for the stored service and code, and F2 (113) opens the news
// link. Both end the show even when nothing is opened, while F1, a letter and Enter do neither.
// With no service named, the page comes from the same source as the "open-meteo" rows. An unknown
// code, or one containing a space, opens nothing.
TEST_F(ExitTest, KeysTable) {
  struct Case {
    const char* what;
    std::uint16_t key;
    const char* degree;
    const char* newsLink;
    bool ends;
    std::vector<std::string> opened;
    const char* service = "forecastrss";
    const char* code = "20001";
  } cases[] = {
      {"F3 in Celsius", 114, "c", "", true, {"open http://weather.yahoo.com/forecast/20001_c.html"}},
      {"F3 in Fahrenheit", 114, "f", "", true, {"open http://weather.yahoo.com/forecast/20001.html"}},
      // Open-Meteo, also when the service is not named: the page of the first row with the code.
      {"F3 with Open-Meteo",
       114,
       "c",
       "",
       true,
       {"open https://www.windy.com/38.9121/-77.0214?38.9121,-77.0214,10"},
       "open-meteo"},
      {"F3 with no service named",
       114,
       "f",
       "",
       true,
       {"open https://www.windy.com/38.9121/-77.0214?38.9121,-77.0214,10"},
       ""},
      {"F3 south and east",
       114,
       "f",
       "",
       true,
       {"open https://www.windy.com/31.5938/64.3716?31.5938,64.3716,10"},
       "open-meteo",
       "AFXX0005"},
      {"F3 with an unknown code opens nothing", 114, "f", "", true, {}, "open-meteo", "ZZXX9999"},
      {"F3 with a code that is not a web path", 114, "f", "", true, {}, "forecastrss", "x y"},
      {"F2 before any news", 113, "f", "", true, {}},
      {"F2 with the channel's page",
       113,
       "f",
       "https://news.example.org/world",
       true,
       {"open https://news.example.org/world"}},
      {"F2 with a file path", 113, "f", "/etc/passwd", true, {}},
      {"F2 with another scheme", 113, "f", "file:///etc/passwd", true, {}},
      {"F2 with an option-like text", 113, "f", "--help", true, {}},
      {"F2 with a bare scheme", 113, "f", "http://", true, {}},
      {"F1", 112, "f", "", false, {}},
      {"a letter", 'A', "f", "", false, {}},
      {"Enter", 13, "f", "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    opened.clear();
    // Settings go in under the same brand and show name as Store, into the private hive, before
    // Create so the form reads them.
    forms::TComponent owner(nullptr);
    auto* kss = new engine::TKss(&owner);
    kss->SetBrandName("Korvane Software");
    kss->SetSSName("Sorvanta");
    kss->SetRegistry();
    ASSERT_TRUE(kss->WriteAKey("TDegree", c.degree));
    ASSERT_TRUE(kss->WriteAKey("WeatherCode", c.code));
    ASSERT_TRUE(kss->WriteAKey("WeatherService", c.service));
    Create();
    // Only a web address with a host is opened; a file path, another scheme, option-like text and
    // a bare scheme are all refused.
    form->SetNewsLink(c.newsLink);
    std::uint16_t key = c.key;
    form->FormKeyDown(form.get(), key, 0);
    EXPECT_EQ(Ended(), c.ends);
    EXPECT_EQ(opened, c.opened);
    form.reset();
  }
}

// Escape (27) ends the show, after which the form is 20 by 20, sizeable and hidden.
TEST_F(ExitTest, EscapeEndsTheShowAndOtherCharactersDoNot) {
  Create();
  for (char typed : {'a', ' ', '\r', 'q'}) {
    form->FormKeyPress(form.get(), typed);
    EXPECT_FALSE(form->Exited()) << int(typed);
  }
  char escape = 27;
  form->FormKeyPress(form.get(), escape);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(form->Width(), 20);
  EXPECT_EQ(form->Height(), 20);
  EXPECT_EQ(form->BorderStyle(), forms::TBorderStyle::bsSizeable);
  EXPECT_FALSE(form->Visible);
}

// After the first F3 opens its page and ends the show, a second F3, Escape, large moves and
// ExitSaver open nothing more.
TEST_F(ExitTest, OnlyTheFirstShutdownRequestActs) {
  Create();
  std::uint16_t f3 = 114;
  form->FormKeyDown(form.get(), f3, 0);
  ASSERT_TRUE(Ended());
  // Input still queued behind the first request: nothing more is opened, nothing touched.
  form->FormKeyDown(form.get(), f3, 0);
  char escape = 27;
  form->FormKeyPress(form.get(), escape);
  form->FormMouseMove(form.get(), 0, 500, 500);
  form->FormMouseMove(form.get(), 0, 900, 900);
  form->ExitSaver();
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace scene::testing
