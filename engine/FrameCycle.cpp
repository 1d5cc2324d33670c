// TKss: the frame timer and the frame cycle (restore, clear, draw, overlays, flip).
//
// The frame cycle as a whole (threads, who may touch what, the stop rule, and the files a frame
// passes through on its way to the window) is mapped in platform/display/FrameMap.md.
#include <cstdio>
#include <thread>

#include "engine/Engine.h"
#include "platform/sound/Sound.h"

namespace engine {

namespace {

// A flip that keeps answering "still drawing" for this long is given up for this frame, so a
// stuck display can never hold the frame thread (and with it the closing of the display).
constexpr std::uint32_t kFlipRetryLimitMs = 250;

void DrawWhiteText(display::Surface& surface, int x, int y, std::string_view text) {
  display::Drawing drawing(surface);
  drawing.TextColour(display::Rgb(255, 255, 255));
  drawing.Text(x, y, text);
}

}  // namespace

void TKss::SetTimerEnabled(bool Value) {
  if (Value == FTimerEnabled) return;
  if (!Value) {
    FTimerEnabled = false;
    if (FTimerID != 0) {
      sound::timeKillEvent(FTimerID);  // waits for a running tick
      FTimerID = 0;
    }
    return;
  }
  if (!FEnabled) return;
  FTimerEnabled = true;
  if (FScreenHidden) return;  // it ticks once the screen can be seen again
  FTimerID = sound::timeSetEvent(static_cast<std::uint32_t>(FTimerDelay.load()), 0, &TKss::TimerCallback,
                                 reinterpret_cast<std::uintptr_t>(this), sound::TIME_PERIODIC);
  // No timer could be started: say so, and let a later call try again.
  if (FTimerID == 0) FTimerEnabled = false;
}

void TKss::TickSoon() {
  if (FTimerID != 0) sound::timeTickSoon(FTimerID);
}

void TKss::SetScreenHidden(bool Hidden) {
  if (Hidden == FScreenHidden) return;
  FScreenHidden = Hidden;
  if (Hidden) {
    if (FTimerID != 0) {
      sound::timeKillEvent(FTimerID);  // waits for a running tick
      FTimerID = 0;
    }
    return;
  }
  if (!FTimerEnabled || FTimerID != 0) return;
  FTimerID = sound::timeSetEvent(static_cast<std::uint32_t>(FTimerDelay.load()), 0, &TKss::TimerCallback,
                                 reinterpret_cast<std::uintptr_t>(this), sound::TIME_PERIODIC);
  if (FTimerID == 0) FTimerEnabled = false;
}

void TKss::TimerCallback(std::uint32_t, std::uint32_t, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
  reinterpret_cast<TKss*>(user)->TimerTick();
}

void TKss::SetInterval(std::int32_t Value) {
  // The BigTick period divides a second by the delay; a delay below 1 ms is refused.
  if (Value < 1) return;
  FTimerDelay = Value;
  FBigTickPeriod = (1000 / Value) * 20;
}

void TKss::StopIdle(bool Value) {
  if (Value) {
    UnhookIdle();
  } else if (FUseIdle) {
    HookIdle();
  }
}

void TKss::TimerTick() {
  if (!FActive) return;
  if (!FUseIdle) {
    IsLostRestore();
    ClearBackSurface();
    if (OnTimer) OnTimer(this);
    FlipSurfaces();
  } else if (OnTimer) {
    OnTimer(this);
  }
  if (++FBigTickCount > FBigTickPeriod) {
    FBigTickCount = 0;
    FBigTick = !FBigTick;
  }
}

void TKss::GameLoop(forms::TObject*, bool& Done) {
  Done = false;
  if (!FActive) return;
  IsLostRestore();
  ClearBackSurface();
  if (OnGameLoop) OnGameLoop(this);
  FlipSurfaces();
}

void TKss::ClearBackSurface() {
  if (FDDBACK) FDDBACK.Fill(0);
}

void TKss::ClearAllSurface() {
  if (FDDPRIM) FDDPRIM.Fill(0);
  if (FDDBACK) FDDBACK.Fill(0);
}

void TKss::FlipSurfaces() {
  IsLostRestore();
  if (FShowFPS) FuncShowFPS();
  if (FShowTestString || FShowTestString2 || FShowTestString3) {
    std::lock_guard lock(FTextLock);
    if (FShowTestString) FuncShowTST(FTestString, 20, 20);
    if (FShowTestString2) FuncShowTST(FTestString2, 20, 40);
    if (FShowTestString3) FuncShowTST(FTestString3, 20, 60);
  }
  if (!FDDPRIM) return;
  display::Result result = FDDPRIM.Flip();
  if (result == display::Result::StillDrawing) {
    const std::uint32_t start = sound::timeGetTime();
    while (result == display::Result::StillDrawing && sound::timeGetTime() - start < kFlipRetryLimitMs) {
      std::this_thread::yield();  // the presenting thread may need this core to free a buffer
      result = FDDPRIM.Flip();
    }
  }
  if (result == display::Result::Lost) IsLostRestore();
}

void TKss::IsLostRestore() {
  if (!FDDPRIM) return;
  if (!FDDPRIM.Lost()) return;
  if (FDDPRIM.Restore() != display::Result::Ok) return;  // the next call tries again
  RefillSprites();
}

void TKss::FuncShowFPS() {
  if (FFpsFrameCount.fetch_add(1) + 1 >= 10) {
    const std::uint32_t now = sound::timeGetTime();
    const std::uint32_t previous = FFpsLastTime.exchange(now);
    const std::uint32_t elapsed = now - previous;
    // Ten frames over the elapsed milliseconds. The first measurement has no start of its own
    // and shows 0; ten frames within one millisecond keep the rate shown before.
    if (previous == 0) {
      FFpsRate = 0;
    } else if (elapsed != 0) {
      FFpsRate = static_cast<std::int32_t>(10000u / elapsed);
    }
    FFpsFrameCount = 0;
  }
  char text[40];
  const int length = std::snprintf(text, sizeof text, "Frame rate: %d FPS", FFpsRate.load());
  DrawWhiteText(FDDBACK, 20, FHeightScreen - 30, std::string_view(text, static_cast<std::size_t>(length)));
}

void TKss::FuncShowTST(const std::string& Text, int X, int Y) {
  DrawWhiteText(FDDBACK, X, Y, Text);
}

void TKss::SetText(std::string& Field, const std::string& Value) {
  std::lock_guard lock(FTextLock);
  Field = Value;
}

void TKss::SetTestString(const std::string& Value) {
  SetText(FTestString, Value);
}
void TKss::SetTestString2(const std::string& Value) {
  SetText(FTestString2, Value);
}
void TKss::SetTestString3(const std::string& Value) {
  SetText(FTestString3, Value);
}

}  // namespace engine
