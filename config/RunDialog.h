#pragma once
// The configuration mode's window: the toolkit's application object, the dialog's look, TForm2 as
// the main window (transient for the window `owner` when that X11 window exists) and the message
// loop until the dialog closes.
#include <cstdint>

namespace config {

// Without a display to show on it says so on stderr and returns at once.
void RunDialog(std::uint32_t owner);

}  // namespace config
