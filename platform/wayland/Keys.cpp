// Key symbols to virtual key codes; the same table as the X11 path's, in xkbcommon's names.
#include "platform/wayland/Keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace wayland {

// Letters of either case fold onto 'A'..'Z', so a shifted key gives the same code as the unshifted
// one: XKB_KEY_c gives 'A' + 2 = 67. Each range relies on xkbcommon numbering its run of key
// symbols consecutively.
std::uint16_t VirtualKey(std::uint32_t k) {
  if (k >= XKB_KEY_a && k <= XKB_KEY_z) return static_cast<std::uint16_t>('A' + (k - XKB_KEY_a));
  if (k >= XKB_KEY_A && k <= XKB_KEY_Z) return static_cast<std::uint16_t>('A' + (k - XKB_KEY_A));
  if (k >= XKB_KEY_0 && k <= XKB_KEY_9) return static_cast<std::uint16_t>('0' + (k - XKB_KEY_0));
  // F1..F12 map onto 112..123, so F5 gives 116. Keypad 1..9 map onto 97..105, and keypad 0 is
  // handled in the switch as 96.
  if (k >= XKB_KEY_F1 && k <= XKB_KEY_F12) return static_cast<std::uint16_t>(112 + (k - XKB_KEY_F1));
  if (k >= XKB_KEY_KP_1 && k <= XKB_KEY_KP_9) return static_cast<std::uint16_t>(97 + (k - XKB_KEY_KP_1));
  switch (k) {
    case XKB_KEY_Escape:
      return 27;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return 13;
    case XKB_KEY_BackSpace:
      return 8;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab:
      return 9;
    case XKB_KEY_space:
      return 32;
    case XKB_KEY_Page_Up:
      return 33;
    case XKB_KEY_Page_Down:
      return 34;
    case XKB_KEY_End:
      return 35;
    case XKB_KEY_Home:
      return 36;
    case XKB_KEY_Left:
      return 37;
    case XKB_KEY_Up:
      return 38;
    case XKB_KEY_Right:
      return 39;
    case XKB_KEY_Down:
      return 40;
    case XKB_KEY_Insert:
      return 45;
    case XKB_KEY_Delete:
      return 46;
    case XKB_KEY_KP_0:
      return 96;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
      return 16;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
      return 17;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
      return 18;
    default:
      return 0;
  }
}

// These are the same numbers VirtualKey gives these keys. Shift+Tab (ISO_Left_Tab) and the
// keypad's Enter still give tab and carriage return.
char ControlCharacter(std::uint32_t k) {
  switch (k) {
    case XKB_KEY_Escape:
      return 27;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return 13;
    case XKB_KEY_BackSpace:
      return 8;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab:
      return 9;
    default:
      return 0;
  }
}

}  // namespace wayland
