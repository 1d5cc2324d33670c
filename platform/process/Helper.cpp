// Runs one of Sorvanta's helper programs in this process's place (see Helper.h).
#include "platform/process/Helper.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/process/StopSignals.h"

#ifndef SORVANTA_HELPER_DIR
#define SORVANTA_HELPER_DIR "../libexec/sorvanta"
#endif

namespace process {

namespace {

// The folder of the running program, with every link resolved (the hosts start it through a link
// of their own); empty when the system does not say.
std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, signal);
  return set;
}

}  // namespace

std::vector<std::string> HelperPlaces(const std::string& name) {
  const std::filesystem::path folder = ProgramFolder();
  if (folder.empty()) return {};
  return {(folder / SORVANTA_HELPER_DIR / name).lexically_normal().string(), (folder / name).string()};
}

std::string RunHelperInstead(const std::string& name, const std::vector<std::string>& args) {
  const std::vector<std::string> places = HelperPlaces(name);
  if (places.empty()) return name + ": the program's own folder is unknown (/proc is not mounted)";
  std::string path = places.front();
  for (const std::string& place : places)
    if (::access(place.c_str(), X_OK) == 0) {
      path = place;
      break;
    }

  std::vector<char*> argv;
  std::string own = name;
  argv.push_back(own.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // Held back from here on, so a stop is either seen now or delivered to the helper.
  const sigset_t stops = StopSignalSet();
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &stops, &before);
  if (StopRequested()) {
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return {};
  }
  ::execv(path.c_str(), argv.data());
  const int error = errno;
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return path + ": " + std::strerror(error);
}

}  // namespace process
