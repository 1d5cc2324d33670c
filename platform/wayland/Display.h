#pragma once
// The show's connection to the Wayland compositor, on the main thread: the globals it offers
// (compositor, shared memory, xdg-shell, the seat, the outputs), the forms' windows, and the
// application's event pump, which reads the compositor's events, hands keys and pointer motion to
// the form, and lets the presenters show the frames the frame thread flipped (Presenter.h).
//
// There is one connection for the program's life; a compositor that goes away ends the show at
// once, the same way a lost X server does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Forms.h"

struct wl_display;
struct wl_compositor;
struct wl_shm;
struct xdg_wm_base;
struct wl_output;

namespace wayland {

class Presenter;

// One monitor as the compositor describes it.
struct Output {
  wl_output* output = nullptr;
  std::uint32_t name = 0;              // the registry's name of the global
  std::int32_t x = 0, y = 0;           // where it lies in the compositor's space
  std::int32_t width = 0, height = 0;  // its current mode, in pixels
  std::int32_t scale = 1;
  bool described = false;  // its first "done" has come
};

// Connects to the compositor (WAYLAND_DISPLAY) and installs its windows and event pump for the
// forms. False, with one line for the user in *error, when there is no compositor to show on.
bool InstallWindowSystem(std::string* error);
bool Installed();

// Main thread, while installed.
wl_display* Display();
wl_compositor* Compositor();
wl_shm* Shm();
xdg_wm_base* WmBase();
const std::vector<Output>& Outputs();
// Wakes the pump from any thread.
void Wake();
// A surface of ours now has the pointer (serial of the enter event): hides the cursor over it
// while the form asked for no cursor.
void PointerEntered(std::uint32_t serial);

// A form's window: the form's side of the full-screen surfaces a presenter makes for it.
class Window final : public forms::NativeWindow {
 public:
  explicit Window(forms::TForm& form);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void Show() override;
  void Hide() override;
  void SetBorderless(bool) override {}
  void SetSize(std::int32_t, std::int32_t) override {}
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  void SetCursorVisible(bool visible) override;
  std::uintptr_t XWindowId() const override { return 0; }

  forms::TForm& Form() const { return form_; }
  const std::string& Caption() const { return caption_; }
  bool Shown() const { return shown_; }
  void Attach(Presenter* presenter) { presenter_ = presenter; }
  Presenter* Attached() const { return presenter_; }

  static Window* From(forms::HWND handle) { return dynamic_cast<Window*>(handle); }

 private:
  forms::TForm& form_;
  std::string caption_;
  bool shown_ = false;
  Presenter* presenter_ = nullptr;
};

}  // namespace wayland
