// The ordinary spawn attributes (see Spawn.h).
#include "platform/process/Spawn.h"

#include <csignal>

namespace process {

// Children get SIGPIPE's default action back, since this program ignores it, and start with no
// signals held back.
OrdinarySpawnAttributes::OrdinarySpawnAttributes() {
  posix_spawnattr_init(&attributes_);
  sigset_t ordinary, none;
  sigemptyset(&ordinary);
  sigaddset(&ordinary, SIGPIPE);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes_, &ordinary);
  posix_spawnattr_setsigmask(&attributes_, &none);
  // posix_spawn applies the two settings above only with these flags; without them the child keeps
  // the ignored SIGPIPE and this thread's mask.
  posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

OrdinarySpawnAttributes::~OrdinarySpawnAttributes() {
  posix_spawnattr_destroy(&attributes_);
}

}  // namespace process
