#pragma once
// Options: arguments that begin with "--", and the switches every screen-saver hack takes with one
// dash ("-root", "-window-id ID", "-window", "-fps", "-display NAME", "-h" …). Each is one row of a
// table (LongOptions.cpp): its name, its one-dash forms, the value it takes, the words --help
// prints for it, and what it does. A new option is one more row.
//
// Options come first; the first argument that is no option ends them, and from there the mode
// table (Modes.cpp) decides exactly as it does without options: `sorvanta -fps /s`,
// `sorvanta -display :1 /c`. A first argument that is no option follows the mode table alone.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ModeRunners;

// What the show is asked for besides its mode (read by the show's and the hack's runners).
struct ShowOptions {
  bool fps = false;     // --fps: the engine's frame-rate overlay
  bool sound = false;   // --sound: the crackle in a host's window too (the show by itself plays it)
  bool window = false;  // --window: the show in an ordinary window instead of full screen
};
// The options of this run, as the entry point read them (all off for a run without options).
ShowOptions& TheShowOptions();

// What an option's runner is handed: every argument after the program's name, and the modes.
struct LongOptionCall {
  std::vector<std::string_view> args;
  const ModeRunners& modes;
};

struct LongOption {
  enum class Kind {
    Run,      // does its own job and ends the program with its exit code (--help)
    Flag,     // sets one of the ShowOptions (--fps)
    Display,  // the X display to use (--display NAME)
    Hack,     // the show in a host's window (--root, --window-id ID)
  };
  std::string_view name;                    // "--help"
  std::array<std::string_view, 2> aliases;  // "-help", "-h"; empty when there are none
  std::string_view value;                   // the value's name in the usage ("ID"), or empty for none
  std::string_view help;                    // one line for --help
  Kind kind = Kind::Run;
  int (*run)(const LongOptionCall& call) = nullptr;  // Run
  bool ShowOptions::*flag = nullptr;                 // Flag
};

std::span<const LongOption> LongOptions();

// The option an argument names (by name or alias); none when it names none.
const LongOption* FindLongOption(std::string_view argument);
// True for an argument that begins with "--".
bool IsLongOption(std::string_view argument);

// Reads the options at the front of call.args and does what they ask: an option that runs
// returns its exit code; the hack options run the show in the host's window; otherwise what is
// left goes to the mode table (RunModes). An unknown "--" option, or an option without its value,
// is reported on stderr with exit code 2.
int RunLongOption(const LongOptionCall& call);

// The mode table's part of the entry point: args[0] (or nothing) is the mode switch, args[1] its
// handle. Runs one mode inside the one error handler and returns 0 (or the hack's exit code when
// XSCREENSAVER_WINDOW names a window for the show).
int RunModes(const std::vector<std::string_view>& args, const ModeRunners& modes);

// The text --help prints.
std::string Usage();
// The text --version prints.
std::string VersionText();

}  // namespace app
