#pragma once
// Reading a key's values, and what becomes of a key file that is not a key: it is somebody's data,
// so it is never overwritten but kept under a new name beside it (said on stderr), and the key
// counts as new. Readers need no lock, as the file is only ever replaced whole; a damaged file is
// set aside under the key's lock, so that a writer's fresh file is never the one moved away.
#include <toml++/toml.h>

#include <string>

#include "platform/storage/KeyPlace.h"

namespace storage::detail {

enum class Load { Ok, Missing, Failed };

// With the key's lock held: the key's values, or an empty table for a missing key (or a damaged
// file now set aside). `why` says what failed when the result is Failed (and has been said on
// stderr).
Load LoadLocked(const KeyPlace& where, toml::table& values, std::string& why);

// Without the lock: the key's values; a damaged file is set aside under the lock.
Load LoadUnlocked(const KeyPlace& where, toml::table& values);

}  // namespace storage::detail
