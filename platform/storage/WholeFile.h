#pragma once
// A key file read and written as a whole: read with a bound on its size, replaced at once through
// a temporary file and a rename (a reader sees the old file or the new one, never a part), and
// written through a symbolic link to its target, so that a dotfiles link stays a link.
#include <toml++/toml.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/storage/KeyPlace.h"

namespace storage::detail {

// A settings key is a dozen short values; anything this large is not one of ours.
inline constexpr std::size_t kMaxKeyFileBytes = 1 << 20;

enum class FileRead { Ok, Missing, TooLarge, Failed };

// Reads `file` into `text`; `why` says what failed when the result is Failed.
FileRead ReadWhole(const std::filesystem::path& file, std::string& text, std::string& why);

// The file that `file` names in the end: itself, or, when it is a symbolic link (the user keeps the
// settings in a dotfiles folder, say), the file its chain of links ends at, relative links taken
// from their own folder. A key file is replaced, or set aside, there, in the target's own folder,
// so that the link stays a link and the target gets the new text. A target that does not exist yet
// is where the file is made. False (errno says why) when a link cannot be read or the chain loops.
bool FinalTarget(const std::filesystem::path& file, std::filesystem::path& target);

// Replaces the key file as a whole with `values`. A key file that is a symbolic link is written
// through: its target is replaced in the target's folder and keeps its permissions. Nothing is
// written when the new text would not read back as `values` or would be larger than a reader
// accepts; `why` then says so. False otherwise leaves errno saying why.
bool WriteWhole(const KeyPlace& where, const toml::table& values, std::string* why = nullptr);

}  // namespace storage::detail
