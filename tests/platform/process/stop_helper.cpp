// The helper program helper_test runs in a child's place: it installs the stop handlers as
// Sorvanta's helpers do, writes its arguments one per line, and ends with 3 when a stop reached it
// (0 otherwise).
#include <cstdio>

#include "platform/process/StopSignals.h"

int main(int argc, char** argv) {
  process::InstallStopHandlers();
  for (int i = 1; i < argc; ++i) std::printf("%s\n", argv[i]);
  return process::StopRequested() ? 3 : 0;
}
