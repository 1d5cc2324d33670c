// One line per failure, composed first and written with one call so that lines of different
// threads never interleave.
#include "platform/base/Failure.h"

#include <cstdio>
#include <string>

namespace platform {

void ReportFailure(std::string_view call, std::string_view reason) {
  std::string line = "sorvanta: ";
  line.append(call);
  line.append(": ");
  line.append(reason.empty() ? std::string_view("no reason given") : reason);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform
