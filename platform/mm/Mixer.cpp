// The master volume on the ALSA simple mixer element "Master" of the default card.
#include <alsa/asoundlib.h>

#include <cstdint>

#include "platform/base/Failure.h"
#include "platform/mm/MMSystem.h"

namespace mm {

namespace {

// ALSA would report a missing card on stderr by itself, in its own words and over several lines;
// it is kept quiet, and the one line with the reason is ours (a machine without a mixer is an
// ordinary case: the result says so, and the show goes on).
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

class Mixer {
 public:
  Mixer() {
    snd_lib_error_set_handler(&QuietAlsa);
    if (const int rc = snd_mixer_open(&handle_, 0); rc < 0) {
      platform::ReportFailure("snd_mixer_open", snd_strerror(rc));
      handle_ = nullptr;
    }
  }
  ~Mixer() {
    if (handle_ != nullptr) snd_mixer_close(handle_);
  }
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  snd_mixer_elem_t* Master() {
    if (handle_ == nullptr) return nullptr;
    if (!Ok("snd_mixer_attach", snd_mixer_attach(handle_, "default")) ||
        !Ok("snd_mixer_selem_register", snd_mixer_selem_register(handle_, nullptr, nullptr)) ||
        !Ok("snd_mixer_load", snd_mixer_load(handle_)))
      return nullptr;
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, "Master");
    snd_mixer_elem_t* master = snd_mixer_find_selem(handle_, id);
    if (master == nullptr)
      platform::ReportFailure("snd_mixer_find_selem", "the default card has no \"Master\" control");
    return master;
  }

 private:
  static bool Ok(const char* call, int rc) {
    if (rc < 0) platform::ReportFailure(call, snd_strerror(rc));
    return rc >= 0;
  }
  snd_mixer_t* handle_ = nullptr;
};

}  // namespace

bool SetMasterVolume(std::uint32_t value) {
  // The mixer's scale ends at 65535; a larger value is the loudest the output has.
  if (value > 65535) value = 65535;
  Mixer mixer;
  snd_mixer_elem_t* master = mixer.Master();
  if (master == nullptr || !snd_mixer_selem_has_playback_volume(master)) return false;
  long min = 0, max = 0;
  if (snd_mixer_selem_get_playback_volume_range(master, &min, &max) < 0 || max < min) return false;
  const long volume = min + static_cast<long>(static_cast<std::int64_t>(value) *
                                              (static_cast<std::int64_t>(max) - min) / 65535);
  return snd_mixer_selem_set_playback_volume_all(master, volume) >= 0;
}

}  // namespace mm
