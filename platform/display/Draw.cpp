// The drawing interface over the display objects: each call is one call of the object behind the
// handle, its code told as a Result. Nothing here allocates, so the frame path stays as lean as the
// objects themselves.
#include "platform/display/Draw.h"

#include <algorithm>
#include <cstring>

#include "platform/display/Backend.h"
#include "platform/display/Compact.h"
#include "platform/display/DDraw.h"
#include "platform/text/Gdi.h"

namespace display {

// Maps each display code to its Result one to one; any code not listed, including E_FAIL and
// E_NOINTERFACE, becomes Failed.
Result ResultOf(HRESULT code) {
  switch (code) {
    case DD_OK:
      return Result::Ok;
    case DDERR_GENERIC:
      return Result::Generic;
    case DDERR_UNSUPPORTED:
      return Result::Unsupported;
    case DDERR_INVALIDPARAMS:
      return Result::InvalidParams;
    case DDERR_EXCEPTION:
      return Result::Exception;
    case DDERR_INVALIDOBJECT:
      return Result::InvalidObject;
    case DDERR_INVALIDRECT:
      return Result::InvalidRect;
    case DDERR_SURFACEBUSY:
      return Result::Busy;
    case DDERR_NOBLTHW:
      return Result::NoBltHw;
    case DDERR_WASSTILLDRAWING:
      return Result::StillDrawing;
    case DDERR_SURFACELOST:
      return Result::Lost;
    case DDERR_OUTOFMEMORY:
      return Result::OutOfMemory;
    case DDERR_NOTFOUND:
      return Result::NotFound;
    case DDERR_INVALIDMODE:
      return Result::InvalidMode;
    case DDERR_NOEXCLUSIVEMODE:
      return Result::NoExclusiveMode;
    case DDERR_NOTLOCKED:
      return Result::NotLocked;
    case DDERR_DCALREADYCREATED:
      return Result::ContextTaken;
    case DDERR_WRONGMODE:
      return Result::WrongMode;
    case DDERR_NOTFLIPPABLE:
      return Result::NotFlippable;
    case DDERR_NOCOLORKEY:
      return Result::NoColorKey;
    case DDERR_PRIMARYSURFACEALREADYEXISTS:
      return Result::PrimaryExists;
    case DDERR_NOCOOPERATIVELEVELSET:
      return Result::NoWindow;
    default:
      return Result::Failed;
  }
}

// Only the eight causes listed here have a name after the "#"; every other Result, Ok included,
// gets the empty string.
const char* CopyErrorName(Result result) {
  switch (result) {
    case Result::Unsupported:
      return "DDERR_UNSUPPORTED";
    case Result::Generic:
      return "DDERR_GENERIC";
    case Result::InvalidParams:
      return "DERR_INVALIDPARAMS";
    case Result::Exception:
      return "DDERR_EXCEPTION";
    case Result::InvalidObject:
      return "DDERR_INVALIDOBJECT";
    case Result::InvalidRect:
      return "DDERR_INVALIDRECT";
    case Result::Busy:
      return "DDERR_SURFACEBUSY";
    case Result::NoBltHw:
      return "DDERR_NOBLTHW";
    default:
      return "";
  }
}

// --- devices ----------------------------------------------------------------------------------

namespace {
// Carries the caller's visitor and context through the enumeration's single void* context
// argument.
struct Listing {
  DeviceVisitor visit;
  void* context;
};
// Both hold 16 bytes, so the memcpy calls between a GUID and a DeviceId copy the whole identifier
// in either direction.
static_assert(sizeof(GUID) == sizeof(DeviceId::bytes));

// Turns each enumeration callback into one visit: a null guid is the default display and is passed
// on as no identifier. The visitor's true becomes 1, which lets the enumeration go on, and false
// becomes 0, which stops it.
int ListOne(GUID* guid, const char*, const char*, void* context, void*) {
  auto* listing = static_cast<Listing*>(context);
  if (guid == nullptr) return listing->visit(nullptr, listing->context) ? 1 : 0;
  DeviceId id;
  std::memcpy(id.bytes, guid, sizeof id.bytes);
  return listing->visit(&id, listing->context) ? 1 : 0;
}
}  // namespace

// Failed when no enumeration function can be loaded or when there is no visitor. Otherwise the
// enumeration's own code is returned; DDENUM_ATTACHEDSECONDARYDEVICES asks for the attached
// secondary devices as well as the default.
Result ListDevices(DeviceVisitor visit, void* context) {
  DirectDrawEnumerateExAFunc enumerate = LoadEnumerateEx("ddraw.dll");
  if (enumerate == nullptr || visit == nullptr) return Result::Failed;
  Listing listing{visit, context};
  return ResultOf(enumerate(&ListOne, &listing, DDENUM_ATTACHEDSECONDARYDEVICES));
}

// --- surfaces ---------------------------------------------------------------------------------

Surface::Surface(const Surface& other) : object_(other.object_) {
  if (object_) object_->AddRef();
}

// AddRef runs before Reset so that self-assignment, or two handles to one object, never drops the
// last reference before it is taken again.
Surface& Surface::operator=(const Surface& other) {
  if (other.object_) other.object_->AddRef();
  Reset();
  object_ = other.object_;
  return *this;
}

// The self-check keeps a self-move from releasing the object and then clearing it.
Surface& Surface::operator=(Surface&& other) noexcept {
  if (this != &other) {
    Reset();
    object_ = other.object_;
    other.object_ = nullptr;
  }
  return *this;
}

Surface::~Surface() {
  Reset();
}

void Surface::Reset() {
  if (object_) object_->Release();
  object_ = nullptr;
}

Surface Surface::Adopt(IDirectDrawSurface* object) {
  Surface s;
  s.object_ = object;
  return s;
}

// A null destination rectangle fills the whole surface; DDBLT_WAIT asks the blit to wait rather
// than refuse while the surface is busy.
Result Surface::Fill(Colour colour) {
  if (!object_) return Result::InvalidObject;
  DDBLTFX fx;
  fx.dwFillColor = colour;
  return ResultOf(object_->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
}

Result Surface::Fill(const Rect& part, Colour colour) {
  if (!object_) return Result::InvalidObject;
  DDBLTFX fx;
  fx.dwFillColor = colour;
  return ResultOf(object_->Blt(&part, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
}

// An empty handle on either side gives InvalidParams, not InvalidObject, and no blit is made.
Result Surface::Copy(std::int32_t x, std::int32_t y, const Surface& from, const Rect& part) {
  if (!object_ || !from.object_) return Result::InvalidParams;
  return ResultOf(object_->BltFast(x, y, from.object_, &part, DDBLTFAST_NOCOLORKEY));
}

Result Surface::CopyKeyed(std::int32_t x, std::int32_t y, const Surface& from, const Rect& part) {
  if (!object_ || !from.object_) return Result::InvalidParams;
  return ResultOf(object_->BltFast(x, y, from.object_, &part, DDBLTFAST_SRCCOLORKEY));
}

// An empty handle gives false without calling the compaction.
bool Surface::KeepCompact(CompactPalette& palette) {
  return object_ && display::KeepCompact(object_, palette);
}

Result Surface::SetKey(std::uint32_t key) {
  if (!object_) return Result::InvalidObject;
  // Low and high are both `key`, so exactly one pixel value is left out by keyed copies.
  const DDCOLORKEY colorKey{key, key};
  return ResultOf(object_->SetColorKey(DDCKEY_SRCBLT, &colorKey));
}

// The pixel is read under a whole-surface lock and the surface is unlocked again. If the lock
// hands back no memory, `value` is left untouched and the result is still Ok.
Result Surface::FirstPixel(std::uint32_t* value) {
  if (!object_) return Result::InvalidObject;
  DDSURFACEDESC desc{};
  const Result result = ResultOf(object_->Lock(nullptr, &desc, 0, nullptr));
  if (result != Result::Ok) return result;
  if (desc.lpSurface) {
    std::memcpy(value, desc.lpSurface, sizeof *value);
    const std::uint32_t bits = desc.ddpfPixelFormat.dwRGBBitCount;
    // For formats under 32 bits only the pixel's own bits are kept: with 16 bits the mask is (1 <<
    // 16) - 1 = 0xFFFF.
    if (bits > 0 && bits < 32) *value &= (1u << bits) - 1u;
  }
  object_->Unlock(nullptr);
  return Result::Ok;
}

// An empty handle counts as not lost, and so does any code from IsLost other than
// DDERR_SURFACELOST.
bool Surface::Lost() const {
  return object_ != nullptr && object_->IsLost() == DDERR_SURFACELOST;
}

Result Surface::Restore() {
  if (!object_) return Result::InvalidObject;
  return ResultOf(object_->Restore());
}

// `out` is emptied first, so a call on an empty handle leaves it empty. An Ok answer with no
// surface becomes Failed. Otherwise `out` takes over the reference the object hands back.
Result Surface::BackBuffer(Surface* out) {
  out->Reset();
  if (!object_) return Result::InvalidObject;
  DDSCAPS caps;
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  IDirectDrawSurface* back = nullptr;
  const Result result = ResultOf(object_->GetAttachedSurface(&caps, &back));
  if (result == Result::Ok && back == nullptr) return Result::Failed;
  *out = Adopt(back);
  return result;
}

// A null target flips to the attached back buffer; flags 0 means no DDFLIP_WAIT is passed.
Result Surface::Flip() {
  if (!object_) return Result::InvalidObject;
  return ResultOf(object_->Flip(nullptr, 0));
}

// The gamma interface is asked of the surface; `out` keeps the reference the query hands over, and
// Gamma::Reset releases it.
Result Surface::OpenGamma(Gamma* out) {
  out->Reset();
  if (!object_) return Result::InvalidObject;
  void* control = nullptr;
  const Result result = ResultOf(object_->QueryInterface(IID_IDirectDrawGammaControl, &control));
  if (result != Result::Ok) return result;
  if (control == nullptr) return Result::Failed;
  out->object_ = static_cast<IDirectDrawGammaControl*>(control);
  return Result::Ok;
}

// --- drawing ----------------------------------------------------------------------------------

Drawing::Drawing(Surface& on) : surface_(on.object_) {
  // The Drawing keeps the surface's pointer without taking a reference, so the Surface handle must
  // outlive it. With an empty handle opened_ keeps its default of Failed.
  if (!surface_) return;
  text::HDC dc = nullptr;
  opened_ = ResultOf(surface_->GetDC(&dc));
  // A context reported as Ok but missing counts as Failed, so every later call sees a null dc_ and
  // does nothing.
  if (opened_ == Result::Ok && dc == nullptr) opened_ = Result::Failed;
  if (opened_ == Result::Ok) dc_ = dc;
}

Drawing::~Drawing() {
  Close();
}

// The font is deleted and the context handed back only once, because a second call finds dc_ null.
// opened_ is set to Failed so that Opened reports the drawing as over.
void Drawing::Close() {
  if (!dc_) return;
  if (font_) text::DeleteObject(static_cast<text::HFONT>(font_));
  font_ = nullptr;
  surface_->ReleaseDC(dc_);
  dc_ = nullptr;
  opened_ = Result::Failed;
}

void Drawing::Font(const char* face, int height, int weight) {
  if (!dc_) return;
  text::HFONT font =
      text::CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, text::ANSI_CHARSET, text::OUT_DEFAULT_PRECIS,
                        text::CLIP_DEFAULT_PRECIS, text::PROOF_QUALITY, text::VARIABLE_PITCH, face);
  if (!font) return;
  // The new font is selected before the old one is deleted, so the context never holds a deleted
  // font. If creation fails, the previous font stays in use.
  text::SelectObject(dc_, font);
  if (font_) text::DeleteObject(static_cast<text::HFONT>(font_));
  font_ = font;
}

void Drawing::TextColour(Colour colour) {
  if (!dc_) return;
  // A transparent background mode draws the text's pixels over what is already there and leaves
  // the cells around the glyphs unchanged.
  text::SetBkMode(dc_, text::TRANSPARENT);
  text::SetTextColor(dc_, text::ColorFromPixel(colour));
}

std::int32_t Drawing::Width(std::string_view text) {
  if (!dc_) return 0;
  text::SIZE size;
  // The length is clamped to INT32_MAX so that the cast to int cannot wrap on a huge view; a
  // failed measurement gives 0.
  const int length = static_cast<int>(std::min<std::size_t>(text.size(), INT32_MAX));
  return text::GetTextExtentPoint32A(dc_, text.data(), length, &size) ? size.cx : 0;
}

void Drawing::Text(std::int32_t x, std::int32_t y, std::string_view text) {
  if (!dc_) return;
  text::TextOutA(dc_, x, y, text.data(), static_cast<int>(std::min<std::size_t>(text.size(), INT32_MAX)));
}

void Drawing::Text(std::int32_t x, std::int32_t y, std::string_view text, const Rect& clip) {
  if (!dc_) return;
  text::ExtTextOutA(dc_, x, y, text::ETO_CLIPPED, &clip, text.data(),
                    static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), INT32_MAX)), nullptr);
}

