// Arguments that begin with "--" are long options; the hosts' window options (and their one-dash
// forms) run the show in a host's window; every other first argument follows the mode table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/HackTarget.h"
#include "app/LongOptions.h"
#include "app/Modes.h"
#include "support/Child.h"

namespace {

using testing::HasSubstr;
using testsupport::RunSorvanta;

// Each case pairs a text with the id ParseWindowId should return, and std::nullopt means the text
// is refused. The table pins the edges: 4294967295 and 0xffffffff are accepted, and one more in
// either base is refused. Zero is refused in either base, and so is any sign, space, stray letter,
// bare "0x" prefix or empty text.
TEST(ParseWindowId, DecimalOrHexadecimalAndNothingElse) {
  const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
      {"12345", 12345u},
      {"0x1a", 0x1Au},
      {"0X1A", 0x1Au},
      {"0xffffffff", 0xFFFFFFFFu},
      {"4294967295", 0xFFFFFFFFu},
      {"4294967296", std::nullopt},
      {"0x100000000", std::nullopt},
      {"0", std::nullopt},
      {"0x0", std::nullopt},
      {"", std::nullopt},
      {"0x", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {"12ab", std::nullopt},
      {" 12", std::nullopt},
      {"0x1g", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  // The text is quoted in the failure message so that an empty string or a leading space stays
  // visible.
  for (const auto& [text, id] : cases) EXPECT_EQ(app::ParseWindowId(text), id) << "'" << text << "'";
}

TEST(ReadHackRequest, WindowIdThenEnvironmentThenRoot) {
  // environment is the value of XSCREENSAVER_WINDOW, with nullptr for unset. hackOption says
  // whether a hack switch was given. errorPart only needs to appear somewhere in the error.
  struct Case {
    std::vector<std::string_view> args;
    const char* environment;
    bool hackOption;
    std::optional<app::HackTarget> target;
    std::string errorPart;  // empty: no error
  };
  using T = app::HackTarget;
  // Precedence, traced: "--root" with "0x2a" in the environment gives window 42 instead of the
  // root, yet "--window-id 77" wins over that same environment. An empty value counts as unset. A
  // later --window-id overrides an earlier --root. A plain extra word is ignored, but an unknown
  // "--" option is an error. With hackOption false, "/s" gives no target even with a --window-id
  // after it, and only a set environment (123) gives one.
  const Case cases[] = {
      {{"--root"}, nullptr, true, T{true, 0}, ""},
      {{"-root"}, nullptr, true, T{true, 0}, ""},
      {{"--root"}, "0x2a", true, T{false, 42}, ""},  // the hosts' virtual root: their window
      {{"--root"}, "", true, T{true, 0}, ""},        // set but empty: as if unset
      {{"--window-id", "77"}, "0x2a", true, T{false, 77}, ""},
      {{"-window-id", "0x4D"}, nullptr, true, T{false, 77}, ""},
      {{"--root", "--window-id", "0x10"}, nullptr, true, T{false, 16}, ""},  // a settings preview
      {{"--root", "extra"}, nullptr, true, T{true, 0}, ""},
      {{"--window-id"}, nullptr, true, std::nullopt, "needs a window id"},
      {{"--window-id", "abc"}, nullptr, true, std::nullopt, "'abc' is not a window id"},
      {{"--window-id", "0"}, nullptr, true, std::nullopt, "'0' is not a window id"},
      {{"--root", "--fast"}, nullptr, true, std::nullopt, "unknown option '--fast'"},
      {{"--root"}, "window", true, std::nullopt, "XSCREENSAVER_WINDOW='window' is not a window id"},
      // The plain show looks only at the environment.
      {{"/s"}, nullptr, false, std::nullopt, ""},
      {{"/s", "--window-id", "5"}, nullptr, false, std::nullopt, ""},
      {{}, "123", false, T{false, 123}, ""},
  };
  for (const Case& c : cases) {
    const app::HackRequest r = app::ReadHackRequest(c.args, c.environment, c.hackOption);
    // Cases are labelled by their first argument, and the case with no arguments is labelled
    // "(none)".
    const std::string what = c.args.empty() ? "(none)" : std::string(c.args.front());
    if (c.errorPart.empty()) {
      EXPECT_EQ(r.error, "") << what;
    } else {
      EXPECT_THAT(r.error, HasSubstr(c.errorPart)) << what;
    }
    // An ASSERT, not an EXPECT, because r.target is dereferenced below and that would be undefined
    // when it is empty. A mismatch ends the whole test here.
    ASSERT_EQ(r.target.has_value(), c.target.has_value()) << what;
    if (c.target) {
      EXPECT_EQ(r.target->root, c.target->root) << what;
      EXPECT_EQ(r.target->window, c.target->window) << what;
    }
  }
}

// Every table entry must start with "--", appear in the usage text, and be found by FindLongOption
// at the address of that very entry. Lookups therefore have to return pointers into the table.
// Aliases must be one-dash forms and must resolve to the same entry; empty alias slots are
// skipped.
TEST(LongOptions, EveryOptionIsALongOneAndInTheUsage) {
  const std::string usage = app::Usage();
  for (const app::LongOption& option : app::LongOptions()) {
    EXPECT_TRUE(option.name.starts_with("--")) << option.name;
    EXPECT_THAT(usage, HasSubstr(std::string(option.name))) << option.name;
    EXPECT_EQ(app::FindLongOption(option.name), &option);
    for (std::string_view alias : option.aliases) {
      if (alias.empty()) continue;
      EXPECT_TRUE(alias.starts_with("-") && !alias.starts_with("--")) << alias;
      EXPECT_THAT(usage, HasSubstr(std::string(alias))) << alias;
      EXPECT_EQ(app::FindLongOption(alias), &option);
    }
  }
  // The hacks' standard switches, each in both forms.
  for (const char* hacks : {"-h", "-help", "-root", "-window-id", "-window", "-fps", "-display", "--fps",
                            "--window", "--display", "--sound", "-sound"})
    EXPECT_NE(app::FindLongOption(hacks), nullptr) << hacks;
  // A mode switch is never taken for an option.
  for (const char* notOne :
       {"", "/s", "-s", "-r", "-ROOT", "/root", "-", "--", "-H", "/h", "-FPS", "-c", "/p"})
    EXPECT_EQ(app::FindLongOption(notOne), nullptr) << notOne;
}

// The entry point with runners that only record what ran.
struct Ran {
  // mode stays empty when no runner was called. The table below uses that to mean Main refused the
  // arguments.
  std::string mode;
  app::HackTarget target;
  app::ShowOptions options;  // as the runner saw them
  // Only the preview runner sets handle; the other runners leave it 0 through aggregate
  // initialisation.
  std::int32_t handle = 0;
};

// Each lambda records which runner Main called, together with a snapshot of TheShowOptions() taken
// while that runner runs. The snapshot therefore holds the options Main set before choosing the
// mode.
int CallMain(std::vector<std::string> args, Ran& ran) {
  app::ModeRunners runners{[&] {
                             ran = {"show", {}, app::TheShowOptions()};
                           },
                           [&](std::int32_t h) {
                             ran = {"preview", {}, app::TheShowOptions(), h};
                           },
                           [&](std::uint32_t) {
                             ran = {"configuration", {}, app::TheShowOptions()};
                           },
                           [&](std::int32_t) { ran.mode = "password"; },
                           [&](const app::HackTarget& t) {
                             ran = {"hack", t, app::TheShowOptions()};
                             return 0;
                           }};
  // args is taken by value, so the strings these pointers refer to live until Main returns. The
  // trailing nullptr keeps argv[argc] null, as C's main expects, while argc counts only the real
  // arguments.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return app::Main(static_cast<int>(args.size()), argv.data(), runners);
}

class MainWithHosts : public testing::Test {
 protected:
  // XSCREENSAVER_WINDOW is saved and then cleared so that the surrounding environment cannot turn
  // a case into a hack. TearDown puts it back, because the tests below change it freely.
  void SetUp() override {
    const char* w = std::getenv("XSCREENSAVER_WINDOW");
    if (w) saved_ = w;
    unsetenv("XSCREENSAVER_WINDOW");
  }
  void TearDown() override {
    if (saved_)
      setenv("XSCREENSAVER_WINDOW", saved_->c_str(), 1);
    else
      unsetenv("XSCREENSAVER_WINDOW");
  }
  // saved_ is empty when the variable was unset at the start, which tells TearDown to unset it
  // rather than set an empty value.
  std::optional<std::string> saved_;
};

TEST_F(MainWithHosts, HostsWindowOptionsAndTheEnvironmentRunTheShowInTheirWindow) {
  struct Case {
    std::vector<std::string> argv;
    const char* environment;
    std::string mode;
    std::uint32_t window;  // for the hack
    int exitCode;
  };
  // Traced: "--window-id 0x20" gives 32, and no arguments with "0x22" in the environment gives 34.
  // "/s" with 35 in the environment goes into the host's window, but "/c" with 35 stays
  // configuration. "-window" beats a window named in the environment. "-r" and "-ROOT" are not
  // hack switches, so they reach the mode table as the show. Each of these exits 2 with no runner
  // called: a bad id, an unknown option, a bad environment value, or -display with a missing or
  // empty name.
  const Case cases[] = {
      {{"sorvanta", "--root"}, nullptr, "hack", 0, 0},
      {{"sorvanta", "-root"}, nullptr, "hack", 0, 0},
      {{"sorvanta", "--window-id", "0x20"}, nullptr, "hack", 32, 0},
      {{"sorvanta", "-window-id", "33"}, nullptr, "hack", 33, 0},
      {{"sorvanta"}, "0x22", "hack", 34, 0},
      {{"sorvanta", "/s"}, "35", "hack", 35, 0},
      {{"sorvanta", "/c"}, "35", "configuration", 0, 0},  // only the show goes into a host's window
      {{"sorvanta", "/s"}, nullptr, "show", 0, 0},
      {{"sorvanta", "-r"}, nullptr, "show", 0, 0},  // the mode table: R is the show
      {{"sorvanta", "-ROOT"}, nullptr, "show", 0, 0},
      {{"sorvanta", "--window-id", "x"}, nullptr, "", 0, 2},
      {{"sorvanta", "--bogus"}, nullptr, "", 0, 2},
      {{"sorvanta"}, "not-a-window", "", 0, 2},
      {{"sorvanta", "--fps", "--root"}, nullptr, "hack", 0, 0},
      {{"sorvanta", "-root", "-sound", "-fps"}, nullptr, "hack", 0, 0},
      {{"sorvanta", "-window-id", "0x21", "--sound"}, nullptr, "hack", 33, 0},
      {{"sorvanta", "-fps"}, "36", "hack", 36, 0},    // the host's window in the environment
      {{"sorvanta", "-window"}, "36", "show", 0, 0},  // an ordinary window asked for wins
      {{"sorvanta", "-fps", "/c"}, nullptr, "configuration", 0, 0},
      {{"sorvanta", "--fps", "--bogus"}, nullptr, "", 0, 2},
      {{"sorvanta", "-display"}, nullptr, "", 0, 2},  // without its name
      {{"sorvanta", "--display", ""}, nullptr, "", 0, 2},
  };
  for (const Case& c : cases) {
    // Each case sets or clears the variable itself, so no value from the previous case leaks into
    // the next.
    if (c.environment)
      setenv("XSCREENSAVER_WINDOW", c.environment, 1);
    else
      unsetenv("XSCREENSAVER_WINDOW");
    Ran ran;
    // Stderr is captured around the call so that the last check can demand silence exactly when
    // the exit code is 0, and a message otherwise.
    testing::internal::CaptureStderr();
    // argv always holds at least "sorvanta", so back() is defined and labels the case by its last
    // argument.
    EXPECT_EQ(CallMain(c.argv, ran), c.exitCode) << c.argv.back();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ran.mode, c.mode) << c.argv.back();
    if (c.mode == "hack") {
      EXPECT_EQ(ran.target.window, c.window) << c.argv.back();
    }
    EXPECT_EQ(err.empty(), c.exitCode == 0) << c.argv.back() << ": " << err;
  }
}

// The program's own messages follow the session's language (LC_MESSAGES from LANG here, the
// catalogs beside the program in the build tree); English stays byte for byte where there is none.
TEST(Program, ItsMessagesSpeakTheSessionsLanguage) {
  // ko_KR has no catalog, so its expected texts are the English ones, byte for byte, as are those
  // for C.UTF-8.
  const struct {
    const char* lang;
    const char* unknown;
    const char* noDisplay;
  } cases[] = {
      {"de_DE.UTF-8", "sorvanta: unbekannte Option '--bogus' (siehe sorvanta --help)\n", "keine Anzeige"},
      {"zh_CN.UTF-8", "sorvanta：未知选项“--bogus”（参见 sorvanta --help）\n", "没有可显示的屏幕"},
      {"ko_KR.UTF-8", "sorvanta: unknown option '--bogus' (see sorvanta --help)\n", "no display"},
      {"C.UTF-8", "sorvanta: unknown option '--bogus' (see sorvanta --help)\n", "no display"},
  };
  for (const auto& c : cases) {
    // Every variable that could outrank LANG is cleared: LANGUAGE, LC_ALL and LC_MESSAGES, in
    // gettext's order. LANG alone then chooses the language. Clearing DISPLAY and WAYLAND_DISPLAY
    // forces the show into its no-display message.
    const testsupport::EnvChanges env{{"DISPLAY", std::nullopt},
                                      {"XSCREENSAVER_WINDOW", std::nullopt},
                                      {"LANG", c.lang},
                                      {"LANGUAGE", std::nullopt},
                                      {"LC_ALL", std::nullopt},
                                      {"LC_MESSAGES", std::nullopt},
                                      {"WAYLAND_DISPLAY", std::nullopt}};
    const auto bogus = RunSorvanta({"--bogus"}, env);
    EXPECT_EQ(bogus.exitCode, 2) << c.lang;
    EXPECT_EQ(bogus.err, c.unknown) << c.lang;
    const auto show = RunSorvanta({"/s"}, env);
    EXPECT_THAT(show.err, HasSubstr(c.noDisplay)) << c.lang;
  }
}

// Options first, then the mode table exactly as without them; the options reach the runners.
TEST_F(MainWithHosts, TheHacksSwitchesComeBeforeTheMode) {
  // handle defaults to 0, so only the preview cases need to name one.
  struct Case {
    std::vector<std::string> argv;
    std::string mode;
    bool fps, sound, window;
    std::int32_t handle = 0;
  };
  // Switches are read only before the mode: "-fps /s" sets fps, while "/s -fps" does not. The mode
  // table then runs as it would without them, so "-fps x" and "-fps P" still give the show, and
  // "-fps -p 77" gives a preview with handle 77. "-f", "-w" and "-windows" are not switches and
  // reach the table as the show. "--root -window" stays a hack, with the window flag set.
  const Case cases[] = {
      {{"sorvanta", "-fps", "/s"}, "show", true, false, false},
      {{"sorvanta", "--fps", "/S"}, "show", true, false, false},
      {{"sorvanta", "-fps"}, "show", true, false, false},
      {{"sorvanta", "-window"}, "show", false, false, true},
      {{"sorvanta", "--window", "-fps"}, "show", true, false, true},
      {{"sorvanta", "-fps", "x"}, "show", true, false, false},
      {{"sorvanta", "-fps", "-p", "77"}, "preview", true, false, false, 77},
      {{"sorvanta", "-sound", "-fps", "/p", "78"}, "preview", true, true, false, 78},
      {{"sorvanta", "-fps", "P"}, "show", true, false, false},    // a lone letter: the show, as always
      {{"sorvanta", "/s", "-fps"}, "show", false, false, false},  // after the mode: ignored, as always
      {{"sorvanta", "-f"}, "show", false, false, false},          // the mode table: F is the show
      {{"sorvanta", "-w"}, "show", false, false, false},
      {{"sorvanta", "-windows"}, "show", false, false, false},  // no such option: the mode table
      {{"sorvanta", "--root", "-window"}, "hack", false, false, true},
  };
  for (const Case& c : cases) {
    Ran ran;
    // Every case here is expected to exit 0.
    EXPECT_EQ(CallMain(c.argv, ran), 0) << testing::PrintToString(c.argv);
    EXPECT_EQ(ran.mode, c.mode) << testing::PrintToString(c.argv);
    EXPECT_EQ(ran.options.fps, c.fps) << testing::PrintToString(c.argv);
    EXPECT_EQ(ran.options.sound, c.sound) << testing::PrintToString(c.argv);
    EXPECT_EQ(ran.options.window, c.window) << testing::PrintToString(c.argv);
    EXPECT_EQ(ran.handle, c.handle) << testing::PrintToString(c.argv);
  }
  // A run without options has none left over from the one before.
  Ran ran;
  CallMain({"sorvanta", "/s"}, ran);
  EXPECT_FALSE(ran.options.fps || ran.options.sound || ran.options.window);
}

// -display NAME (and --display) is the X display every mode uses.
TEST_F(MainWithHosts, DisplayNamesTheXDisplay) {
  // DISPLAY is saved by hand because this test expects Main to change it, and the fixture restores
  // only XSCREENSAVER_WINDOW.
  const char* old = std::getenv("DISPLAY");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  std::string seen;
  // The cases below select only the show and the configuration, so the null slots for preview,
  // password and hack are never called.
  app::ModeRunners runners = {[&] { seen = std::getenv("DISPLAY"); }, nullptr,
                              [&](std::uint32_t) { seen = std::getenv("DISPLAY"); }, nullptr, nullptr};
  for (const auto& [argv, display] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"sorvanta", "-display", ":7", "/c"}, ":7"},
           {{"sorvanta", "--display", "host:3.0"}, "host:3.0"},
           {{"sorvanta", "-fps", "-display", ":9"}, ":9"}}) {
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    seen.clear();
    // Each runner reads DISPLAY while it runs, so seen holds the value Main put into the
    // environment before running the mode.
    EXPECT_EQ(app::Main(static_cast<int>(args.size()), raw.data(), runners), 0);
    EXPECT_EQ(seen, display);
  }
  if (saved)
    setenv("DISPLAY", saved->c_str(), 1);
  else
    unsetenv("DISPLAY");
}

