#pragma once
// One GET as the show's programs ask the fetch helper (sorvanta-fetch) for it, and its reply as
// the helper writes it back. Feeds are fetched in a process of their own, so the show never loads
// libcurl and the TLS stack behind it (about 8 MiB of libraries for a few requests an hour); the
// helper lives only for one request. Both sides read and write the reply through these functions
// alone, and the reading side trusts nothing: a reply that does not parse is a failure with a
// reason, never a crash.
//
// The request travels as the helper's arguments: the address, the time-out without progress in
// milliseconds, the proxy host and its port, and the asking process's id (the helper ends when
// that process does). The reply, on the helper's standard output:
//
//   status <code>\n charset <name>\n url <address after redirects>\n length <bytes>\n \n <body>
//   or: error <reason>\n \n
//
// The body's length is told, so a reply cut short is known as one whatever the helper's end.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fetch {

// No request runs longer than this, however steadily a server trickles.
inline constexpr std::chrono::milliseconds kWholeRequestLimit{60000};
// A feed is a few hundred KiB at most; a body past this is not one (counted after gzip).
inline constexpr std::size_t kMaxBodyBytes = 8u << 20;
// Redirects followed before the request fails.
inline constexpr long kMaxRedirects = 5;
// The helper's program name; it is installed beside the programs that run it.
inline constexpr const char* kHelperName = "sorvanta-fetch";

// The User-Agent every request carries: "Sorvanta/<version> (screen saver; Linux)".
std::string UserAgent();

// True when `url` starts with http:// or https:// (letters in any case), the only schemes fetched.
bool IsFetchableAddress(const std::string& url);

struct Request {
  std::string url;
  std::int32_t timeOutMs = 0;  // 0 or less: no limit without progress (the whole-request one holds)
  std::string proxy;           // empty: no proxy, whatever the environment says
  std::int32_t proxyPort = 0;
  long asker = 0;  // the asking process (0: none named)
};

struct Reply {
  long status = 0;
  std::string charset;
  std::string effectiveUrl;
  std::string body;
  std::string error;  // not empty: the request failed for this reason (the rest is empty)
};

// The helper's arguments after its own name, and back; nullopt for arguments that are not a
// request.
std::vector<std::string> RequestArguments(const Request& request);
std::optional<Request> ParseRequest(const std::vector<std::string>& arguments);

// The reply's header block (everything before the body).
std::string ReplyHeader(const Reply& reply);
// Reads a whole reply as the helper wrote it; nullopt when it is not one (cut short or longer than
// told, unknown or repeated fields, a status or length that is no number).
std::optional<Reply> ParseReply(std::string_view bytes);

}  // namespace fetch
