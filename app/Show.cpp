#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/LongOptions.h"
#include "app/Modes.h"
#include "app/Sight.h"
#include "platform/forms/Forms.h"
#include "platform/forms/SysUtils.h"
#include "platform/forms/Thread.h"
#include "platform/locale/Messages.h"
#include "platform/process/Memory.h"
#include "platform/sdl/Video.h"
#include "platform/wayland/Choice.h"
#include "platform/wayland/Display.h"
#include "scene/Hearth.h"

namespace app {

void RunShow() {
  forms::TApplication& app = forms::Application();
  app.Initialize();
  const ShowOptions& options = TheShowOptions();
  // The flames are decoded while the window system starts.
  std::unique_ptr<scene::BuiltInPictures> flames = scene::TForm1::DecodeFlamesAhead();
  // The compositor itself when there is Wayland and no X server (or SDL_VIDEODRIVER says so).
  const bool onWayland = wayland::ChosenWindowSystem() == wayland::WindowSystem::Wayland;
  if (onWayland) {
    std::string error;
    if (!wayland::InstallWindowSystem(&error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return;
    }
  } else if (!wayland::X11Reachable() || !sdl::InstallWindowSystem(options.window)) {
    std::fputs(
        locale::Tr(
            "sorvanta: no display to show on (DISPLAY is not set, or its X server cannot be reached)\n"),
        stderr);
    return;
  }

  // A palette or high-colour display would show the hearth as a black window; say so instead.
  // (Wayland's shared-memory buffers are always true colour.)
  if (const int bits = onWayland ? 0 : sdl::DesktopColourBits(); bits > 0 && bits < 24) {
    app.ShowException(forms::Exception("This display cannot show 32-bit colour: it has " +
                                       std::to_string(bits) +
                                       " bits per pixel. Sorvanta needs a true-colour display (24 bits per "
                                       "pixel or more)."));
    app.SetEventPump(nullptr);
    return;
  }

  auto form = std::make_unique<scene::TForm1>(nullptr);
  form->TakeFlamesDecodedAhead(std::move(flames));
  form->SetCaption("Sorvanta");
  app.MainForm = form.get();
  try {
    form->FormCreate(form.get());
  } catch (const std::exception& e) {
    // The set-up ends at the failing step; the form stays an ordinary window.
    app.ShowException(e);
  }
  form->Kss1->SetshowFPS(options.fps);
  if (options.window) {
    // A window among others: the pointer is the user's to move (to the close box, say), and the
    // focus elsewhere does not stop the fire. Escape, F2, F3 and the close box end it.
    form->OnMouseMove = nullptr;
    app.OnDeactivate = nullptr;
    app.OnActivate = nullptr;
  }
  process::GiveFreedMemoryBack();  // the set-up's decoded pictures are gone
  sdl::MarkStats();
  form->Show();
  form->Kss1->TickSoon();  // the hearth's first frame, without waiting for the timer's period
  // Nothing is drawn while the screen sleeps or the window is covered (the engine's idle hook is
  // not used by the show, so the loop's idle time is ours).
  SightKeeper sight(*form,
                    form->HandleAllocated() ? static_cast<std::uint32_t>(form->Handle()->XWindowId()) : 0);
  app.OnIdle = [&](forms::TObject*, bool& done) {
    done = true;
    sight.Look();
  };
  app.Run();
  app.OnIdle = nullptr;
  // The window system may have closed the form: everything stops the same way.
  form->ExitSaver();
  if (std::getenv("SORVANTA_STATS")) {
    const sdl::PresentStats stats = sdl::Stats();
    std::fprintf(stderr,
                 "sorvanta: stats frames=%llu first_frame_ms=%.1f setup_ms=%.1f first_hearth_ms=%.1f "
                 "hearth_frames=%llu interval_median_ms=%.1f interval_p99_ms=%.1f cpu_per_frame_ms=%.3f\n",
                 static_cast<unsigned long long>(stats.presented), stats.firstPresentMs, stats.markMs,
                 stats.firstHearthMs, static_cast<unsigned long long>(stats.hearthFrames),
                 stats.intervalMedianMs, stats.intervalP99Ms, stats.cpuPerFrameMs);
  }
  app.MainForm = nullptr;
  // The feed worker, told to end by ExitSaver, is gone before the form it was handed is.
  forms::TThread::WaitForThreads(std::chrono::seconds(2));
  form.reset();
  app.SetEventPump(nullptr);
}

}  // namespace app
