// The engine's settings: the key named by BrandName and SSName, its twelve values in the engine's
// fields, and the volume of the show's own sound.
#include "engine/Engine.h"
#include "platform/sound/Sound.h"
#include "settings/Settings.h"

namespace engine {

bool TKss::ReadRKey(const std::string& Name, std::int32_t& Value) {
  return settings::ReadRKey(settings::KeyPath(FBrandName, FSSName), Name, Value);
}

bool TKss::WriteRKey(const std::string& Name, std::int32_t Value) {
  return settings::WriteRKey(settings::KeyPath(FBrandName, FSSName), Name, Value);
}

bool TKss::ReadAKey(const std::string& Name, std::string& Value) {
  return settings::ReadAKey(settings::KeyPath(FBrandName, FSSName), Name, Value);
}

bool TKss::WriteAKey(const std::string& Name, const std::string& Value) {
  return settings::WriteAKey(settings::KeyPath(FBrandName, FSSName), Name, Value);
}

void TKss::SetRegistry() {
  // Straight into the fields: whatever was read before a failing value stays there, also when the
  // error propagates.
  settings::Load(settings::KeyPath(FBrandName, FSSName), FSettings);
}

bool TKss::SetMasterMixVolume(std::uint32_t Level) {
  sound::SetSoundVolume(settings::MixerValue(Level));
  return true;
}

}  // namespace engine
