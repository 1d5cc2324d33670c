/*
 * Routes a run to its mode. Main turns argv into views and sends option-led runs to RunLongOption
 * and all others to RunModes. RunModes picks a mode with ChooseMode and calls the matching runner
 * from a ModeRunners set. StandardModes binds those runners to the program's own mode functions,
 * and passing another set lets the routing run without them. Errors from any mode end in one
 * handler that shows them, and 0 is still returned.
 */
#include "app/Modes.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/LongOptions.h"
#include "app/OwnerId.h"
#include "platform/forms/Forms.h"
#include "platform/forms/SysUtils.h"
#include "platform/process/Memory.h"
#include "platform/process/StopSignals.h"

namespace app {

Mode ChooseMode(const std::string& firstArgument) {
  std::string s = forms::UpperCase(firstArgument);
  // Arguments shorter than two characters, including none, select the show, so a lone "/" or "p"
  // is not a mode.
  if (s.size() < 2) return Mode::Show;
  if (s.front() == '/' || s.front() == '-') s.erase(0, 1);  // one switch character, no more
  // The size check leaves at least one character after the erase. "/p" becomes "P", "-c:123"
  // becomes "C:123", and "/s" falls to the default.
  switch (s.front()) {
    case 'P':
      return Mode::Preview;
    case 'C':
      return Mode::Configuration;
    case 'A':
      return Mode::PasswordChange;
    default:
      return Mode::Show;
  }
}

std::uint32_t ConfigurationOwner(const std::string& firstArgument, const std::string& secondArgument) {
  const std::size_t colon = firstArgument.find(':');
  // "/c:1234" gives 1234, taken from after the colon. A colon with nothing after it yields 0
  // without looking at the second argument.
  if (colon != std::string::npos) return ParseOwnerId(std::string_view(firstArgument).substr(colon + 1));
  return ParseOwnerId(secondArgument);
}

ModeRunners StandardModes() {
  return ModeRunners{[] { RunShow(); }, [](std::int32_t h) { RunPreview(h); },
                     [](std::uint32_t owner) { RunConfiguration(owner); },
                     [](std::int32_t h) { RunPasswordChange(h); },
                     [](const HackTarget& t) { return RunHack(t); }};
}

int Main(int argc, char** argv) {
  // Before any library could claim them: SIGTERM, SIGINT and SIGHUP end every mode the ordinary way.
  process::InstallStopHandlers();
  process::IgnoreBrokenPipes();
  process::GiveBigBlocksBackWhenFreed();
  return Main(argc, argv, StandardModes());
}

int Main(int argc, char** argv, const ModeRunners& modes) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc && argv[i]; ++i) args.emplace_back(argv[i]);
  const std::string_view first = args.empty() ? std::string_view() : args.front();
  if (IsLongOption(first) || FindLongOption(first)) return RunLongOption(LongOptionCall{args, modes});
  TheShowOptions() = ShowOptions{};
  return RunModes(args, modes);
}

int RunModes(const std::vector<std::string_view>& args, const ModeRunners& modes) {
  const std::string first(args.empty() ? std::string_view() : args[0]);
  const std::string second(args.size() > 1 ? args[1] : std::string_view());
  try {
    // Built lazily, so the handle is parsed only for the two modes that take one, and inside the
    // try.
    auto handle = [&] { return forms::StrToInt(second); };
    switch (ChooseMode(first)) {
      case Mode::Show: {
        // A screen-saver host that names its window only in the environment (an ordinary window
        // asked for on the command line wins).
        if (!TheShowOptions().window) {
          const HackRequest request = ReadHackRequest({}, std::getenv("XSCREENSAVER_WINDOW"), false);
          if (!request.error.empty()) {
            std::fprintf(stderr, "%s\n", request.error.c_str());
            return 2;
          }
          if (request.target) return modes.hack(*request.target);
        }
        modes.show();
        break;
      }
      case Mode::Preview:
        modes.preview(handle());
        break;
      case Mode::Configuration:
        modes.configuration(ConfigurationOwner(first, second));
        break;
      case Mode::PasswordChange:
        modes.passwordChange(handle());
        break;
    }
  } catch (const std::exception& e) {
    // Showing the error can itself throw; the inner catch keeps that from escaping Main.
    try {
      forms::Application().ShowException(e);
    } catch (...) {
    }
  } catch (...) {
    try {
      forms::Application().ShowException(forms::Exception("An unexpected error occurred."));
    } catch (...) {
    }
  }
  return 0;
}

}  // namespace app
