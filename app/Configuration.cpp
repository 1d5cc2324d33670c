// The configuration mode runs the settings dialog's own program in this process's place: the show
// then never loads the widget toolkit (it cost the show's process some 7 MiB and part of its start).
#include <string>

#include "app/Modes.h"
#include "platform/locale/Messages.h"
#include "platform/posix/Helper.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"

namespace app {

void RunConfiguration(std::uint32_t owner) {
  vcl::TApplication& application = vcl::Application();  // its title heads a message about a failure
  application.Initialize();
  application.Title = "Screensaver Configuration";
  const std::string reason = posix::RunHelperInstead(kSettingsProgram, {std::to_string(owner)});
  if (reason.empty()) return;  // stopped before it began, like a dialog closed at once
  throw vcl::Exception(locale::Tr("The settings dialog could not be started: ") + reason);
}

}  // namespace app
