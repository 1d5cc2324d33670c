// Every test program fetches through the fetch helper it was built with: a test program does not
// stand where the helper is looked for (beside the program, or the installed place), so it names
// the helper before its first test runs. A value already set (a test of the lookup) stays.
#include <cstdlib>

namespace {

const bool named = [] {
  ::setenv("SORVANTA_FETCH_PROGRAM", SORVANTA_FETCH_EXE, 0);
  return true;
}();

}  // namespace
