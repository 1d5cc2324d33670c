// The configuration mode runs the settings dialog's own program in this process's place: the show
// then never loads the widget toolkit (it cost the show's process some 7 MiB and part of its start).
#include <string>

#include "app/Modes.h"
#include "platform/forms/Forms.h"
#include "platform/forms/SysUtils.h"
#include "platform/locale/Messages.h"
#include "platform/process/Helper.h"

namespace app {

void RunConfiguration(std::uint32_t owner) {
  forms::TApplication& application = forms::Application();  // its title heads a message about a failure
  application.Initialize();
  application.Title = "Screensaver Configuration";
  const std::string reason = process::RunHelperInstead(kSettingsProgram, {std::to_string(owner)});
  if (reason.empty()) return;  // stopped before it began, like a dialog closed at once
  throw forms::Exception(locale::Tr("The settings dialog could not be started: ") + reason);
}

}  // namespace app
