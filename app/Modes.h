#pragma once
// The entry point and the run modes: show, preview, configuration, password change.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/HackTarget.h"

namespace app {

enum class Mode { Show, Preview, Configuration, PasswordChange };

// The mode the first argument selects (empty when there is none).
Mode ChooseMode(const std::string& firstArgument);

// The X11 window the configuration dialog is to stay above: the number after "C:" in the first
// argument (/c:1234), else argument 2 (/c 1234); 0 when neither is a plain decimal window id.
std::uint32_t ConfigurationOwner(const std::string& firstArgument, const std::string& secondArgument);

// What each mode runs; the preview and the password change get the window handle of argument 2,
// the configuration the window it stays above (0 for none).
struct ModeRunners {
  std::function<void()> show;
  std::function<void(std::int32_t handle)> preview;
  std::function<void(std::uint32_t owner)> configuration;
  std::function<void(std::int32_t handle)> passwordChange;
  // The show inside a screen-saver host's window; returns the exit code.
  std::function<int(const HackTarget& target)> hack;
};

// The program's own modes.
ModeRunners StandardModes();

// The whole entry point. A first argument that begins with "--" (or is a host's "-root" or
// "-window-id") is a long option (LongOptions.h), whose exit code is returned. Otherwise one mode
// runs inside the one error handler, which shows any error with the application's standard error
// display, and 0 is returned; the show runs in the host's window when XSCREENSAVER_WINDOW names one.
int Main(int argc, char** argv);
int Main(int argc, char** argv, const ModeRunners& modes);

// Show mode: the full-screen hearth until the scene form closes (app/Show.cpp).
void RunShow();
// The show inside a host's window (app/Hack.cpp): returns 0 when it ended (SIGTERM, the window
// destroyed), 1 when there is no display or no such window.
int RunHack(const HackTarget& target);
// --check-feeds: both feeds read once and printed; 0 when both readers got a reply. A stop signal
// ends it at once (1), and the news is not fetched after one.
int RunCheckFeeds();
// A value as --check-feeds prints it: C0 and C1 control characters and DEL as blanks, malformed
// UTF-8 as U+FFFD, so a feed cannot steer the terminal or forge a line.
std::string PrintableValue(std::string_view text);
// Configuration mode: the settings dialog until it closes, transient for the X11 window `owner`
// when that window exists. It is a program of its own (app/settings_main.cpp), run in this
// process's place with the owner as its one argument (app/Configuration.cpp).
inline constexpr const char* kSettingsProgram = "sorvanta-settings";
void RunConfiguration(std::uint32_t owner);

// Preview mode: waits until the window `handle` is viewable, draws "PREVIEWBMP" at its top-left
// corner and returns. Returns quietly when there is no display, when the handle names no window
// or the window goes away, and when it has not become viewable within PreviewWaitMs().
void RunPreview(std::int32_t handle);
// How long the preview waits for its window: SORVANTA_PREVIEW_WAIT_MS (milliseconds) when set to
// a number, else 10 seconds.
int PreviewWaitMs();

// Password-change mode: loads `library` ("MPR.DLL"), calls its "PwdChangePasswordA" with the
// owner window `handle`, or says in a message box over that window why it cannot.
void RunPasswordChange(std::int32_t handle, const char* library = "MPR.DLL");

}  // namespace app
