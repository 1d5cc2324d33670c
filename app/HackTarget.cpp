/*
 * Turns a screen-saver host's request into a drawing target. ParseWindowId checks a single window
 * id. ReadHackRequest scans the hack options, then the XSCREENSAVER_WINDOW value, and settles on a
 * named window, the root, or nothing. At the first bad argument it returns an error text instead.
 */
#include "app/HackTarget.h"

#include <charconv>

namespace app {

namespace {
constexpr const char* kEnvironment = "XSCREENSAVER_WINDOW";

bool Is(std::string_view arg, std::string_view longName) {
  // substr(1) drops one dash, so "--window-id" also matches the hosts' "-window-id".
  return arg == longName || arg == longName.substr(1);  // "--root" or the hosts' "-root"
}
}  // namespace

std::optional<std::uint32_t> ParseWindowId(std::string_view text) {
  int base = 10;
  // The prefix counts only when something follows it. A bare "0x" stays decimal and is rejected,
  // because from_chars stops at the x and end falls short.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  // Ten digits are enough for 4294967295 in decimal and for 0xFFFFFFFF. They also keep any value
  // parsed here within 64 bits, so the 32-bit check below sees it unclipped.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 0xFFFFFFFFull)
    return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

HackRequest ReadHackRequest(const std::vector<std::string_view>& args, const char* environmentWindow,
                            bool hackOption) {
  HackRequest request;
  bool root = false;
  std::optional<std::uint32_t> named;
  if (hackOption) {
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string_view arg = args[i];
      if (Is(arg, "--root")) {
        root = true;
      } else if (Is(arg, "--window-id")) {
        if (i + 1 >= args.size()) {
          request.error = "sorvanta: --window-id needs a window id (decimal or 0x hexadecimal)";
          return request;
        }
        // The pre-increment consumes the value, so the loop resumes after it rather than reading
        // it as an option.
        named = ParseWindowId(args[++i]);
        if (!named) {
          request.error = "sorvanta: '" + std::string(args[i]) +
                          "' is not a window id (a decimal or 0x hexadecimal number, not 0)";
          return request;
        }
      } else if (arg.starts_with("--")) {
        request.error = "sorvanta: unknown option '" + std::string(arg) + "' (see sorvanta --help)";
        return request;
      }
      // Anything else is ignored, as arguments after the mode's are.
    }
  }
  // The order of precedence is --window-id, then the environment (even when --root was given),
  // then the root.
  if (named) {
    request.target = HackTarget{false, *named};
    return request;
  }
  if (environmentWindow && *environmentWindow) {
    const auto id = ParseWindowId(environmentWindow);
    if (!id) {
      request.error = std::string("sorvanta: ") + kEnvironment + "='" + environmentWindow +
                      "' is not a window id (a decimal or 0x hexadecimal number, not 0)";
      return request;
    }
    request.target = HackTarget{false, *id};
    return request;
  }
  if (root) request.target = HackTarget{true, 0};
  return request;
}

}  // namespace app
