// The first argument chooses one of four modes; the entry point shows every error and returns 0.
#include "app/Modes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/forms/SysUtils.h"
#include "support/Child.h"

namespace {

using app::Mode;
using testing::HasSubstr;
using testsupport::RunSorvanta;

// One argument given to ChooseMode and the mode it must yield.
struct ModeCase {
  const char* argument;
  Mode mode;
};

TEST(ChooseMode, FirstArgumentDecides) {
  // The cases expect the following rule. An argument shorter than two characters shows. Otherwise
  // one leading '/' or '-' is dropped and the next character, upper-cased, picks P, C or A, with
  // any other character showing. For example, "p1" gives 'P' and preview, and "//c" gives '/' and
  // show.
  const ModeCase cases[] = {
      {"", Mode::Show},
      {"/s", Mode::Show},
      {"/S", Mode::Show},
      {"-s", Mode::Show},
      {"s", Mode::Show},
      {"x", Mode::Show},
      {"P", Mode::Show},  // a lone letter is shorter than two characters
      {"C", Mode::Show},
      {"A", Mode::Show},
      {"/", Mode::Show},
      {"/p", Mode::Preview},
      {"-P", Mode::Preview},
      {"p1", Mode::Preview},  // no switch character needed once there are two characters
      {"/c", Mode::Configuration},
      {"/C:3344", Mode::Configuration},
      {"-c", Mode::Configuration},
      {"//c", Mode::Show},  // only one slash goes; the mode character is then "/"
      {"-/c", Mode::Show},
      {"/-c", Mode::Show},
      {"/a", Mode::PasswordChange},
      {"-A", Mode::PasswordChange},
      {"/x", Mode::Show},
      {"/\xe0", Mode::Show},  // upper-casing leaves bytes beyond ASCII alone
  };
  // The streamed argument names the failing case, since the two modes alone would not say which
  // input failed.
  for (const ModeCase& c : cases)
    EXPECT_EQ(app::ChooseMode(c.argument), c.mode) << "argument '" << c.argument << "'";
}

// What the entry point ran, through runners that only record.
struct Ran {
  // mode stays empty when no runner was called; handle keeps 0 when only show ran, since show
  // takes no handle.
  std::string mode;
  std::int32_t handle = 0;
};

// Every lambda captures ran by reference, so ran must outlive the returned runners and every call
// made through them.
app::ModeRunners Recording(Ran& ran) {
  return {[&] { ran.mode = "show"; },
          [&](std::int32_t h) {
            ran = {"preview", h};
          },
          [&](std::uint32_t owner) {
            // The unsigned owner is cast to int32, so the argument "4294967295" records as -1 and
            // can be told apart from 0.
            ran = {"configuration", static_cast<std::int32_t>(owner)};
          },
          [&](std::int32_t h) {
            ran = {"password", h};
          },
          [&](const app::HackTarget& t) {
            ran = {"hack", static_cast<std::int32_t>(t.window)};
            return 0;
          }};
}

// args is taken by value so data() yields writable char pointers that stay valid for the whole
// call. The vector ends with nullptr, as a real argv does.
int CallMain(std::vector<std::string> args, const app::ModeRunners& runners) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return app::Main(static_cast<int>(args.size()), argv.data(), runners);
}

class MainTest : public testing::Test {
 protected:
  // Messages go to stderr instead of a message box so the tests can capture them; TearDown removes
  // the setting again.
  void SetUp() override { setenv("SORVANTA_MESSAGEBOX", "stderr", 1); }
  void TearDown() override { unsetenv("SORVANTA_MESSAGEBOX"); }
};

