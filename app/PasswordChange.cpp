/*
 * Opens a shared library by name, looks up its PwdChangePasswordA entry point, and calls it with
 * the provider "SCRSAVE" and the owner window. When the library or the symbol is missing, a
 * message box over the owner says so instead.
 */
#include <dlfcn.h>

#include <cstdint>

#include "app/Modes.h"
#include "platform/forms/Dialogs.h"
#include "platform/locale/Messages.h"

namespace app {

namespace {
// The platform's password-change entry point: provider name, owner window, two reserved values.
using PwdChangePasswordProc = std::uint32_t (*)(const char* provider, std::uintptr_t owner,
                                                std::uint32_t reserved1, std::uint32_t reserved2);
constexpr const char* kCaption = "Screen saver";
}  // namespace

void RunPasswordChange(std::int32_t handle, const char* library) {
  // Zero or negative handles give the message boxes no owner.
  const std::uintptr_t owner = handle > 0 ? static_cast<std::uintptr_t>(handle) : 0;
  void* module = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    forms::ShowMessageBox(owner, locale::Tr("MPR.DLL not found: cannot change password."), kCaption);
    return;
  }
  auto proc = reinterpret_cast<PwdChangePasswordProc>(dlsym(module, "PwdChangePasswordA"));
  if (!proc) {
    // The library is closed on this path too, before the message is shown.
    dlclose(module);
    forms::ShowMessageBox(owner, locale::Tr("PwdChangeProc not found: cannot change password"), kCaption);
    return;
  }
  proc("SCRSAVE", static_cast<std::uintptr_t>(static_cast<std::intptr_t>(handle)), 0, 0);
  dlclose(module);
}

}  // namespace app
