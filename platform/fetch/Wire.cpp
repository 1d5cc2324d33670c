// The fetch helper's request and reply, both ways (see Wire.h).
#include "platform/fetch/Wire.h"

#include <cctype>
#include <charconv>

#ifndef SORVANTA_VERSION
// Stands in the User-Agent when the build defines no version.
#define SORVANTA_VERSION "0"
#endif

namespace fetch {

namespace {

// Accepts only text that is wholly one number in range: "12x", "", "+5" and an overflowing value
// all give nullopt.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A header value may hold no line break (it would end the field early).
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

std::string UserAgent() {
  return std::string("Sorvanta/") + SORVANTA_VERSION + " (screen saver; Linux)";
}

bool IsFetchableAddress(const std::string& url) {
  std::string head = url.substr(0, 8);
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

std::vector<std::string> RequestArguments(const Request& request) {
  // The order is the one ParseRequest reads: address, time-out, proxy, proxy port, asker; an empty
  // proxy stays an empty argument, so the count is still five.
  return {request.url, std::to_string(request.timeOutMs), request.proxy, std::to_string(request.proxyPort),
          std::to_string(request.asker)};
}

// Address and proxy are taken as they come here; Get checks the scheme and the port range.
std::optional<Request> ParseRequest(const std::vector<std::string>& arguments) {
  if (arguments.size() != 5) return std::nullopt;
  Request r;
  r.url = arguments[0];
  r.proxy = arguments[2];
  const auto timeOut = ParseNumber<std::int32_t>(arguments[1]);
  const auto port = ParseNumber<std::int32_t>(arguments[3]);
  const auto asker = ParseNumber<long>(arguments[4]);
  if (!timeOut || !port || !asker) return std::nullopt;
  r.timeOutMs = *timeOut;
  r.proxyPort = *port;
  r.asker = *asker;
  return r;
}

std::string ReplyHeader(const Reply& reply) {
  // A failure is its reason line and the blank line, with no body; OneLine keeps a line break in a
  // value from starting a false field.
  if (!reply.error.empty()) return "error " + OneLine(reply.error) + "\n\n";
  return "status " + std::to_string(reply.status) + "\ncharset " + OneLine(reply.charset) + "\nurl " +
         OneLine(reply.effectiveUrl) + "\nlength " + std::to_string(reply.body.size()) + "\n\n";
}

std::optional<Reply> ParseReply(std::string_view bytes) {
  Reply reply;
  bool status = false, charset = false, url = false, length = false, error = false;
  std::size_t bodyBytes = 0;
  // Reads "name value" lines up to the blank line; whatever follows it is the body.
  for (;;) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short before the blank line
    const std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    if (line.empty()) break;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view name = line.substr(0, space), value = line.substr(space + 1);
    bool* seen = name == "status"    ? &status
                 : name == "charset" ? &charset
                 : name == "url"     ? &url
                 : name == "length"  ? &length
                 : name == "error"   ? &error
                                     : nullptr;
    // An unknown name or one seen twice makes the whole reply unreadable.
    if (!seen || *seen) return std::nullopt;
    *seen = true;
    if (seen == &status) {
      const auto code = ParseNumber<long>(value);
      if (!code) return std::nullopt;
      reply.status = *code;
    } else if (seen == &charset) {
      reply.charset = value;
    } else if (seen == &url) {
      reply.effectiveUrl = value;
    } else if (seen == &length) {
      const auto told = ParseNumber<std::size_t>(value);
      if (!told) return std::nullopt;
      bodyBytes = *told;
    } else {
      reply.error = value;
    }
  }
  if (error) {
    // An error reply must stand alone: no other field, nothing after the blank line and a reason
    // that is not empty.
    if (status || charset || url || length || !bytes.empty() || reply.error.empty()) return std::nullopt;
    return reply;
  }
  // A normal reply needs all four fields and exactly the told length: "length 5" with six bytes
  // left is rejected.
  if (!status || !charset || !url || !length || bytes.size() != bodyBytes || bodyBytes > kMaxBodyBytes)
    return std::nullopt;
  reply.body = bytes;
  return reply;
}

}  // namespace fetch