// The rows are stepped by pitch in pixel elements, and only `width` elements of each row are
// zeroed. With width 640 and pitch 704, row 2 starts at element 1408, and the 64 elements past
// each row's width are left alone.
void Drawing::Clear() {
  if (!dc_ || !dc_->bits.pixels) return;
  for (std::int32_t y = 0; y < dc_->bits.height; ++y)
    std::fill_n(dc_->bits.pixels + static_cast<std::ptrdiff_t>(y) * dc_->bits.pitch, dc_->bits.width, 0u);
}

// Without an open context the answer is CLR_INVALID, not a colour.
std::uint32_t Drawing::ColorRefAt(std::int32_t x, std::int32_t y) {
  return dc_ ? text::GetPixel(dc_, x, y) : text::CLR_INVALID;
}

void Drawing::SetColorRefAt(std::int32_t x, std::int32_t y, std::uint32_t colorRef) {
  if (dc_) text::SetPixel(dc_, x, y, colorRef);
}

// --- gamma ------------------------------------------------------------------------------------

Gamma& Gamma::operator=(Gamma&& other) noexcept {
  if (this != &other) {
    Reset();
    object_ = other.object_;
    other.object_ = nullptr;
  }
  return *this;
}

void Gamma::Reset() {
  if (object_) object_->Release();
  object_ = nullptr;
}

