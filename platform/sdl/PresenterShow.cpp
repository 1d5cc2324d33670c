// The presenter's upload of what changed and its two ways of showing a frame, on the main thread:
// through a renderer (the frame's changed regions go into a streaming texture, which is scaled and
// letter-boxed to the window, or to each monitor in its own shape when the window spans several
// (Monitors.h), the ramp applied by colour modulation or the table), or straight into the window's own pixels
// when SDL draws in software on one monitor (the changed regions are copied, or scaled by Scaler into a
// window of another size, mapped through the ramp, and only they are sent to the screen). The regions are the
// ones the flips handed over; a frame whose flip did not say is compared with the one shown
// (ChangedRegions.h).
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/ChangedRegions.h"
#include "platform/sdl/Monitors.h"
#include "platform/sdl/PresentCounts.h"
#include "platform/sdl/Presenter.h"

namespace sdl {

const std::uint32_t* Presenter::Mapped(const std::uint32_t* now, const SDL_Rect& r, bool map, int* pitch) {
  const std::uint32_t* first = now + static_cast<std::size_t>(r.y) * width_ + r.x;
  // No scratch: there was not the memory for it (see MakeScratch), so the pixels go as they are.
  if (!map || scratch_.size() < static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h)) {
    *pitch = width_ * 4;
    return first;
  }
  std::uint32_t* out = scratch_.data();
  for (std::int32_t y = 0; y < r.h; ++y) {
    const std::uint32_t* in = first + static_cast<std::size_t>(y) * width_;
    for (std::int32_t x = 0; x < r.w; ++x) *out++ = gamma_.Map(in[x]);
  }
  *pitch = r.w * 4;
  return scratch_.data();
}

void Presenter::CopyToSurface(const std::uint32_t* now, const SDL_Rect& r) {
  const bool map = gamma_.Maps();
  int pitch = 0;
  const std::uint32_t* src = Mapped(now, r, map, &pitch);
  const SDL_PixelFormat* f = surface_->format;
  auto* dst = static_cast<std::uint8_t*>(surface_->pixels) + static_cast<std::size_t>(r.y) * surface_->pitch +
              static_cast<std::size_t>(r.x) * f->BytesPerPixel;
  if (f->format == SDL_PIXELFORMAT_RGB888) {
    const auto* in = reinterpret_cast<const std::uint8_t*>(src);
    for (std::int32_t y = 0; y < r.h; ++y)
      std::memcpy(dst + static_cast<std::size_t>(y) * surface_->pitch,
                  in + static_cast<std::size_t>(y) * pitch, static_cast<std::size_t>(r.w) * 4);
  } else {
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, src, pitch, f->format, dst, surface_->pitch);
  }
}

void Presenter::UploadRect(const std::uint32_t* now, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                           std::int32_t y1) {
  const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  if (surface_) {
    CopyToSurface(now, r);
    rects_.push_back(r);  // room for one a row was made with the buffers
  } else {
    int pitch = 0;
    const std::uint32_t* src = Mapped(now, r, gamma_.UsesTable(), &pitch);
    SDL_UpdateTexture(texture_, &r, src, pitch);
  }
  counts::Uploaded(static_cast<std::uint64_t>(r.h),
                   static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h));
}

void Presenter::Upload(const std::uint32_t* now, const std::uint32_t* was) {
  if (!was) {
    UploadRect(now, 0, 0, width_, height_);
    counts::UploadedWhole();
    return;
  }
  const std::vector<display::RECT>* changed = nullptr;
  if (!compareOnly_ && frames_.TakenChanges(&changed)) {
    for (const display::RECT& r : *changed) {
      const std::int32_t x0 = std::max(r.left, 0), y0 = std::max(r.top, 0);
      const std::int32_t x1 = std::min(r.right, width_), y1 = std::min(r.bottom, height_);
      if (x0 < x1 && y0 < y1) UploadRect(now, x0, y0, x1, y1);
    }
    return;
  }
  ForEachChangedRegion(now, was, width_, height_,
                       [this, now](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
                         UploadRect(now, x0, y0, x1, y1);
                       });
}

