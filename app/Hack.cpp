// The show inside a screen-saver host's window. The host (XScreenSaver, xfce4- or mate-screensaver)
// makes one window per monitor, holds the keyboard and the mouse itself, and ends its programs with
// SIGTERM; so here the show draws into the window it was given, never ends on input, ends when the
// host says so or destroys the window, is silent unless asked for sound (--sound), and then shares
// the crackle with the other monitors' Sorvantas.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/LongOptions.h"
#include "app/Modes.h"
#include "app/Sight.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Thread.h"
#include "platform/process/Memory.h"
#include "platform/sdl/HackWindow.h"
#include "platform/sdl/Video.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundSeat.h"
#include "scene/Hearth.h"

namespace app {

namespace {
// How often the main loop looks whether the host's window is still there and whether the sound
// seat has come free: well inside the second a host gives its programs to end.
constexpr auto kWatchInterval = std::chrono::milliseconds(100);
constexpr int kSeatEvery = 5;  // watches: half a second
// How long the end waits for the feed worker: inside the host's second with room to spare.
constexpr auto kWorkerWait = std::chrono::milliseconds(600);
}  // namespace

int RunHack(const HackTarget& target) {
  forms::TApplication& app = forms::Application();
  app.Initialize();
  sound::ShareSoundSeat(true);
  // The flames are decoded while the window system starts.
  std::unique_ptr<scene::BuiltInPictures> flames = scene::TForm1::DecodeFlamesAhead();
  std::string error;
  if (!sdl::InstallHackWindowSystem(target.root ? 0 : target.window, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  auto form = std::make_unique<scene::TForm1>(nullptr);
  form->TakeFlamesDecodedAhead(std::move(flames));
  form->SetCaption("Sorvanta");
  // Keys and the mouse are the host's to watch: nothing here ends the show on input.
  form->OnKeyPress = nullptr;
  form->OnKeyDown = nullptr;
  form->OnMouseMove = nullptr;
  // A host's users expect silence unless they ask for the crackle (--sound).
  form->SetSilent(!TheShowOptions().sound);
  app.MainForm = form.get();
  try {
    form->FormCreate(form.get());
  } catch (const std::exception& e) {
    // No message box over a screen saver: the host's log gets the reason.
    std::fprintf(stderr, "sorvanta: %s\n", e.what());
  }
  form->Kss1->SetshowFPS(TheShowOptions().fps);
  process::GiveFreedMemoryBack();  // the set-up's decoded pictures are gone
  // The host's window never has the focus; that must not pause the frames as it does the show's.
  app.OnDeactivate = nullptr;
  app.OnActivate = nullptr;

  // Nothing is drawn while the screen sleeps or the host's window is covered or unmapped.
  SightKeeper sight(*form, target.root ? 0 : target.window);
  auto next = std::chrono::steady_clock::now();
  int watches = 0;
  bool closing = false;
  app.OnIdle = [&](forms::TObject*, bool& done) {
    done = true;
    if (!closing) sight.Look();
    const auto now = std::chrono::steady_clock::now();
    if (closing || now < next) return;
    next = now + kWatchInterval;
    if (sdl::HackWindowGone()) {
      closing = true;
      form->Close();
      return;
    }
    if (++watches % kSeatEvery == 0) sound::RetrySoundSeat();
  };
  sdl::MarkStats();
  form->Show();
  form->Kss1->TickSoon();  // the hearth's first frame, without waiting for the timer's period
  app.Run();
  app.OnIdle = nullptr;
  // SIGTERM (the stop handlers end the message loop, as for the show), or the window gone:
  // everything stops the same way.
  form->ExitSaver();
  if (std::getenv("SORVANTA_STATS")) {
    const sdl::PresentStats stats = sdl::Stats();
    std::fprintf(stderr, "sorvanta: stats frames=%llu first_frame_ms=%.1f\n",
                 static_cast<unsigned long long>(stats.presented), stats.firstPresentMs);
  }
  app.MainForm = nullptr;
  // The feed worker, told to end by ExitSaver, is gone before the form it was handed is. The host
  // gives its programs a second to end: a worker still caught in a request by then keeps the form
  // (it goes with the process) rather than holding the host up.
  if (forms::TThread::WaitForThreads(kWorkerWait))
    form.reset();
  else
    (void)form.release();
  app.SetEventPump(nullptr);
  return 0;
}

}  // namespace app
