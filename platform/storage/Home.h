#pragma once
// Keys with a home of their own: Sorvanta's settings key, SOFTWARE\Korvane Software\Sorvanta, at
// $XDG_CONFIG_HOME/sorvanta/sorvanta.toml. The hive keeps every other key under
// $XDG_CONFIG_HOME/sorvanta-registry/HKEY_CURRENT_USER/, a path that follows the key's name and that
// no Linux user would look in. A key with a home lives there instead, with its lock and its set-aside
// copies beside it; the code still names it by its key path.
//
// A key file left at the hive's place by an earlier version is moved home the first time the key
// is used: one rename that never replaces a file already there, so a reader sees the file at one
// place or the other, never half of it; a line on stderr says where it went. When it cannot be
// moved, the key stays where it is and keeps working (stderr says why, once per run).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace storage {

// The file to use for `keyPath`, whose place in the hive is `hiveFile` under the configuration
// folder `config`: its home (after moving the hive's file there when only that exists), or the
// hive's file when the move failed. None for a key without a home.
std::optional<std::filesystem::path> HomeOf(std::string_view keyPath, const std::filesystem::path& config,
                                            const std::filesystem::path& hiveFile);

}  // namespace storage
