#pragma once
// The drawing interface the show's own classes use: a display (its window, its mode, the flipping
// chain, off-screen surfaces, the gamma ramp) and surfaces to draw on (fill, copy, keyed copy,
// text and pictures through a Drawing, flip, loss and restore). Every call answers with a plain
// Result. Handles share the object behind them: copying one keeps the object alive, the last
// handle to go lets it go, an empty handle is "none".
//
// It is shaped after the display objects it stands on (DDraw.h, Objects.cpp) step for step, so
// that the engine and the sprites keep every rule of their own (when a frame counts as lost, which
// failure is told with which message) while speaking only of surfaces and results.
#include <cstdint>
#include <string_view>

#include "platform/base/Types.h"

namespace text {
struct DC;
}

namespace display {

class IDirectDraw;
class IDirectDrawSurface;
class IDirectDrawGammaControl;

// What a display call came to. Everything but Ok is a refusal; the names follow the causes.
enum class Result {
  Ok,
  Failed,  // no such facility or interface
  Generic,
  Unsupported,
  InvalidParams,
  Exception,
  InvalidObject,
  InvalidRect,
  Busy,  // locked, or its drawing context is out
  NoBltHw,
  StillDrawing,  // the display is not ready for it yet: ask again
  Lost,          // the surface's memory was lost: restore it
  OutOfMemory,
  NotFound,
  InvalidMode,
  NoExclusiveMode,
  NotLocked,
  ContextTaken,
  WrongMode,
  NotFlippable,
  NoColorKey,
  PrimaryExists,
  NoWindow,
};

// The name a refused copy carries in a sprite's message after its "#" (empty for a cause that has
// none there); the names are the display's own, kept as the messages have always shown them.
const char* CopyErrorName(Result result);

// A pixel as the surfaces hold it: 0x00RRGGBB.
using Colour = std::uint32_t;
constexpr Colour Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (static_cast<Colour>(r) << 16) | (static_cast<Colour>(g) << 8) | b;
}

// One display device as the device list reports it.
struct DeviceId {
  std::uint8_t bytes[16] = {};
};

// Lists the display devices: the default display first (no identifier), then each display device.
// `visit` answers false to stop. Failed when the list cannot be had at all.
using DeviceVisitor = bool (*)(const DeviceId* device, void* context);
Result ListDevices(DeviceVisitor visit, void* context);

class Gamma;
class Drawing;
class CompactPalette;

class Surface {
 public:
  Surface() = default;
  Surface(const Surface& other);
  Surface& operator=(const Surface& other);
  Surface(Surface&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  Surface& operator=(Surface&& other) noexcept;
  ~Surface();
  explicit operator bool() const { return object_ != nullptr; }
  friend bool operator==(const Surface& a, const Surface& b) { return a.object_ == b.object_; }
  // Lets the surface go (this handle's share of it).
  void Reset();

  // The whole surface, or `part` of it, in one colour.
  Result Fill(Colour colour);
  Result Fill(const Rect& part, Colour colour);
  // Copies `part` of `from` to (x, y); the keyed copy leaves the pixels equal to from's key out.
  // A part that does not lie inside both surfaces is refused (InvalidRect).
  Result Copy(std::int32_t x, std::int32_t y, const Surface& from, const Rect& part);
  Result CopyKeyed(std::int32_t x, std::int32_t y, const Surface& from, const Rect& part);
  // The pixel value keyed copies from this surface leave out.
  Result SetKey(std::uint32_t key);
  // The first pixel as the surface holds it.
  Result FirstPixel(std::uint32_t* value);

  // Whether the surface's memory was lost; Restore brings it back (contents undefined), for the
  // primary surface the whole flipping chain.
  bool Lost() const;
  Result Restore();

  // The primary surface's back buffer, and showing what was drawn on it.
  Result BackBuffer(Surface* out);
  Result Flip();
  // The primary surface's gamma ramp; Failed when the display has none.
  Result OpenGamma(Gamma* out);

  // Keeps the pixels as indices into `palette` (one or two bytes a pixel) until the next write;
  // false when they are not all in it, and the surface stays as it is.
  bool KeepCompact(CompactPalette& palette);

  // The object behind the handle, for the display's own code and its tests.
  IDirectDrawSurface* Object() const { return object_; }
  // Takes over one reference to `object`.
  static Surface Adopt(IDirectDrawSurface* object);

 private:
  friend class Drawing;
  IDirectDrawSurface* object_ = nullptr;
};

// Text and pictures on a surface: a drawing context open for as long as this lives. Text is drawn
// in one colour over what is there. Not copied.
class Drawing {
 public:
  explicit Drawing(Surface& on);
  ~Drawing();
  // Ends the drawing before the end of the scope (the destructor's work, once).
  void Close();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  // Ok while it can be drawn on; otherwise nothing is drawn and every call does nothing.
  Result Opened() const { return opened_; }
  // The context itself, for pictures drawn by a canvas of the forms.
  text::DC* Context() const { return dc_; }

  // The face of `height` pixels cell height and `weight`, until another is chosen.
  void Font(const char* face, int height, int weight);
  void TextColour(Colour colour);
  // The width of `text` in the chosen face (0 when it cannot be told).
  std::int32_t Width(std::string_view text);
  void Text(std::int32_t x, std::int32_t y, std::string_view text);
  // Only what falls inside `clip` is drawn.
  void Text(std::int32_t x, std::int32_t y, std::string_view text, const Rect& clip);
  // The whole surface black.
  void Clear();
  // A pixel as a colour reference (0x00BBGGRR), and setting one.
  std::uint32_t ColorRefAt(std::int32_t x, std::int32_t y);
  void SetColorRefAt(std::int32_t x, std::int32_t y, std::uint32_t colorRef);

 private:
  IDirectDrawSurface* surface_;
  text::DC* dc_ = nullptr;
  void* font_ = nullptr;
  Result opened_ = Result::Failed;
};

// The gamma ramp of a display's primary surface.
class Gamma {
 public:
  Gamma() = default;
  Gamma(const Gamma&) = delete;
  Gamma& operator=(const Gamma&) = delete;
  Gamma(Gamma&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  Gamma& operator=(Gamma&& other) noexcept;
  ~Gamma() { Reset(); }
  explicit operator bool() const { return object_ != nullptr; }
  void Reset();

  Result Read(GammaRamp* ramp);
  Result Write(const GammaRamp& ramp);

 private:
  friend class Surface;
  IDirectDrawGammaControl* object_ = nullptr;
};

class Display {
 public:
  Display() = default;
  Display(const Display& other);
  Display& operator=(const Display& other);
  Display(Display&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  Display& operator=(Display&& other) noexcept;
  ~Display() { Reset(); }
  explicit operator bool() const { return object_ != nullptr; }
  // Closes the display (once every surface of it is let go too).
  void Reset();

  // Opens the display on a device of the list (none: the default display).
  static Result Open(const DeviceId* device, Display* out);
  // The window the display shows in, full screen, and the mode it shows.
  Result TakeWindow(forms::HWND window);
  Result SetMode(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);
  // The primary surface with its one back buffer.
  Result OpenChain(Surface* primary);
  Result NewSurface(std::int32_t width, std::int32_t height, Surface* out);
  // Whether the display offers a gamma ramp.
  bool GammaOffered();

  IDirectDraw* Object() const { return object_; }

 private:
  IDirectDraw* object_ = nullptr;
};

}  // namespace display
