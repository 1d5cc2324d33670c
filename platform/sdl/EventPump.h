#pragma once
// The application's SDL event source: input goes to the form that owns the window, focus changes
// to the application, and finished frames are shown.
#include <cstdint>

#include "platform/forms/Forms.h"

union SDL_Event;

namespace sdl {

class EventPump final : public forms::EventPump {
 public:
  bool Pump(int timeoutMs) override;
  void Wake() override;
  // Main thread: whether the pointer moved on the screen since the last motion event looked at.
  bool PointerMoved();

 private:
  bool pointerKnown_ = false;
  int lastX_ = 0, lastY_ = 0;
};

EventPump& ThePump();

// Windows' virtual key code of an SDL key, 0 for keys the system has no use for.
std::uint16_t VirtualKey(std::int32_t key);  // an SDL_Keycode
// The character a key stands for when no text event reports it (Escape, Enter, Backspace, Tab), or 0.
char ControlCharacter(std::int32_t key);  // an SDL_Keycode
// Writes the code page's bytes (UTF-8) of a text event to out (up to capacity): whole characters
// only, malformed sequences dropped. Returns the number of bytes written; each byte reaches the
// form as one key press.
int ToCodePage(const char* utf8, char* out, int capacity);

// Hands one SDL event to the forms and presenters (the pump calls it; tests may too).
void Dispatch(const SDL_Event& event);

}  // namespace sdl
