#pragma once
// Where a key of the hive lives: the folders down to it, its file, the lock file beside it and
// the folder of its subkeys, from its key path (the hive's own rules on names, and a key with a
// home of its own, Home.h). The rest of the hive's files work from a KeyPlace.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace storage::detail {

struct KeyPlace {
  std::vector<std::filesystem::path> folders;  // from the hive's folder down to the one holding the file
  std::filesystem::path file, lock, subkeys;
};

// The place of the key at `keyPath`, or none when the key path is unusable (KeyFile, Registry.h).
std::optional<KeyPlace> Locate(std::string_view keyPath);

// Makes the folders down to the key's file (private to the user); false when one cannot be made.
bool MakeFolders(const KeyPlace& where);

}  // namespace storage::detail
