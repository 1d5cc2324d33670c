#pragma once
// Arguments that begin with "--" are long options. Each is one row of a table (LongOptions.cpp):
// its name, an optional one-dash alias the screen-saver hosts use ("-root"), the words --help
// prints for it, and what runs. A new option is one more row. Every other first argument follows
// the mode table (Modes.cpp) exactly.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ModeRunners;

// What an option's runner is handed: every argument after the program's name, and the modes.
struct LongOptionCall {
  std::vector<std::string_view> args;
  const ModeRunners& modes;
};

struct LongOption {
  std::string_view name;   // "--help"
  std::string_view alias;  // "-root", or empty
  std::string_view value;  // the value's name in the usage ("ID"), or empty for none
  std::string_view help;   // one line for --help
  int (*run)(const LongOptionCall& call);
};

std::span<const LongOption> LongOptions();

// The option the first argument names (by name or alias); none when it names none.
const LongOption* FindLongOption(std::string_view argument);
// True for an argument that begins with "--".
bool IsLongOption(std::string_view argument);

// Runs the first argument's option and returns the program's exit code; an unknown "--" option
// is reported on stderr with exit code 2.
int RunLongOption(const LongOptionCall& call);

// The text --help prints.
std::string Usage();
// The text --version prints.
std::string VersionText();

}  // namespace app
