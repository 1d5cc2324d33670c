#include "platform/process/Helper.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/process/StopSignals.h"

namespace {

// The helper program built beside this test (tests/platform/process/stop_helper.cpp).
constexpr const char* kHelper = "sorvanta-stop-helper";

struct Ended {
  int code = -1;  // the exit code, or 128 + the signal that ended it
  std::string out;
};

// Runs `body` in a child process whose exit code is what `body` returns (unless it is replaced).
Ended InChild(const std::function<int()>& body) {
  int pipe[2];
  if (::pipe(pipe) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipe[1], STDOUT_FILENO);
    ::close(pipe[0]);
    ::close(pipe[1]);
    ::_exit(body());
  }
  ::close(pipe[1]);
  Ended ended;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) ended.out.append(buffer, n);
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ended.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ended;
}

TEST(Helper, RunsInThisProcesssPlaceWithItsArguments) {
  const Ended ended = InChild([] {
    process::RunHelperInstead(kHelper, {"12345", "two words"});
    return 1;  // not replaced
  });
  EXPECT_EQ(ended.code, 0);
  EXPECT_EQ(ended.out, "12345\ntwo words\n");
}

// A stop that comes while the program replaces itself is held back, and the helper gets it once
// its handlers are in place (without them it would have ended the helper at once).
TEST(Helper, AStopHeldBackAcrossTheSwitchReachesTheHelper) {
  const Ended ended = InChild([] {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &term, nullptr);
    ::raise(SIGTERM);  // pending: it comes in the gap before the helper's handlers
    process::RunHelperInstead(kHelper, {});
    return 1;
  });
  EXPECT_EQ(ended.code, 3);
}

TEST(Helper, AStopBeforeTheSwitchEndsItThere) {
  const Ended ended = InChild([] {
    process::InstallStopHandlers();
    ::raise(SIGTERM);
    return process::RunHelperInstead(kHelper, {"never"}).empty() ? 4 : 1;
  });
  EXPECT_EQ(ended.code, 4);
  EXPECT_EQ(ended.out, "");  // the helper never ran
}

TEST(Helper, AMissingHelperIsNamedWithTheReason) {
  const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(process::RunHelperInstead("sorvanta-no-such-helper", {}),
            (here.parent_path() / "libexec/sorvanta/sorvanta-no-such-helper").lexically_normal().string() +
                ": No such file or directory");
}

}  // namespace