TEST_F(MainTest, RunsTheChosenModeWithItsHandle) {
  struct Case {
    std::vector<std::string> argv;
    std::string mode;
    std::int32_t handle;
  };
  // A handle after "/C:" wins over the next argument. An empty or non-numeric text after the
  // colon, a negative number and 4294967296 all give owner 0 without an error. Preview keeps its
  // handle signed (-17), and arguments past the handle are ignored.
  const Case cases[] = {
      {{"sorvanta"}, "show", 0},
      {{"sorvanta", "/s", "12", "extra"}, "show", 0},
      {{"sorvanta", "P", "1234"}, "show", 0},
      {{"sorvanta", "/p", "1234"}, "preview", 1234},
      {{"sorvanta", "-P", "1234", "extra", "ignored"}, "preview", 1234},
      {{"sorvanta", "/p", "-17"}, "preview", -17},
      {{"sorvanta", "/c"}, "configuration", 0},
      {{"sorvanta", "/C:3344", "99"}, "configuration", 3344},  // the window after the colon comes first
      {{"sorvanta", "/c", "1234"}, "configuration", 1234},
      {{"sorvanta", "/c:", "77"}, "configuration", 0},
      {{"sorvanta", "/c:12x"}, "configuration", 0},  // not a window id: none, and no error
      {{"sorvanta", "/c", "-5"}, "configuration", 0},
      {{"sorvanta", "/c", "4294967296"}, "configuration", 0},
      {{"sorvanta", "/c", "4294967295"}, "configuration", -1},
      {{"sorvanta", "-c"}, "configuration", 0},
      {{"sorvanta", "//c"}, "show", 0},
      {{"sorvanta", "/a", "5678"}, "password", 5678},
  };
  for (const Case& c : cases) {
    Ran ran;
    EXPECT_EQ(CallMain(c.argv, Recording(ran)), 0);
    // 1 % size picks argv[1] when there is one and argv[0] for a one-element vector, so the label
    // never reads past the end.
    EXPECT_EQ(ran.mode, c.mode) << c.argv[1 % c.argv.size()];
    EXPECT_EQ(ran.handle, c.handle) << c.argv[1 % c.argv.size()];
  }
}

TEST_F(MainTest, NoArgumentVectorAtAllRunsTheShow) {
  Ran ran;
  // argc is 0 and argv holds only its terminator, so Main must not read any argument.
  char* argv[] = {nullptr};
  EXPECT_EQ(app::Main(0, argv, Recording(ran)), 0);
  EXPECT_EQ(ran.mode, "show");
}

TEST_F(MainTest, EveryErrorIsShownAndTheProgramStillReturnsZero) {
  struct Case {
    std::vector<std::string> argv;
    std::function<void()> show;
    std::string shown;
  };
  // Preview and password handles must parse as 32-bit integers: an empty text, "12x" and
  // "99999999999" are refused. For exceptions from a runner, a forms::Exception shows its text, a
  // std::runtime_error has its newline turned into a blank, and anything else shows a fixed
  // message. Each message ends with one newline.
  const Case cases[] = {
      {{"sorvanta", "/p"}, nullptr, "'' is not a valid integer value\n"},
      {{"sorvanta", "/a", "12x"}, nullptr, "'12x' is not a valid integer value\n"},
      {{"sorvanta", "/p", "99999999999"}, nullptr, "'99999999999' is not a valid integer value\n"},
      {{"sorvanta", "/s"},
       [] { throw forms::Exception("Failed to get data for 'Volume'"); },
       "Failed to get data for 'Volume'\n"},
      {{"sorvanta", "/s"}, [] { throw std::runtime_error("two\nlines"); }, "two lines\n"},
      {{"sorvanta", "/s"}, [] { throw 42; }, "An unexpected error occurred.\n"},
  };
  for (const Case& c : cases) {
    Ran ran;
    app::ModeRunners runners = Recording(ran);
    // The replaced show runner throws instead of recording, so ran.mode stays empty; in the handle
    // cases no runner runs at all.
    if (c.show) runners.show = c.show;
    testing::internal::CaptureStderr();
    EXPECT_EQ(CallMain(c.argv, runners), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown);
    EXPECT_EQ(ran.mode, "") << "a mode ran despite the error";
  }
}

