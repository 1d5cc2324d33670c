/*
 * Holds the option table and the code that reads it. RunLongOption walks the leading arguments,
 * looks each up with FindLongOption, and then either runs an option's own job, sets a flag in the
 * shared ShowOptions, exports a display name, or collects hack arguments. When the options end, it
 * hands the hack arguments to ReadHackRequest, or the remaining arguments to RunModes. Usage
 * builds the --help text from the same table, so every row appears there with its aliases, value
 * name and help line. The flags live in one static ShowOptions that the show's and the hack's
 * runners read afterwards.
 */
#include "app/LongOptions.h"

#include <cstdio>
#include <cstdlib>

#include "app/HackTarget.h"
#include "app/Modes.h"
#include "platform/locale/Messages.h"

#ifndef SORVANTA_VERSION
// Used when the build defines no version; VersionText splices it into its string literal at
// compile time.
#define SORVANTA_VERSION "unknown"
#endif

namespace app {

namespace {

int Help(const LongOptionCall&) {
  const std::string text = Usage();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

int Version(const LongOptionCall&) {
  const std::string text = VersionText();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

// --check-feeds: the feeds read once with the stored settings; later arguments are ignored.
int CheckFeeds(const LongOptionCall&) {
  return RunCheckFeeds();
}

using Kind = LongOption::Kind;
// Rows are searched and printed in this order. Rows without one-dash forms leave both alias slots
// empty, and FindLongOption and Usage both skip empty slots.
constexpr LongOption kOptions[] = {
    {"--help", {"-help", "-h"}, "", "print this help and exit", Kind::Run, Help},
    {"--version", {}, "", "print the version and exit", Kind::Run, Version},
    {"--root",
     {"-root"},
     "",
     "run the show in the window named by XSCREENSAVER_WINDOW, or on the root window",
     Kind::Hack},
    {"--window-id",
     {"-window-id"},
     "ID",
     "run the show in the X window ID (decimal or 0x hexadecimal)",
     Kind::Hack},
    {"--window",
     {"-window"},
     "",
     "run the show in an ordinary window (Escape or the close box ends it)",
     Kind::Flag,
     nullptr,
     &ShowOptions::window},
    {"--fps", {"-fps"}, "", "show the frame rate at the bottom left", Kind::Flag, nullptr, &ShowOptions::fps},
    {"--sound",
     {"-sound"},
     "",
     "play the crackle in a host's window too (silent there by default)",
     Kind::Flag,
     nullptr,
     &ShowOptions::sound},
    {"--display", {"-display"}, "NAME", "use the X display NAME instead of $DISPLAY", Kind::Display},
    {"--check-feeds",
     {},
     "",
     "read both feeds once and print what the gadgets would show",
     Kind::Run,
     CheckFeeds},
};

// Exit code 2 marks a usage error, the same code as for an unknown option.
int Refuse(const std::string& text) {
  std::fprintf(stderr, "sorvanta: %s (see sorvanta --help)\n", text.c_str());
  return 2;
}

}  // namespace

ShowOptions& TheShowOptions() {
  // A function-local static: a single instance, built on first use and shared by every caller.
  static ShowOptions options;
  return options;
}

std::span<const LongOption> LongOptions() {
  return kOptions;
}

bool IsLongOption(std::string_view argument) {
  return argument.starts_with("--");
}

const LongOption* FindLongOption(std::string_view argument) {
  // An empty argument (which also stands for no arguments at all) never names an option, so Main
  // goes straight to the mode table.
  if (argument.empty()) return nullptr;
  for (const LongOption& option : kOptions) {
    if (argument == option.name) return &option;
    for (std::string_view alias : option.aliases)
      if (!alias.empty() && argument == alias) return &option;
  }
  return nullptr;
}

int RunLongOption(const LongOptionCall& call) {
  ShowOptions& options = TheShowOptions();
  // Reset first, so this run starts with every flag off whatever an earlier call set.
  options = ShowOptions{};
  std::vector<std::string_view> hackArgs;  // the hack options with their values, for ReadHackRequest
  std::size_t i = 0;
  for (; i < call.args.size(); ++i) {
    const std::string_view arg = call.args[i];
    const LongOption* option = FindLongOption(arg);
    if (!option) {
      if (IsLongOption(arg)) {
        std::fprintf(stderr, locale::Tr("sorvanta: unknown option '%.*s' (see sorvanta --help)\n"),
                     static_cast<int>(arg.size()), arg.data());
        return 2;
      }
      // The first argument that names no option and lacks "--" ends the options, and i then points
      // at the mode switch. For "-fps /s", fps is set and RunModes gets {"/s"}.
      break;  // the mode's switch
    }
    switch (option->kind) {
      case Kind::Run:
        // A Run option ends the scan, so arguments after it are never read.
        return option->run(call);
      case Kind::Flag:
        options.*(option->flag) = true;
        break;
      case Kind::Display: {
        if (i + 1 >= call.args.size() || call.args[i + 1].empty())
          return Refuse(std::string(option->name) + " needs a display name, such as :0");
        const std::string name(call.args[++i]);
        // Replaces any DISPLAY already in the environment, since the third argument is nonzero.
        setenv("DISPLAY", name.c_str(), 1);
        break;
      }
      case Kind::Hack:
        // Its value, when there is one, is read (and judged) by ReadHackRequest.
        hackArgs.push_back(arg);
        // A --window-id at the very end has no value to take; ReadHackRequest then reports the
        // value as missing.
        if (!option->value.empty() && i + 1 < call.args.size()) hackArgs.push_back(call.args[++i]);
        break;
    }
  }
  // Once a hack option appears, any mode switch after the options goes unused. Every request
  // without an error carries a target here: --window-id brings a named id, and --root alone falls
  // back to the root.
  if (!hackArgs.empty()) {
    const HackRequest request = ReadHackRequest(hackArgs, std::getenv("XSCREENSAVER_WINDOW"), true);
    if (!request.error.empty()) {
      std::fprintf(stderr, "%s\n", request.error.c_str());
      return 2;
    }
    return call.modes.hack(*request.target);
  }
  return RunModes({call.args.begin() + static_cast<std::ptrdiff_t>(i), call.args.end()}, call.modes);
}

std::string VersionText() {
  return "sorvanta " SORVANTA_VERSION "\n";
}

std::string Usage() {
  std::string text =
      "Usage: sorvanta [OPTION...] [/s | /p HANDLE | /c | /a HANDLE]\n"
      "       sorvanta [--fps] [--sound] --root | --window-id ID\n"
      "       sorvanta --window [--fps]\n"
      "       sorvanta --check-feeds | --help | --version\n"
      "\n"
      "A burning hearth with a clock, the weather and a news ticker: a screen saver.\n"
      "\n"
      "Modes (the first argument after the options; upper-cased, one leading / or - dropped, its first\n"
      "letter decides):\n"
      "  (none), /s     the show, full screen on every monitor, until Escape, a mouse movement, F2 or F3\n"
      "  /p HANDLE      draw the preview picture into the X window HANDLE (decimal)\n"
      "  /c [WINDOW]    the settings dialog (above the X window WINDOW, decimal, when given)\n"
      "  /a HANDLE      the password change (not available on Linux)\n"
      "  any other      the show\n"
      "\n"
      "Options (before the mode; each also with one dash, as screen-saver hacks take them):\n";
  for (const LongOption& option : kOptions) {
    std::string left = "  " + std::string(option.name);
    for (std::string_view alias : option.aliases)
      if (!alias.empty()) left += ", " + std::string(alias);
    if (!option.value.empty()) left += " " + std::string(option.value);
    // Entries shorter than 26 columns are padded so the help texts line up. Longer ones move the
    // help to the next line at column 26, as "  --window-id, -window-id ID" (28 characters) does.
    if (left.size() < 26)
      left.resize(26, ' ');
    else
      left += "\n" + std::string(26, ' ');
    text += left + std::string(option.help) + "\n";
  }
  text +=
      "\n"
      "For example: sorvanta -fps /s (the show with its frame rate), sorvanta -window -fps,\n"
      "sorvanta -display :1 /c.\n"
      "\n"
      "In a screen-saver host's window (--root, --window-id, XSCREENSAVER_WINDOW) the show leaves keys\n"
      "and the mouse to the host and ends when the host sends SIGTERM or destroys the window. It is\n"
      "silent there unless --sound is given; with one Sorvanta per monitor, only the first to start\n"
      "plays the crackle. In an ordinary window (--window) the mouse does not end the show.\n"
      "While the screen is blanked or powered down, or the show's window is covered, nothing is drawn\n"
      "and the crackle pauses.\n"
      "\n"
      "Environment:\n"
      "  XSCREENSAVER_WINDOW       the window to draw the show into (set by the screen-saver host)\n"
      "  SORVANTA_MESSAGEBOX=stderr  messages go to stderr only, never into a window\n"
      "  SORVANTA_PREVIEW_WAIT_MS  how long the preview waits for its window (default 10000)\n"
      "  SDL_VIDEODRIVER=wayland   the show on the Wayland compositor itself, even with an X server\n"
      "  SDL_VIDEODRIVER=x11       the show on the X server (or XWayland), even under Wayland\n"
      "  (Without either, the show uses the X server named by DISPLAY, and the Wayland compositor\n"
      "  named by WAYLAND_DISPLAY when no X server answers.)\n"
      "\n"
      "Settings live in $XDG_CONFIG_HOME/sorvanta/sorvanta.toml ($XDG_CONFIG_HOME defaults to\n"
      "~/.config); sorvanta /c edits them.\n";
  return text;
}

}  // namespace app
