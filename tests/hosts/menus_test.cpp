// How the installed Sorvanta sits on a desktop: every .desktop entry passes desktop-file-validate
// without an error or a warning (hints are advice), the theme appears only where its hosts look,
// XScreenSaver's settings page offers the crackle and the frame rate, and the program links no
// mixer of the system (the volume is its own sound's).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Child.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Menus : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sorvanta-menus-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    testsupport::Child install({SORVANTA_CMAKE, "--install", SORVANTA_BUILD_DIR, "--prefix", "/usr"},
                               {{"DESTDIR", dir_.string()}});
    const testsupport::ChildResult r = install.Wait(std::chrono::seconds(120));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    root_ = dir_ / "usr";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_, root_;
};

TEST_F(Menus, EveryDesktopEntryIsValidAndTheThemeStaysWithItsHosts) {
  if (!fs::exists("/usr/bin/desktop-file-validate"))
    GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils, tools/deps.sh)";
  int entries = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root_ / "share/applications")) {
    if (entry.path().extension() != ".desktop") continue;
    ++entries;
    const testsupport::ChildResult r =
        testsupport::Child({"desktop-file-validate", entry.path().string()}, {}).Wait();
    EXPECT_EQ(r.exitCode, 0) << entry.path() << ":\n" << r.out << r.err;
    // Only hints, never an error or a warning.
    EXPECT_THAT(r.out + r.err, Not(HasSubstr("error:"))) << entry.path();
    EXPECT_THAT(r.out + r.err, Not(HasSubstr("warning:"))) << entry.path();
  }
  EXPECT_EQ(entries, 2);

  // The theme: only the desktops whose screen savers read it (the reserved category asks for
  // that), and neither hidden nor kept from display, which would hide it from mate-screensaver.
  const std::string theme = Read(root_ / "share/applications/screensavers/sorvanta.desktop");
  EXPECT_THAT(theme, HasSubstr("\nOnlyShowIn=MATE;XFCE;\n"));
  EXPECT_THAT(theme, HasSubstr("\nCategories=Screensaver;\n"));
  EXPECT_THAT(theme, Not(HasSubstr("\nNoDisplay=")));
  EXPECT_THAT(theme, Not(HasSubstr("\nHidden=")));
  // The settings entry is found by what a user would type.
  const std::string settings = Read(root_ / "share/applications/sorvanta-settings.desktop");
  EXPECT_THAT(settings, HasSubstr("\nKeywords=screensaver;"));
}

TEST_F(Menus, XScreenSaversPageOffersTheCrackleAndTheFrameRate) {
  const std::string xml = Read(root_ / "share/xscreensaver/config/sorvanta.xml");
  EXPECT_THAT(xml, HasSubstr("<command arg=\"--root\"/>"));
  EXPECT_THAT(xml, HasSubstr("_label=\"Crackle of the fire\" arg-set=\"--sound\""));
  EXPECT_THAT(xml, HasSubstr("_label=\"Show frame rate\" arg-set=\"--fps\""));
  if (fs::exists("/usr/bin/xmllint")) {
    const testsupport::ChildResult r =
        testsupport::Child(
            {"xmllint", "--noout", (root_ / "share/xscreensaver/config/sorvanta.xml").string()}, {})
            .Wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
}

TEST_F(Menus, TheProgramLinksNoMixer) {
  const testsupport::ChildResult r =
      testsupport::Child({"nm", "-D", (root_ / "bin/sorvanta").string()}, {}).Wait();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("SDL_OpenAudioDevice"));  // the listing is the program's own
  EXPECT_THAT(r.out, Not(HasSubstr("snd_mixer")));
  EXPECT_THAT(r.out, Not(HasSubstr("snd_")));
}

}  // namespace