void Presenter::UploadScaled(const std::uint32_t* now, bool whole) {
  const std::uint8_t(*map)[256] = gamma_.Maps() ? gamma_.Table() : nullptr;
  auto* pixels = static_cast<std::uint32_t*>(surface_->pixels);
  const std::int32_t pitch = surface_->pitch / 4;
  const auto scale = [&](const display::RECT& w) {
    if (w.left >= w.right || w.top >= w.bottom) return;
    scaler_.Scale(now, pixels, pitch, w, map);
    rects_.push_back(SDL_Rect{w.left, w.top, w.right - w.left, w.bottom - w.top});
    counts::Uploaded(
        static_cast<std::uint64_t>(w.bottom - w.top),
        static_cast<std::uint64_t>(w.right - w.left) * static_cast<std::uint64_t>(w.bottom - w.top));
  };
  const std::vector<display::RECT>* changed = nullptr;
  if (!whole && frames_.TakenChanges(&changed) && changed->size() < rects_.capacity()) {
    for (const display::RECT& r : *changed) scale(scaler_.Reach(r));
    return;
  }
  // The whole window: black around the picture, the picture scaled into its place.
  for (std::int32_t y = 0; y < surface_->h; ++y)
    std::fill_n(pixels + static_cast<std::size_t>(y) * pitch, surface_->w, 0u);
  scale(scaler_.Viewport());
  counts::UploadedWhole();
}

bool Presenter::PresentWithRenderer(int take) {
  const int showing = frames_.Showing();
  // The slots read here are ours until handed back: Taking and Showing are never drawn on.
  if (take >= 0) {
    const std::uint32_t* was = textureValid_ && showing >= 0 ? frames_.Pixels(showing) : nullptr;
    Upload(frames_.Pixels(take), was);
    textureValid_ = true;
  } else if (!textureValid_ && showing >= 0) {
    Upload(frames_.Pixels(showing), nullptr);
    textureValid_ = true;
  }
  if (take < 0 && showing < 0) return false;
  const std::uint8_t* mod = gamma_.Modulation();
  SDL_SetTextureColorMod(texture_, mod[0], mod[1], mod[2]);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (!pieces_.empty()) {
    for (const Piece& piece : pieces_) SDL_RenderCopy(renderer_, texture_, &piece.from, &piece.to);
  } else if (monitors_.size() > 1) {
    for (const SDL_Rect& m : monitors_) {
      const SDL_Rect to = Letterbox(m, width_, height_);
      SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    }
  } else {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
  int w = 0, h = 0;
  SDL_GetWindowSize(sdlWindow_, &w, &h);
  counts::Sent(static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h));
  return true;
}

bool Presenter::PresentToSurface(int take) {
  const int showing = frames_.Showing();
  const int source = take >= 0 ? take : showing;
  if (source < 0) return false;
  rects_.clear();
  const bool whole = !surfaceValid_ || showing < 0;
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) {
    surfaceValid_ = false;
    return false;
  }
  if (scaled_) {
    if (whole || take >= 0) UploadScaled(frames_.Pixels(source), whole);
  } else if (whole) {
    Upload(frames_.Pixels(source), nullptr);
  } else if (take >= 0) {
    Upload(frames_.Pixels(take), frames_.Pixels(showing));
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  surfaceValid_ = true;
  // After a change of the window the whole of it goes out again (see kSettle); otherwise only
  // the regions that changed.
  std::uint64_t sent = 0;
  int rc = 0;
  if (whole || repaints_ > 0) {
    rc = SDL_UpdateWindowSurface(sdlWindow_);
    sent = static_cast<std::uint64_t>(surface_->w) * static_cast<std::uint64_t>(surface_->h);
  } else if (!rects_.empty()) {
    rc = SDL_UpdateWindowSurfaceRects(sdlWindow_, rects_.data(), static_cast<int>(rects_.size()));
    for (const SDL_Rect& r : rects_)
      sent += static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h);
  }
  if (rc != 0) {
    // The surface went with a change of the window's size: the next present fetches the new one.
    surface_ = nullptr;
    surfaceValid_ = false;
    return false;
  }
  counts::Sent(sent);
  return true;
}

}  // namespace sdl
