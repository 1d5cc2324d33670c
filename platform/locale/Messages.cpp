#include "platform/locale/Messages.h"

#include <libintl.h>

#include <array>
#include <clocale>
#include <filesystem>
#include <system_error>

namespace locale {

namespace {

constexpr const char* kDomain = "sorvanta";
bool gBound = false;

}  // namespace

void UseSessionMessages() {
  if (!std::setlocale(LC_MESSAGES, "")) return;  // a locale the system lacks: English
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return;
  const std::filesystem::path folder = program.parent_path();
  const std::array<std::filesystem::path, 3> places = {folder / "locale", folder / ".." / "share" / "locale",
                                                       folder / ".." / ".." / "share" / "locale"};
  for (const std::filesystem::path& place : places) {
    if (!std::filesystem::is_directory(place, error)) continue;
    bindtextdomain(kDomain, place.lexically_normal().c_str());
    // The messages go to terminals and message boxes that speak UTF-8, whatever LC_CTYPE says.
    bind_textdomain_codeset(kDomain, "UTF-8");
    gBound = true;
    return;
  }
}

const char* Tr(const char* english) {
  return gBound ? dgettext(kDomain, english) : english;
}

}  // namespace locale
