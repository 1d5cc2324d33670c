#include "platform/shell/Shell.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/process/Spawn.h"

extern char** environ;

namespace shell {

namespace {

std::mutex& OpenerMutex() {
  static std::mutex m;
  return m;
}

Opener& CurrentOpener() {
  static Opener opener;
  return opener;
}

// How long the opener is given to fail before the caller goes on: xdg-open that finds no browser
// (or no opener for the kind of address) ends at once with its reason in the exit status, while
// one that started a browser may stay with it for as long as the browser runs.
constexpr auto kFailureWindow = std::chrono::milliseconds(500);
constexpr auto kFailurePoll = std::chrono::milliseconds(10);

// xdg-open's own exit statuses (xdg-utils' manual page).
const char* XdgOpenFailure(int status) {
  switch (status) {
    case 1:
      return "xdg-open found an error in its command line";
    case 2:
      return "xdg-open found no file or program for it";
    case 3:
      return "xdg-open found no program to open it with (is a web browser installed?)";
    case 4:
      return "the program xdg-open chose to open it with failed";
    default:
      return "xdg-open failed";
  }
}

void Tell(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "sorvanta: cannot open %s: %s\n", file.c_str(), why.c_str());
}

bool SpawnXdgOpen(const std::string& file) {
  std::string program = "xdg-open";
  std::string argument = file;
  char* argv[] = {program.data(), argument.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The browser's chatter does not belong on our terminal's input.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The opener and the browser get the ordinary signal actions and mask, not ours (SIGPIPE ignored).
  const process::OrdinarySpawnAttributes attributes;
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, attributes.Get(), argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Tell(file, rc == ENOENT ? "xdg-open was not found on PATH (Debian's package xdg-utils has it)"
                            : "xdg-open could not be started: " + std::string(std::strerror(rc)));
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + kFailureWindow;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
      if (WIFEXITED(status)) {
        Tell(file, std::string(XdgOpenFailure(WEXITSTATUS(status))) + " (exit status " +
                       std::to_string(WEXITSTATUS(status)) + ")");
      } else {
        Tell(file, "xdg-open was ended by signal " + std::to_string(WTERMSIG(status)));
      }
      return false;
    }
    if (done < 0 || std::chrono::steady_clock::now() >= until) return true;  // still opening it
    std::this_thread::sleep_for(kFailurePoll);
  }
}

}  // namespace

void SetOpener(Opener opener) {
  std::lock_guard lock(OpenerMutex());
  CurrentOpener() = std::move(opener);
}

bool ShellExecuteA(forms::HWND, const char* verb, const char* file, const char*, const char*, int) {
  const std::string v = verb ? verb : "";
  const std::string f = file ? file : "";
  {
    std::lock_guard lock(OpenerMutex());
    if (CurrentOpener()) return CurrentOpener()(v, f);
  }
  // Openers started earlier are collected here, without waiting, so none lingers for long.
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  if (v != "open" || f.empty()) return false;
  return SpawnXdgOpen(f);
}

}  // namespace shell
