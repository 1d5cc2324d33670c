/*
 * Keeps the show resting while it cannot be seen: the constructor sets the loop's awake wait and
 * opens an X watch, Look polls it at most every kInterval, and the destructor restores the earlier
 * wait.
 */
#include "app/Sight.h"

#include <cstdlib>

#include "platform/forms/Forms.h"
#include "platform/x11/SightWatch.h"
#include "scene/Hearth.h"

namespace app {

SightKeeper::SightKeeper(scene::TForm1& form, std::uint32_t window)
    : FForm(form), FWaitBefore(forms::Application().IdleWaitMs()) {
  forms::Application().SetIdleWaitMs(kAwakeWaitMs);
  const char* display = std::getenv("DISPLAY");
  if (display && *display) FWatch = x11::SightWatch::Open(window);
}

SightKeeper::~SightKeeper() {
  forms::Application().SetIdleWaitMs(FWaitBefore);
}

void SightKeeper::Look() {
  if (!FWatch) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < FNext) return;
  FNext = now + kInterval;
  const bool hidden = FWatch->Look().Hidden();
  // Only a change reaches the form and the loop's wait.
  if (hidden == FHidden) return;
  FHidden = hidden;
  FForm.SetScreenHidden(hidden);
  forms::Application().SetIdleWaitMs(hidden ? kRestingWaitMs : kAwakeWaitMs);
}

}  // namespace app
