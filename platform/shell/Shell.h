#pragma once
// Opening an address in the user's browser: `xdg-open` started with an argument vector, never
// through a shell.
#include <functional>
#include <string>

#include "platform/base/Types.h"

namespace shell {

inline constexpr int SW_SHOW = 5;

// Performs `verb` ("open") on `file`. Only "open" is known. Returns true when the opener was
// started and did not fail within half a second (after that it is left to its browser); when
// xdg-open is missing, cannot start or fails, false, and stderr says which and why.
bool ShellExecuteA(forms::HWND owner, const char* verb, const char* file, const char* parameters,
                   const char* directory, int showCommand);

// Replaces the real opener (tests record the requests); an empty function restores it.
using Opener = std::function<bool(const std::string& verb, const std::string& file)>;
void SetOpener(Opener opener);

}  // namespace shell
