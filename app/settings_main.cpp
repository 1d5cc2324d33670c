// The settings dialog's program. `sorvanta /c` runs it in its own place (app/Configuration.cpp), so
// the widget toolkit is loaded only here. Its one argument is the X11 window the dialog belongs to
// (a decimal number; anything else, or none, is no owner).
#include <clocale>
#include <cstdint>
#include <exception>

#include "app/OwnerId.h"
#include "config/RunDialog.h"
#include "platform/posix/StopSignals.h"
#include "platform/vcl/Dialogs.h"

int main(int argc, char** argv) {
  // First of all: a stop that came while sorvanta replaced itself with this program arrives here.
  posix::InstallStopHandlers();
  posix::IgnoreBrokenPipes();
  std::setlocale(LC_TIME, "");
  const std::uint32_t owner = argc > 1 && argv[1] ? app::ParseOwnerId(argv[1]) : 0;
  try {
    config::RunDialog(owner);
  } catch (const std::exception& e) {
    vcl::ShowMessageBox(owner, e.what(), "Screensaver Configuration");
  } catch (...) {
    vcl::ShowMessageBox(owner, "An unexpected error occurred.", "Screensaver Configuration");
  }
  return 0;
}
