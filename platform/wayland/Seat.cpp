// The seat's keyboard and pointer: the compositor's key, modifier, pointer and button events
// turned into the forms' key and mouse events for the form whose surface has the focus. Keys are
// read through the compositor's keymap (xkbcommon); the pointer's place is in the compositor's
// space, so a move across monitors measures as far as it looks.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/wayland/Connection.h"
#include "platform/wayland/Keys.h"
#include "platform/wayland/Presenter.h"

namespace wayland::detail {

namespace {

constexpr int kBtnLeft = 0x110;  // the kernel's code of the left mouse button

forms::TShiftState Shift() {
  forms::TShiftState s = 0;
  if (g_conn->keys) {
    const auto active = [](const char* name) {
      return xkb_state_mod_name_is_active(g_conn->keys, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    if (active(XKB_MOD_NAME_SHIFT)) s |= forms::ssShift;
    if (active(XKB_MOD_NAME_ALT)) s |= forms::ssAlt;
    if (active(XKB_MOD_NAME_CTRL)) s |= forms::ssCtrl;
  }
  if (g_conn->leftButton) s |= forms::ssLeft;
  return s;
}

// --- keyboard ---

void KeyboardKeymap(void*, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) {
    ::close(fd);
    return;
  }
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) return;
  // The compositor's text ends with a terminating zero within `size`; read no further than size.
  xkb_keymap* keymap = xkb_keymap_new_from_buffer(g_conn->xkb, static_cast<const char*>(map),
                                                  strnlen(static_cast<const char*>(map), size),
                                                  XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  ::munmap(map, size);
  if (!keymap) return;
  xkb_state* state = xkb_state_new(keymap);
  if (!state) {
    xkb_keymap_unref(keymap);
    return;
  }
  if (g_conn->keys) xkb_state_unref(g_conn->keys);
  if (g_conn->keymap) xkb_keymap_unref(g_conn->keymap);
  g_conn->keymap = keymap;
  g_conn->keys = state;
}

void KeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
  g_conn->keyboardFocus = surface;
  if (FormOf(surface)) forms::Application().SetActive(true);
}

void KeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface* surface) {
  if (g_conn->keyboardFocus == surface) g_conn->keyboardFocus = nullptr;
  if (FormOf(surface)) forms::Application().SetActive(false);
}

void KeyboardKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED || !g_conn->keys) return;
  const xkb_keycode_t code = key + 8;  // evdev codes to xkb's
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(g_conn->keys, code);
  forms::TForm* form = FormOf(g_conn->keyboardFocus);
  if (!form) return;
  if (const std::uint16_t vk = VirtualKey(sym)) form->DoKeyDown(vk, Shift());
  // The key may have closed the form; look it up again before the character.
  form = FormOf(g_conn->keyboardFocus);
  if (!form) return;
  if (const char c = ControlCharacter(sym)) {
    form->DoKeyPress(c);
    return;
  }
  char text[64];
  const int n = xkb_state_key_get_utf8(g_conn->keys, code, text, sizeof text);
  if (n <= 0 || n >= static_cast<int>(sizeof text)) return;
  // Whole characters only; each byte of the text reaches the form as one key press.
  for (int i = 0; i < n;) {
    const forms::Utf8Char c = forms::DecodeUtf8(text + i, static_cast<std::size_t>(n - i));
    if (c.valid && static_cast<unsigned char>(text[i]) >= 0x20 && text[i] != 0x7F)
      for (std::size_t b = 0; b < c.length; ++b)
        if (forms::TForm* f = FormOf(g_conn->keyboardFocus)) f->DoKeyPress(text[i + static_cast<int>(b)]);
    i += static_cast<int>(c.length);
  }
}

void KeyboardModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                       std::uint32_t locked, std::uint32_t group) {
  if (g_conn->keys) xkb_state_update_mask(g_conn->keys, depressed, latched, locked, 0, 0, group);
}

void KeyboardRepeat(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

const wl_keyboard_listener kKeyboard = {KeyboardKeymap, KeyboardEnter,     KeyboardLeave,
                                        KeyboardKey,    KeyboardModifiers, KeyboardRepeat};

// --- pointer ---

// The pointer at (sx, sy) on one of our surfaces, in the compositor's space (each output's surface
// has its own origin), so the distance between two events is the same across monitors.
void PointerAt(wl_surface* surface, wl_fixed_t sx, wl_fixed_t sy) {
  forms::TForm* form = FormOf(surface);
  if (!form) return;
  std::int32_t ox = 0, oy = 0;
  Presenter::OriginOf(surface, &ox, &oy);
  form->DoMouseMove(Shift(), ox + wl_fixed_to_int(sx), oy + wl_fixed_to_int(sy));
}

void PointerEnter(void*, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t sx,
                  wl_fixed_t sy) {
  g_conn->pointerFocus = surface;
  g_conn->pointerSerial = serial;
  PointerEntered(serial);
  // Where the pointer rests when a surface appears under it: the form's first motion only notes it.
  PointerAt(surface, sx, sy);
}

void PointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface* surface) {
  if (g_conn->pointerFocus == surface) g_conn->pointerFocus = nullptr;
}

void PointerMotion(void*, wl_pointer*, std::uint32_t, wl_fixed_t sx, wl_fixed_t sy) {
  PointerAt(g_conn->pointerFocus, sx, sy);
}

void PointerButton(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                   std::uint32_t state) {
  if (button == kBtnLeft) g_conn->leftButton = state == WL_POINTER_BUTTON_STATE_PRESSED;
}

void PointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void PointerFrame(void*, wl_pointer*) {}
void PointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
void PointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void PointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

const wl_pointer_listener kPointer = {PointerEnter,        PointerLeave, PointerMotion,     PointerButton,
                                      PointerAxis,         PointerFrame, PointerAxisSource, PointerAxisStop,
                                      PointerAxisDiscrete, nullptr};

// --- seat ---

void SeatCapabilities(void*, wl_seat* seat, std::uint32_t caps) {
  const bool keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  const bool pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (keyboard && !g_conn->keyboard) {
    g_conn->keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(g_conn->keyboard, &kKeyboard, nullptr);
  } else if (!keyboard && g_conn->keyboard) {
    wl_keyboard_destroy(g_conn->keyboard);
    g_conn->keyboard = nullptr;
    g_conn->keyboardFocus = nullptr;
  }
  if (pointer && !g_conn->pointer) {
    g_conn->pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(g_conn->pointer, &kPointer, nullptr);
  } else if (!pointer && g_conn->pointer) {
    wl_pointer_destroy(g_conn->pointer);
    g_conn->pointer = nullptr;
    g_conn->pointerFocus = nullptr;
  }
}

void SeatName(void*, wl_seat*, const char*) {}

}  // namespace

const wl_seat_listener kSeat = {SeatCapabilities, SeatName};

}  // namespace wayland::detail
