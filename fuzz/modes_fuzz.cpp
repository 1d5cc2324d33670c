// libFuzzer target: the mode table and its arguments. The input is split at NUL bytes into up to
// four arguments and handed to the entry point with runners that only record; the options are
// checked too. Whatever the arguments, the entry point runs at most one mode, returns 0 for a
// mode (2 for an unknown option, an option without its value or a bad host window) and shows a
// bad window handle as an error, never crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/LongOptions.h"
#include "app/Modes.h"
#include "platform/forms/SysUtils.h"

// The entry point's own modes are never run here: the runners below take their place, and the one
// long option that reaches the network only records that it was asked for.
namespace app {
namespace {
int gCheckFeeds = 0;
}
void RunShow() {
  __builtin_trap();
}
void RunPreview(std::int32_t) {
  __builtin_trap();
}
void RunConfiguration(std::uint32_t) {
  __builtin_trap();
}
void RunPasswordChange(std::int32_t, const char*) {
  __builtin_trap();
}
int RunCheckFeeds() {
  ++gCheckFeeds;
  return 0;
}
int RunHack(const HackTarget&) {
  __builtin_trap();
}
}  // namespace app

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("SORVANTA_MESSAGEBOX", "stderr", 1);  // the error display as one line, no window
  ::unsetenv("XSCREENSAVER_WINDOW");             // no host names a window here
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"sorvanta"};
  std::string current;
  for (std::size_t i = 0; i < size && args.size() < 5; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (args.size() < 5 && size > 0) args.push_back(current);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int runs = 0, hacks = 0;
  app::ModeRunners recorder{[&] { ++runs; }, [&](std::int32_t) { ++runs; }, [&](std::uint32_t) { ++runs; },
                            [&](std::int32_t) { ++runs; },
                            [&](const app::HackTarget&) {
                              ++hacks;
                              return 0;
                            }};
  const int before = app::gCheckFeeds;
  const int result = app::Main(static_cast<int>(args.size()), argv.data(), recorder);
  const std::string first = args.size() > 1 ? args[1] : "";
  const app::LongOption* option = app::FindLongOption(first);
  if (app::IsLongOption(first) || option) {
    // Options, then at most one thing done: an option's own job, the host's window, or one mode
    // of the table; refused with 2 (nothing run), else 0.
    if (runs + hacks > 1 || app::gCheckFeeds - before > 1) __builtin_trap();
    if (runs + hacks + (app::gCheckFeeds - before) > 1) __builtin_trap();
    if (result != 0 && result != 2) __builtin_trap();
    if (result == 2 && runs + hacks + (app::gCheckFeeds - before) != 0) __builtin_trap();
    if (option && option->kind == app::LongOption::Kind::Run && runs + hacks != 0) __builtin_trap();
    return 0;
  }
  if (hacks != 0) __builtin_trap();  // XSCREENSAVER_WINDOW is not set here
  if (result != 0 || runs > 1) __builtin_trap();
  // The show needs no handle, so it always runs; a short first argument is always the show.
  const app::Mode mode = app::ChooseMode(first);
  if (mode == app::Mode::Show && runs != 1) __builtin_trap();
  if (first.size() < 2 && mode != app::Mode::Show) __builtin_trap();
  if (mode == app::Mode::Configuration && runs != 1) __builtin_trap();
  // Preview and password change run exactly when argument 2 is a whole number.
  if (mode == app::Mode::Preview || mode == app::Mode::PasswordChange) {
    bool number = true;
    try {
      (void)forms::StrToInt(args.size() > 2 ? args[2] : "");
    } catch (const forms::Exception&) {
      number = false;
    }
    if (runs != (number ? 1 : 0)) __builtin_trap();
  }
  (void)app::ConfigurationOwner(first, args.size() > 2 ? args[2] : "");
  return 0;
}
