#include "app/Modes.h"
#include "config/RunDialog.h"
#include "platform/vcl/Forms.h"

namespace app {

void RunConfiguration(std::uint32_t owner) {
  vcl::TApplication& application = vcl::Application();
  application.Initialize();
  application.Title = "Screensaver Configuration";
  config::RunDialog(owner);
}

}  // namespace app
