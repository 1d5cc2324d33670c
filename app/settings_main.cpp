// The settings dialog's program. `sorvanta /c` runs it in its own place (app/Configuration.cpp), so
// the widget toolkit is loaded only here. Its one argument is the X11 window the dialog belongs to
// (a decimal number; anything else, or none, is no owner).
#include <clocale>
#include <cstdint>
#include <exception>

#include "app/OwnerId.h"
#include "config/RunDialog.h"
#include "platform/forms/Dialogs.h"
#include "platform/locale/Messages.h"
#include "platform/process/StopSignals.h"

int main(int argc, char** argv) {
  // First of all: a stop that came while sorvanta replaced itself with this program arrives here.
  process::InstallStopHandlers();
  process::IgnoreBrokenPipes();
  std::setlocale(LC_TIME, "");
  locale::UseSessionMessages();
  const std::uint32_t owner = argc > 1 && argv[1] ? app::ParseOwnerId(argv[1]) : 0;
  try {
    config::RunDialog(owner);
  } catch (const std::exception& e) {
    forms::ShowMessageBox(owner, e.what(), "Screensaver Configuration");
  } catch (...) {
    forms::ShowMessageBox(owner, locale::Tr("An unexpected error occurred."), "Screensaver Configuration");
  }
  return 0;
}
