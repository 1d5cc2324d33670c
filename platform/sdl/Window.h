#pragma once
// A form's SDL window.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Forms.h"

struct SDL_Window;

namespace sdl {

class Presenter;

// Not final: a screen-saver host's window is a form's window that leaves the window itself alone
// (HackWindow.cpp).
class Window : public forms::NativeWindow {
 public:
  Window(forms::TForm& form, SDL_Window* window);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void Show() override;
  void Hide() override;
  void SetBorderless(bool borderless) override;
  void SetSize(std::int32_t width, std::int32_t height) override;
  void SetCaption(const std::string& caption) override;
  void SetCursorVisible(bool visible) override;
  std::uintptr_t XWindowId() const override;
  // True for a window that someone else places and sizes (a host's window, or the ordinary window
  // of `sorvanta -window`, which the user moves, resizes and closes): the presenter only draws into
  // it, letter-boxed, following its size.
  virtual bool PlacedByOthers() const { return false; }

  SDL_Window* Get() const { return window_; }
  forms::TForm& Form() const { return form_; }
  // The presenter showing frames in this window (the full-screen display), or none.
  void Attach(Presenter* presenter) { presenter_ = presenter; }
  Presenter* Attached() const { return presenter_; }

  // Where the pointer is on the screen, asked of the X server through SDL's own connection (main
  // thread); false when the window system is not X11 or no window is open.
  static bool ScreenPointer(int* x, int* y);

  // The window with this SDL id, on the main thread; none when it is not ours.
  static Window* FromId(std::uint32_t id);
  static Window* From(forms::HWND handle) { return dynamic_cast<Window*>(handle); }

 private:
  forms::TForm& form_;
  SDL_Window* window_;
  std::uint32_t id_;
  Presenter* presenter_ = nullptr;
};

// The window factory: a hidden SDL window for the form, or none when SDL cannot make one.
std::unique_ptr<forms::NativeWindow> MakeWindow(forms::TForm& form);
// The same for the show in an ordinary window: a decorated, resizable window of the picture's
// shape (at most the desktop's usable area), which keeps its border, its size and the pointer.
std::unique_ptr<forms::NativeWindow> MakeOrdinaryWindow(forms::TForm& form);

}  // namespace sdl
