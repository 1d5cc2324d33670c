// The settings dialog's program. `sorvanta /c` runs it in its own place (app/Configuration.cpp), so
// the widget toolkit is loaded only here. Its one argument is the X11 window the dialog belongs to
// (a decimal number; anything else, or none, is no owner).
#include <clocale>
#include <cstdint>
#include <exception>
#include <string_view>

#include "config/RunDialog.h"
#include "platform/posix/StopSignals.h"
#include "platform/vcl/Dialogs.h"

namespace {

std::uint32_t Owner(std::string_view s) {
  if (s.empty() || s.size() > 10) return 0;
  std::uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return v <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(v) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // First of all: a stop that came while sorvanta replaced itself with this program arrives here.
  posix::InstallStopHandlers();
  std::setlocale(LC_TIME, "");
  const std::uint32_t owner = argc > 1 && argv[1] ? Owner(argv[1]) : 0;
  try {
    config::RunDialog(owner);
  } catch (const std::exception& e) {
    vcl::ShowMessageBox(owner, e.what(), "Screensaver Configuration");
  } catch (...) {
    vcl::ShowMessageBox(owner, "An unexpected error occurred.", "Screensaver Configuration");
  }
  return 0;
}
