#pragma once
// The locales the clock's tests need. tools/deps.sh generates them for the machine; where one is
// missing, it is compiled here with localedef into a private folder that LOCPATH points at.
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace gadgets_test {

inline bool HaveLocale(const std::string& name) {
  locale_t l = newlocale(LC_TIME_MASK, name.c_str(), nullptr);
  if (l) freelocale(l);
  return l != nullptr;
}

// Makes `name` ("de_DE.UTF-8") available; false when neither the machine nor localedef has it.
inline bool EnsureLocale(const std::string& name) {
  if (HaveLocale(name)) return true;
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "sorvanta-locales-XXXXXX").string();
    return std::string(::mkdtemp(pattern.data()) ? pattern : "");
  }();
  if (dir.empty()) return false;
  const std::string base = name.substr(0, name.find('.'));
  const std::string charset = name.find('.') == std::string::npos ? "UTF-8" : name.substr(name.find('.') + 1);
  const std::string command =
      "localedef -i " + base + " -f " + charset + " " + dir + "/" + name + " 2>/dev/null";
  if (std::system(command.c_str()) != 0 && !std::filesystem::exists(dir + "/" + name)) return false;
  ::setenv("LOCPATH", dir.c_str(), 1);
  return HaveLocale(name);
}

// Sets LC_TIME for one test and puts the old one back.
class TimeLocaleScope {
 public:
  explicit TimeLocaleScope(const std::string& name) : old_(setlocale(LC_TIME, nullptr)) {
    ok_ = EnsureLocale(name) && setlocale(LC_TIME, name.c_str()) != nullptr;
  }
  ~TimeLocaleScope() { setlocale(LC_TIME, old_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string old_;
  bool ok_ = false;
};

}  // namespace gadgets_test
