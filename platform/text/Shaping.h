#pragma once
// Turns a UTF-8 text into a Layout in one font: characters read (malformed bytes as U+FFFD),
// bidirectional levels found with FriBidi (the line itself runs left to right), the text cut into
// runs of one level, script and face, runs put in visual order, and each run shaped with HarfBuzz.
#include <memory>
#include <string_view>

#include "platform/text/Font.h"

namespace text {

class Shaper {
 public:
  // Under FaceLock(). nullptr when the text cannot be laid out (the built-in face is missing).
  static std::shared_ptr<Layout> Make(Font& font, std::string_view text);
};

}  // namespace text
