// The fetch helper's GET through libcurl: one easy handle in one multi handle, both freed when it
// ends (a tiny owner each). The loop:
//
//   add handle ─► perform ─► done? ──yes──► status, charset, body  (or the failure's reason)
//                   ▲          │no
//                   │          ▼
//                   └── wait ≤ 10 ms on the sockets, check the limits
//
// The limits are checked in that loop and in the write callback, so each failure has its reason.
// Only the helper program links this file: the show's own programs never load libcurl.
#include "platform/fetch/CurlGet.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>

namespace fetch {

namespace {

constexpr int kPollMs = 10;

// A failure with its reason, caught where the reply is made.
struct Failure {
  std::string reason;
};

struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;

// What the callbacks see of a request in progress.
struct Transfer {
  std::string body;
  bool tooLarge = false;
  curl_off_t lastDown = -1, lastUp = -1;
  std::chrono::steady_clock::time_point lastProgress;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->body.size() + n > kMaxBodyBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  t->lastProgress = std::chrono::steady_clock::now();
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  auto* t = static_cast<Transfer*>(user);
  if (dlnow != t->lastDown || ulnow != t->lastUp) {
    t->lastDown = dlnow;
    t->lastUp = ulnow;
    t->lastProgress = std::chrono::steady_clock::now();
  }
  return 0;
}

// The charset parameter of a Content-Type value, lower case, without quotes.
std::string CharsetOf(const char* contentType) {
  if (!contentType) return {};
  std::string type = contentType;
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t at = type.find("charset=");
  if (at == std::string::npos) return {};
  std::string value = type.substr(at + 8);
  if (!value.empty() && value.front() == '"') value.erase(0, 1);
  const std::size_t end = value.find_first_of("\"; \t");
  if (end != std::string::npos) value.resize(end);
  return value;
}

std::string Reason(CURLcode code, const Transfer& t) {
  switch (code) {
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
      return t.tooLarge || code == CURLE_FILESIZE_EXCEEDED ? "reply larger than 8 MiB" : "write failed";
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "refused scheme (only http and https are fetched)";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "host not found";
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "proxy host not found";
    case CURLE_COULDNT_CONNECT:
      return "connection refused";
    case CURLE_OPERATION_TIMEDOUT:
      return "time-out";
    case CURLE_TOO_MANY_REDIRECTS:
      return "too many redirects";
    case CURLE_PARTIAL_FILE:
      return "connection closed in the middle of the reply";
    case CURLE_GOT_NOTHING:
      return "empty reply from server";
    case CURLE_PEER_FAILED_VERIFICATION:
      return "certificate not trusted";
    case CURLE_URL_MALFORMAT:
      return "malformed address";
    default:
      return curl_easy_strerror(code);
  }
}

Reply GetOrThrow(const Request& request) {
  const std::string& url = request.url;
  if (!IsFetchableAddress(url)) throw Failure{"refused scheme (only http and https are fetched)"};
  if (url.find_first_of(std::string("\0\r\n", 3)) != std::string::npos) throw Failure{"malformed address"};
  if (!request.proxy.empty() && (request.proxyPort < 1 || request.proxyPort > 65535))
    throw Failure{"proxy port not in 1 … 65535"};
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw Failure{"out of memory"};

  Easy easy(curl_easy_init());
  Multi multi(curl_multi_init());
  if (!easy || !multi) throw Failure{"out of memory"};
  Transfer t;
  CURL* h = easy.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // The loop below ends a request at the whole-request limit with its own reason; libcurl's limit
  // only stands behind it.
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(kWholeRequestLimit.count()) + 2000L);
  if (request.timeOutMs > 0)
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeOutMs));
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  const std::string agent = UserAgent();
  curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  if (request.proxy.empty()) {
    curl_easy_setopt(h, CURLOPT_PROXY, "");  // also ignores http_proxy and friends
  } else {
    curl_easy_setopt(h, CURLOPT_PROXY, request.proxy.c_str());
    curl_easy_setopt(h, CURLOPT_PROXYPORT, static_cast<long>(request.proxyPort));
    curl_easy_setopt(h, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
  }

  if (curl_multi_add_handle(multi.get(), h) != CURLM_OK) throw Failure{"request could not start"};
  struct Remove {
    CURLM* m;
    CURL* e;
    ~Remove() { curl_multi_remove_handle(m, e); }
  } remove{multi.get(), h};

  const auto started = std::chrono::steady_clock::now();
  t.lastProgress = started;
  CURLcode result = CURLE_OK;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) throw Failure{"request failed"};
    if (running == 0) {
      int left = 0;
      CURLMsg* msg = curl_multi_info_read(multi.get(), &left);
      result = msg && msg->msg == CURLMSG_DONE ? msg->data.result : CURLE_RECV_ERROR;
      break;
    }
    int ready = 0;
    curl_multi_poll(multi.get(), nullptr, 0, kPollMs, &ready);
    const auto now = std::chrono::steady_clock::now();
    if (request.timeOutMs > 0 && now - t.lastProgress > std::chrono::milliseconds(request.timeOutMs))
      throw Failure{"time-out"};
    if (now - started >= kWholeRequestLimit) throw Failure{"time-out (whole request)"};
  }
  if (result != CURLE_OK) throw Failure{Reason(result, t)};

  Reply reply;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
  char* type = nullptr;
  curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type);
  char* effective = nullptr;
  curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
  reply.charset = CharsetOf(type);
  reply.effectiveUrl = effective ? effective : "";
  reply.body = std::move(t.body);
  return reply;
}

}  // namespace

Reply Get(const Request& request) {
  Reply reply;
  try {
    reply = GetOrThrow(request);
  } catch (const Failure& failure) {
    reply = Reply{};
    reply.error = failure.reason;
  }
  curl_global_cleanup();  // the helper ends after one request: nothing of libcurl's is left behind
  return reply;
}

}  // namespace fetch