// The built program itself.
TEST(Program, HelpVersionAndUnknownOptions) {
  // C.UTF-8 with the other language variables cleared keeps the texts English for the exact
  // comparisons below. Clearing DISPLAY and XSCREENSAVER_WINDOW keeps every run away from a
  // window.
  const testsupport::EnvChanges env{{"DISPLAY", std::nullopt}, {"XSCREENSAVER_WINDOW", std::nullopt},
                                    {"LANG", "C.UTF-8"},       {"LANGUAGE", std::nullopt},
                                    {"LC_ALL", std::nullopt},  {"LC_MESSAGES", std::nullopt}};
  const auto help = RunSorvanta({"--help"}, env);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.err, "");
  for (const char* part :
       {"Usage: sorvanta", "/p HANDLE", "/c", "--root", "--window-id", "XSCREENSAVER_WINDOW",
        "sorvanta/sorvanta.toml", "--version", "--check-feeds", "-fps /s", "--window, -window",
        "--display, -display NAME", "--help, -help, -h", "--sound"})
    EXPECT_THAT(help.out, HasSubstr(part));
  // The printed help must equal Usage() byte for byte, so the substrings checked above also pin
  // Usage() itself.
  EXPECT_EQ(help.out, app::Usage());
  // The hacks' own ways of asking, also after other switches.
  for (const std::vector<std::string>& asked :
       {std::vector<std::string>{"-h"}, {"-help"}, {"-fps", "-h"}, {"--window", "--help"}}) {
    // The help switches still print the usage and exit 0 when other switches come before them.
    const auto r = RunSorvanta(asked, env);
    EXPECT_EQ(r.exitCode, 0) << asked.back();
    EXPECT_EQ(r.out, app::Usage()) << asked.back();
  }

  const auto version = RunSorvanta({"--version"}, env);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, SORVANTA_VERSION_TEXT);
  EXPECT_EQ(version.err, "");

  // Case matters, no "=value" form is accepted, and a bare "--" is no end-of-options marker. Each
  // of these exits 2, prints nothing to stdout, and writes one stderr line naming the argument as
  // given.
  for (const char* bogus : {"--bogus", "--HELP", "--help=x", "--"}) {
    const auto r = RunSorvanta({bogus}, env);
    EXPECT_EQ(r.exitCode, 2) << bogus;
    EXPECT_EQ(r.out, "") << bogus;
    EXPECT_EQ(r.err, "sorvanta: unknown option '" + std::string(bogus) + "' (see sorvanta --help)\n")
        << bogus;
  }
  // Without a display a host's window cannot be reached: said at once, exit 1.
  const auto noDisplay = RunSorvanta({"--window-id", "0x400001"}, env);
  // The exit code is 1 here rather than 2, because the id 0x400001 parses and it is reaching the
  // display that fails.
  EXPECT_EQ(noDisplay.exitCode, 1);
  EXPECT_THAT(noDisplay.err, HasSubstr("no display"));
}

}  // namespace
