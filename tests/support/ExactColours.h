#pragma once
// The show keeps a film strip of more than 256 colours with a reduced palette, each pixel within a
// few levels of its own colour (platform/display/Compact.h). Tests that compare frames pixel for
// pixel with the strips they were cut from keep the exact colours instead; the reduction has tests
// of its own (tests/sprites/kmv_test.cpp, tests/platform/display/compact_surface_test.cpp).
#include <cstdlib>

namespace testsupport {

inline constexpr const char* kExactColourVariable = "SORVANTA_EXACT_COLOUR";

inline void KeepExactColours() {
  ::setenv(kExactColourVariable, "1", 1);
}

// Lets a test see the reduction; the exact colours come back when it ends.
class ReducedColours {
 public:
  ReducedColours() { ::unsetenv(kExactColourVariable); }
  ~ReducedColours() { KeepExactColours(); }
  ReducedColours(const ReducedColours&) = delete;
  ReducedColours& operator=(const ReducedColours&) = delete;
};

}  // namespace testsupport
