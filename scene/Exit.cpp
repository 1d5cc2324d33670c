// Leaving the show: Escape, a mouse movement, F2 (the news channel's page) and F3 (the forecast
// page) all end in ExitSaver.
#include <cstdio>
#include <cstdlib>

#include "platform/shell/Shell.h"
#include "scene/Hearth.h"

namespace scene {

void TForm1::FormKeyPress(forms::TObject*, char& Key) {
  if (Key == 27) ExitSaver();
}

void TForm1::FormKeyDown(forms::TObject*, std::uint16_t& Key, forms::TShiftState) {
  if (FExited) return;
  if (Key == forms::VK_F2) {
    // The link comes from the network: only a web address goes to the browser.
    const std::string link = NewsLink.Get();
    if (IsWebAddress(link))
      shell::ShellExecuteA(Handle(), "open", link.c_str(), "", "", shell::SW_SHOW);
    else if (link.empty())
      std::fputs(
          "sorvanta: F2: no news channel page to open (the ticker is off, or its feed has not been "
          "read yet)\n",
          stderr);
    else
      std::fputs("sorvanta: F2: the news channel's link is not an http:// or https:// address; not opened\n",
                 stderr);
    ExitSaver();
  } else if (Key == forms::VK_F3) {
    const std::string address = F3Address(FWeatherService, Kss1->GetTDegree(), Kss1->GetWeatherCode());
    // The code comes from a hand-editable file: only a web address goes to the browser.
    if (IsWebAddress(address))
      shell::ShellExecuteA(Handle(), "open", address.c_str(), "", "", shell::SW_SHOW);
    else
      std::fprintf(stderr, "sorvanta: F3: no forecast page for the weather code \"%s\"\n",
                   Kss1->GetWeatherCode().c_str());
    ExitSaver();
  }
}

void TForm1::FormMouseMove(forms::TObject*, forms::TShiftState, int X, int Y) {
  // Distances between consecutive events; a recorded 0 switches that axis' test off once.
  const std::int64_t dx = std::llabs(static_cast<std::int64_t>(X) - LastMouseX);
  const std::int64_t dy = std::llabs(static_cast<std::int64_t>(Y) - LastMouseY);
  if (dx > 5 && LastMouseX != 0)
    ExitSaver();
  else if (dy > 5 && LastMouseY != 0)
    ExitSaver();
  LastMouseX = X;
  LastMouseY = Y;
}

void TForm1::ExitSaver() {
  // Queued input may ask more than once; only the first request acts.
  if (FExited) return;
  FExited = true;
  if (FWorker) {
    // Its request ends at once and it frees itself; from here on it writes nothing. The form
    // waits for it only when it goes away.
    feeds::StopWorker(FWorker, FFeeds);
    FWorker = nullptr;
  }
  Kss1->SetTimerEnabled(false);
  Kss1->SetEnabled(false);
  StopSound();
  if (forms::HWND window = HandleAllocated() ? Handle() : nullptr) window->SetCursorVisible(true);
  Hide();
  SetBorderStyle(forms::TBorderStyle::bsSizeable);
  SetHeight(20);
  SetWidth(20);
  Close();
}

}  // namespace scene
