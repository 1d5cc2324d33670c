// sorvanta-fetch: fetches one address for the show's programs and writes the reply on its standard
// output (Wire.h). It ends with the process that asked, so a show that ends leaves no fetch behind.
// Exit status 0 when a reply (or a failure's reason) was written, 2 for arguments that are no
// request, 1 when the output could not be written.
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/fetch/CurlGet.h"

namespace {

bool WriteAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto request = fetch::ParseRequest(arguments);
  if (!request) {
    std::fputs(
        "usage: sorvanta-fetch <address> <time-out ms> <proxy> <proxy port> <asking process id>\n"
        "(run by Sorvanta's programs to fetch their feeds)\n",
        stderr);
    return 2;
  }
  // Ends with the asking process; if that one ended before this line, end at once.
  if (request->asker > 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != static_cast<pid_t>(request->asker)) return 1;
  }
  std::signal(SIGPIPE, SIG_IGN);  // a reader that went away is a failed write, not a signal
  const fetch::Reply reply = fetch::Get(*request);
  return WriteAll(fetch::ReplyHeader(reply)) && WriteAll(reply.body) ? 0 : 1;
}