TEST(PreviewWait, TenSecondsUnlessTheEnvironmentSaysOtherwise) {
  // An unset, empty, negative, non-numeric or overflowing value gives the default of 10000 ms. 0
  // is accepted, and 7200000 is capped to 3600000, an hour.
  const std::pair<const char*, int> cases[] = {
      {nullptr, 10000},          {"", 10000},          {"250", 250}, {"0", 0}, {"-5", 10000}, {"12ms", 10000},
      {"99999999999999", 10000}, {"7200000", 3600000},
  };
  for (const auto& [text, ms] : cases) {
    if (text)
      setenv("SORVANTA_PREVIEW_WAIT_MS", text, 1);
    else
      unsetenv("SORVANTA_PREVIEW_WAIT_MS");
    EXPECT_EQ(app::PreviewWaitMs(), ms) << (text ? text : "(unset)");
  }
  // The variable is removed so it does not reach later tests in this process.
  unsetenv("SORVANTA_PREVIEW_WAIT_MS");
}

// The built program, where no display can be reached: every message goes to stderr.
TEST(Program, WithoutADisplayEndsWithZeroAndSaysWhatWentWrong) {
  struct Case {
    std::vector<std::string> args;
    testsupport::EnvChanges env;
    std::string err;
  };
  // std::nullopt removes DISPLAY from the child's environment rather than setting it empty.
  const testsupport::EnvChanges noDisplay{{"DISPLAY", std::nullopt}};
  // Without a display, a password change prints its fixed message and an unparsable handle prints
  // the parse error. A preview with a valid handle ends with no output, and every case exits with
  // 0.
  const Case cases[] = {
      {{"/a", "5678"}, noDisplay, "MPR.DLL not found: cannot change password.\n"},
      {{"-A", "0"}, noDisplay, "MPR.DLL not found: cannot change password.\n"},
      // Forced onto stderr, even with a display there.
      {{"/a", "5678"}, {{"SORVANTA_MESSAGEBOX", "stderr"}}, "MPR.DLL not found: cannot change password.\n"},
      {{"/p"}, noDisplay, "'' is not a valid integer value\n"},
      {{"/p", "abc"}, noDisplay, "'abc' is not a valid integer value\n"},
      {{"/a"}, noDisplay, "'' is not a valid integer value\n"},
      // A preview with nowhere to draw ends quietly.
      {{"/p", "1234"}, noDisplay, ""},
      {{"-P", "1234", "more", "args"}, noDisplay, ""},
      {{"/p", "-1"}, noDisplay, ""},
  };
  for (const Case& c : cases) {
    // Each case starts the built program as a separate process with these arguments and
    // environment changes, then checks how it ended and what it wrote to stderr.
    const testsupport::ChildResult r = RunSorvanta(c.args, c.env);
    EXPECT_TRUE(r.exited) << c.args[0];
    EXPECT_EQ(r.exitCode, 0) << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
  }
}

// What --check-feeds prints of a value from outside: one line of text, never a terminal's command.
TEST(PrintableValue, ControlCharactersBecomeBlanks) {
  // C0 controls (including NUL), DEL and C1 controls encoded in UTF-8 become one blank each, so
  // the two-byte C1 sequence becomes one blank, not two. A lone byte that is not valid UTF-8
  // becomes the replacement character, and valid multi-byte text passes unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"plain 52", "plain 52"},
      {"caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x94\xA5", "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x94\xA5"},
      {"\x1B]0;title\x07", " ]0;title "},                  // C0: escape, bell
      {"a\nnews.line: forged\r", "a news.line: forged "},  // C0: a forged line
      {"x\x7Fy", "x y"},                                   // DEL
      {"\xC2\x9B"
       "2J\xC2\x85",
       " 2J "},  // C1 in UTF-8: CSI, NEL
      {"\x9B"
       "2J",
       "\xEF\xBF\xBD"
       "2J"},  // a lone C1 byte: malformed UTF-8
      {std::string("a\0b", 3), "a b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(app::PrintableValue(in), out) << in;
}

}  // namespace
