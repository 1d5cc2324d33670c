// The GET behind TNMHTTP: the fetch helper (sorvanta-fetch, platform/fetch) runs the request in a
// process of its own and writes the reply on a pipe; this side reads it while the wait hook keeps
// the message loop running. So the programs that fetch never load libcurl and its TLS stack. The
// loop:
//
//   start the helper ─► wait ≤ 10 ms for its output ─► output? read it ─► ended? parse the reply
//                          ▲                                               │no
//                          └────── run the wait hook, check the limit ◄────┘
//
// The helper keeps the request's own limits (time-outs, size, redirects) and says which one ended
// it; this side ends a helper that outlives the whole-request limit, one that is aborted, and every
// helper it leaves (none runs on after its request).
#include "platform/http/HttpClient.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/fetch/Wire.h"
#include "platform/forms/Forms.h"
#include "platform/process/Helper.h"
#include "platform/process/Spawn.h"

extern char** environ;

namespace http {

namespace {

// How long one wait for the helper's output lasts before the message loop runs again: input is
// handled within this much of its arrival.
constexpr int kPumpIntervalMs = 10;
// How long past the whole-request limit a helper may take to say so itself.
constexpr std::chrono::milliseconds kHelperGrace{5000};

bool DefaultWait() {
  forms::TApplication& app = forms::Application();
  if (app.IsMainThread()) app.ProcessMessages();
  return !app.Terminated();
}

// The helper's program: SORVANTA_FETCH_PROGRAM when set (the tests name the one they built), else
// the first of the helper places that can be run.
std::string HelperPath() {
  if (const char* named = std::getenv("SORVANTA_FETCH_PROGRAM"); named && *named) return named;
  const std::vector<std::string> places = process::HelperPlaces(fetch::kHelperName);
  for (const std::string& place : places)
    if (::access(place.c_str(), X_OK) == 0) return place;
  return places.empty() ? std::string(fetch::kHelperName) : places.front();
}

// A running helper and the reading end of its output; whatever is left of it is ended and reaped.
class Helper {
 public:
  ~Helper() {
    if (fd_ >= 0) ::close(fd_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }

  // Starts it; the reason when it could not be.
  std::string Start(const fetch::Request& request) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
      return std::string("no pipe for the fetch helper: ") + std::strerror(errno);
    fd_ = pipe[0];
    const std::string path = HelperPath();
    std::vector<std::string> arguments = fetch::RequestArguments(request);
    arguments.insert(arguments.begin(), fetch::kHelperName);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    const process::OrdinarySpawnAttributes attributes;
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, path.c_str(), &actions, attributes.Get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (rc != 0) return "the fetch helper " + path + " could not be started: " + std::strerror(rc);
    pid_ = pid;
    return {};
  }

  // Reads what is there, waiting at most `ms`; false once the output has ended.
  bool Read(std::string& into, int ms) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return true;
    char buffer[65536];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  // Waits for the helper to end after its output did (the reply tells by itself whether it is
  // whole, so how the helper ended says nothing more).
  void Reap() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  int fd_ = -1;
  pid_t pid_ = -1;
};

}  // namespace

std::string UserAgent() {
  return fetch::UserAgent();
}

bool IsFetchableAddress(const std::string& url) {
  return fetch::IsFetchableAddress(url);
}

TNMHTTP::TNMHTTP(forms::TComponent* AOwner) : TComponent(AOwner) {}

TNMHTTP::~TNMHTTP() = default;

void TNMHTTP::Disconnect() {
  FAbortRequested = false;
  FBody.clear();
  FBody.shrink_to_fit();
}

void TNMHTTP::Get(const std::string& url) {
  FBody.clear();
  FCharset.clear();
  FEffectiveUrl.clear();
  FStatus = 0;
  FAbortRequested = false;
  // Checked here too, so that a refused address never starts a process.
  if (!IsFetchableAddress(url)) throw ESockError("refused scheme (only http and https are fetched)");
  if (url.find_first_of(std::string("\0\r\n", 3)) != std::string::npos) throw ESockError("malformed address");
  if (!Proxy.empty() && (ProxyPort < 1 || ProxyPort > 65535)) throw ESockError("proxy port not in 1 … 65535");

  fetch::Request request;
  request.url = url;
  request.timeOutMs = TimeOut;
  request.proxy = Proxy;
  request.proxyPort = ProxyPort;
  request.asker = static_cast<long>(::getpid());
  Helper helper;
  if (const std::string failed = helper.Start(request); !failed.empty()) throw ESockError(failed);

  const auto started = std::chrono::steady_clock::now();
  const std::function<bool()>& wait = WaitHook ? WaitHook : std::function<bool()>(DefaultWait);
  std::string output;
  while (helper.Read(output, kPumpIntervalMs)) {
    if (output.size() > fetch::kMaxBodyBytes + 65536) throw ESockError("reply larger than 8 MiB");
    if (!wait() || FAbortRequested) throw ESockError("aborted");
    if (std::chrono::steady_clock::now() - started >= kWholeRequestLimit + kHelperGrace)
      throw ESockError("time-out (whole request)");
  }
  helper.Reap();
  std::optional<fetch::Reply> reply = fetch::ParseReply(output);
  if (!reply) throw ESockError("the fetch helper ended without a reply");
  if (!reply->error.empty()) throw ESockError(reply->error);
  FStatus = reply->status;
  FCharset = std::move(reply->charset);
  FEffectiveUrl = std::move(reply->effectiveUrl);
  FBody = std::move(reply->body);
}

}  // namespace http
