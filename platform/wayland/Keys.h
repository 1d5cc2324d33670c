#pragma once
// The keyboard's keys as the forms know them: xkbcommon's key symbols turned into the virtual key
// codes and control characters that the X11 path hands on, so the show ends on the same keys under
// either window system. Pure functions, testable without a compositor.
#include <cstdint>

namespace wayland {

// The virtual key code of a key symbol (an xkb_keysym_t), 0 for keys the system has no use for.
std::uint16_t VirtualKey(std::uint32_t keysym);
// The character a key stands for when it types no text of its own (Escape, Enter, Backspace, Tab),
// or 0.
char ControlCharacter(std::uint32_t keysym);

}  // namespace wayland
