// `cmake --install` into a temporary DESTDIR lays out exactly the program, the hosts' link to it,
// XScreenSaver's settings entry, the xfce4/MATE theme, the settings dialog's menu entry and the
// manual page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/Child.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Install : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sorvanta-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
};

TEST_F(Install, IntoADestdirLaysOutExactlyTheHostsFiles) {
  testsupport::Child install({SORVANTA_CMAKE, "--install", SORVANTA_BUILD_DIR, "--prefix", "/usr/local"},
                             {{"DESTDIR", dir_.string()}});
  const testsupport::ChildResult r = install.Wait(std::chrono::seconds(120));
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  std::printf("%s", r.out.c_str());

  const fs::path root = dir_ / "usr/local";
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir_))
    if (!entry.is_directory() || entry.is_symlink())
      files.insert(entry.path().lexically_relative(dir_).string());
  std::set<std::string> expected{
      "usr/local/bin/sorvanta",
      "usr/local/libexec/sorvanta/sorvanta-fetch",
      "usr/local/libexec/sorvanta/sorvanta-settings",
      "usr/local/libexec/xscreensaver/sorvanta",
      "usr/local/share/xscreensaver/config/sorvanta.xml",
      "usr/local/share/applications/screensavers/sorvanta.desktop",
      "usr/local/share/applications/sorvanta-settings.desktop",
      "usr/local/share/man/man6/sorvanta.6.gz",
      "usr/local/share/doc/sorvanta/copyright",
      "usr/local/share/doc/sorvanta/changelog.gz",
  };
  // The program's message catalogs, one per language.
  for (const char* language : {"de", "es", "fr", "it", "ja", "pl", "pt_BR", "ru", "zh_CN"})
    expected.insert(std::string("usr/local/share/locale/") + language + "/LC_MESSAGES/sorvanta.mo");
  EXPECT_EQ(files, expected);
  // The installed program finds them from its own folder.
  const testsupport::ChildResult german =
      testsupport::Child({(root / "bin/sorvanta").string(), "--bogus"}, {{"LANG", "de_DE.UTF-8"},
                                                                         {"LANGUAGE", std::nullopt},
                                                                         {"LC_ALL", std::nullopt},
                                                                         {"LC_MESSAGES", std::nullopt}})
          .Wait();
  EXPECT_EQ(german.err, "sorvanta: unbekannte Option '--bogus' (siehe sorvanta --help)\n");

  // The hosts' program is a relative link to the installed program, so the tree can move.
  const fs::path link = root / "libexec/xscreensaver/sorvanta";
  ASSERT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::read_symlink(link).is_relative());
  EXPECT_TRUE(fs::equivalent(link, root / "bin/sorvanta"));
  EXPECT_TRUE((fs::status(root / "bin/sorvanta").permissions() & fs::perms::owner_exec) != fs::perms::none);
  const testsupport::ChildResult version = testsupport::Child({link.string(), "--version"}, {}).Wait();
  EXPECT_EQ(version.out, SORVANTA_VERSION_TEXT);
  // The configuration mode finds the installed settings program, also when started through the link
  // (here the dialog's program finds no display and says so).
  for (const fs::path& program : {root / "bin/sorvanta", link}) {
    const testsupport::ChildResult configure =
        testsupport::Child({program.string(), "/c"}, {{"DISPLAY", std::nullopt},
                                                      {"WAYLAND_DISPLAY", std::nullopt},
                                                      {"QT_QPA_PLATFORM", std::nullopt},
                                                      {"SORVANTA_MESSAGEBOX", "stderr"}})
            .Wait();
    EXPECT_EQ(configure.exitCode, 0);
    EXPECT_THAT(configure.err, HasSubstr("sorvanta: no display to show the configuration on")) << program;
  }

  const std::string xml = Read(root / "share/xscreensaver/config/sorvanta.xml");
  for (const char* part : {"<screensaver name=\"sorvanta\" _label=\"Sorvanta\"", "<command arg=\"--root\"/>",
                           "<_description>", "sorvanta /c", "</screensaver>"})
    EXPECT_THAT(xml, HasSubstr(part));

  const std::string theme = Read(root / "share/applications/screensavers/sorvanta.desktop");
  for (const char* line : {"[Desktop Entry]\n", "\nName=Sorvanta\n", "\nExec=sorvanta --root\n",
                           "\nTryExec=sorvanta\n", "\nCategories=Screensaver;\n"})
    EXPECT_THAT(theme, HasSubstr(line));
  // mate-screensaver finds no theme whose entry is hidden from the menus.
  EXPECT_THAT(theme, testing::Not(HasSubstr("Hidden=")));
  EXPECT_THAT(theme, testing::Not(HasSubstr("NoDisplay=")));

  const std::string settings = Read(root / "share/applications/sorvanta-settings.desktop");
  for (const char* line : {"[Desktop Entry]\n", "\nName=Sorvanta settings\n", "\nExec=sorvanta /c\n"})
    EXPECT_THAT(settings, HasSubstr(line));
  EXPECT_THAT(settings, testing::Not(HasSubstr("Hidden=true")));

  // The manual page and the changelog are compressed, as Debian's are; the version is filled in.
  const auto unzip = [](const fs::path& p) {
    return testsupport::Child({"gzip", "-dc", p.string()}, {}).Wait();
  };
  const testsupport::ChildResult man = unzip(root / "share/man/man6/sorvanta.6.gz");
  ASSERT_EQ(man.exitCode, 0) << man.err;
  EXPECT_EQ(man.out.rfind(".TH SORVANTA 6 ", 0), 0u);
  EXPECT_THAT(man.out, HasSubstr("\\-\\-window\\-id"));
  EXPECT_THAT(man.out, HasSubstr(".SH NETWORK"));
  EXPECT_THAT(man.out, testing::Not(HasSubstr("@VERSION@")));
  const testsupport::ChildResult changelog = unzip(root / "share/doc/sorvanta/changelog.gz");
  ASSERT_EQ(changelog.exitCode, 0) << changelog.err;
  const std::string versionText = SORVANTA_VERSION_TEXT;  // "sorvanta <version>\n"
  const std::string number = versionText.substr(9, versionText.size() - 10);
  EXPECT_EQ(changelog.out.rfind("sorvanta (" + number + ") ", 0), 0u) << changelog.out;
  EXPECT_THAT(changelog.out, testing::Not(HasSubstr("@VERSION@")));

  // The copyright file names every group of files with its licence, in Debian's DEP-5 form.
  const std::string copyright = Read(root / "share/doc/sorvanta/copyright");
  for (const char* part :
       {"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", "\nFiles: *\n",
        "\nLicense: Expat\n", "assets/fonts/DejaVuSans.ttf", "\nLicense: bitstream-vera\n",
        "assets/fonts/LiberationSans-Bold.ttf", "\nLicense: OFL-1.1\n", "assets/locations/*", "GeoNames",
        "\nLicense: CC-BY-4.0\n", "\nLicense: BSD-3-clause\n"})
    EXPECT_THAT(copyright, HasSubstr(part));
}

}  // namespace
