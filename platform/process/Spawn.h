#pragma once
// Spawn attributes for the programs Sorvanta starts (xdg-open, the fetch helper): the child gets
// the ordinary signal actions and an empty signal mask, not this program's (which ignores SIGPIPE
// and holds the stop signals back on some threads).
#include <spawn.h>

namespace process {

class OrdinarySpawnAttributes {
 public:
  OrdinarySpawnAttributes();
  ~OrdinarySpawnAttributes();
  OrdinarySpawnAttributes(const OrdinarySpawnAttributes&) = delete;
  OrdinarySpawnAttributes& operator=(const OrdinarySpawnAttributes&) = delete;
  const posix_spawnattr_t* Get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

}  // namespace process