// Flags are always 0 for both reading and writing the ramp.
Result Gamma::Read(GammaRamp* ramp) {
  if (!object_) return Result::InvalidObject;
  return ResultOf(object_->GetGammaRamp(0, ramp));
}

Result Gamma::Write(const GammaRamp& ramp) {
  if (!object_) return Result::InvalidObject;
  return ResultOf(object_->SetGammaRamp(0, &ramp));
}

// --- the display ------------------------------------------------------------------------------

Display::Display(const Display& other) : object_(other.object_) {
  if (object_) object_->AddRef();
}

Display& Display::operator=(const Display& other) {
  if (other.object_) other.object_->AddRef();
  Reset();
  object_ = other.object_;
  return *this;
}

Display& Display::operator=(Display&& other) noexcept {
  if (this != &other) {
    Reset();
    object_ = other.object_;
    other.object_ = nullptr;
  }
  return *this;
}

void Display::Reset() {
  if (object_) object_->Release();
  object_ = nullptr;
}

// `out` is emptied first. The device's 16 bytes become the GUID, and no device passes a null GUID,
// which means the default display. An Ok answer with no object counts as Failed.
Result Display::Open(const DeviceId* device, Display* out) {
  out->Reset();
  GUID guid;
  if (device) std::memcpy(&guid, device->bytes, sizeof guid);
  IDirectDraw* object = nullptr;
  const Result result = ResultOf(DirectDrawCreate(device ? &guid : nullptr, &object, nullptr));
  if (result != Result::Ok) return result;
  if (object == nullptr) return Result::Failed;
  out->object_ = object;
  return Result::Ok;
}

