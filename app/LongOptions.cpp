#include "app/LongOptions.h"

#include <cstdio>
#include <cstdlib>

#include "app/HackTarget.h"
#include "app/Modes.h"

#ifndef SORVANTA_VERSION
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

// --root and --window-id: the show inside a window a screen-saver host gives.
int Hack(const LongOptionCall& call) {
  const HackRequest request = ReadHackRequest(call.args, std::getenv("XSCREENSAVER_WINDOW"), true);
  if (!request.error.empty()) {
    std::fprintf(stderr, "%s\n", request.error.c_str());
    return 2;
  }
  return call.modes.hack(*request.target);
}

// --check-feeds: the feeds read once with the stored settings; later arguments are ignored.
int CheckFeeds(const LongOptionCall&) {
  return RunCheckFeeds();
}

constexpr LongOption kOptions[] = {
    {"--help", "", "", "print this help and exit", Help},
    {"--version", "", "", "print the version and exit", Version},
    {"--root", "-root", "", "run the show in the window named by XSCREENSAVER_WINDOW, or on the root window",
     Hack},
    {"--window-id", "-window-id", "ID", "run the show in the X window ID (decimal or 0x hexadecimal)", Hack},
    {"--check-feeds", "", "", "read both feeds once and print what the gadgets would show", CheckFeeds},
};

}  // namespace

std::span<const LongOption> LongOptions() {
  return kOptions;
}

bool IsLongOption(std::string_view argument) {
  return argument.starts_with("--");
}

const LongOption* FindLongOption(std::string_view argument) {
  if (argument.empty()) return nullptr;
  for (const LongOption& option : kOptions)
    if (argument == option.name || (!option.alias.empty() && argument == option.alias)) return &option;
  return nullptr;
}

int RunLongOption(const LongOptionCall& call) {
  const std::string_view first = call.args.empty() ? std::string_view() : call.args.front();
  if (const LongOption* option = FindLongOption(first)) return option->run(call);
  std::fprintf(stderr, "sorvanta: unknown option '%.*s' (see sorvanta --help)\n",
               static_cast<int>(first.size()), first.data());
  return 2;
}

std::string VersionText() {
  return "sorvanta " SORVANTA_VERSION "\n";
}

std::string Usage() {
  std::string text =
      "Usage: sorvanta [/s | /p HANDLE | /c | /a HANDLE]\n"
      "       sorvanta --root | --window-id ID\n"
      "       sorvanta --check-feeds\n"
      "       sorvanta --help | --version\n"
      "\n"
      "A burning hearth with a clock, the weather and a news ticker: a screen saver.\n"
      "\n"
      "Modes (the first argument; upper-cased, one leading / or - dropped, its first letter decides):\n"
      "  (none), /s     the show, full screen on every monitor, until Escape, a mouse movement, F2 or F3\n"
      "  /p HANDLE      draw the preview picture into the X window HANDLE (decimal)\n"
      "  /c [WINDOW]    the settings dialog (above the X window WINDOW, decimal, when given)\n"
      "  /a HANDLE      the password change (not available on Linux)\n"
      "  any other      the show\n"
      "\n"
      "Options:\n";
  for (const LongOption& option : kOptions) {
    std::string left = "  " + std::string(option.name);
    if (!option.alias.empty()) left += ", " + std::string(option.alias);
    if (!option.value.empty()) left += " " + std::string(option.value);
    if (left.size() < 26)
      left.resize(26, ' ');
    else
      left += "\n" + std::string(26, ' ');
    text += left + std::string(option.help) + "\n";
  }
  text +=
      "\n"
      "In a screen-saver host's window (--root, --window-id, XSCREENSAVER_WINDOW) the show leaves keys\n"
      "and the mouse to the host and ends when the host sends SIGTERM or destroys the window. With one\n"
      "Sorvanta per monitor, only the first to start plays the crackle.\n"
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
      "Settings live in $XDG_CONFIG_HOME/sorvanta-registry/HKEY_CURRENT_USER/"
      "SOFTWARE/Korvane Software/Sorvanta.toml\n"
      "($XDG_CONFIG_HOME defaults to ~/.config); sorvanta /c edits them.\n";
  return text;
}

}  // namespace app