Result Display::TakeWindow(forms::HWND window) {
  if (!object_) return Result::InvalidObject;
  // Asks for exclusive, full-screen use of `window`.
  return ResultOf(object_->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
}

Result Display::SetMode(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel) {
  if (!object_) return Result::InvalidObject;
  return ResultOf(object_->SetDisplayMode(width, height, bitsPerPixel));
}

// Requests the primary surface as a complex flipping surface with exactly one back buffer; no
// width or height is given. As with BackBuffer, an Ok answer with no surface counts as Failed.
Result Display::OpenChain(Surface* primary) {
  primary->Reset();
  if (!object_) return Result::InvalidObject;
  DDSURFACEDESC desc;
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  desc.dwBackBufferCount = 1;
  IDirectDrawSurface* made = nullptr;
  const Result result = ResultOf(object_->CreateSurface(&desc, &made, nullptr));
  if (result == Result::Ok && made == nullptr) return Result::Failed;
  *primary = Surface::Adopt(made);
  return result;
}

// Only caps, width and height are given, for a plain off-screen surface; the pixel format is left
// to the display.
Result Display::NewSurface(std::int32_t width, std::int32_t height, Surface* out) {
  out->Reset();
  if (!object_) return Result::InvalidObject;
  DDSURFACEDESC desc{};
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.dwWidth = static_cast<std::uint32_t>(width);
  desc.dwHeight = static_cast<std::uint32_t>(height);
  IDirectDrawSurface* made = nullptr;
  const Result result = ResultOf(object_->CreateSurface(&desc, &made, nullptr));
  if (result == Result::Ok && made == nullptr) return Result::Failed;
  *out = Surface::Adopt(made);
  return result;
}

// Only the driver's caps are read, with no emulation caps requested. Any failure of GetCaps counts
// as no gamma ramp.
bool Display::GammaOffered() {
  if (!object_) return false;
  DDCAPS caps;
  if (object_->GetCaps(&caps, nullptr) != DD_OK) return false;
  return (caps.dwCaps2 & DDCAPS2_PRIMARYGAMMA) != 0;
}

}  // namespace display
