// The GET behind TNMHTTP. One easy handle in one multi handle per request, both freed when it
// ends (a tiny owner each). The loop:
//
//   add handle ─► perform ─► done? ──yes──► status, charset, body  (or the failure's reason)
//                   ▲          │no
//                   │          ▼
//                   └── wait ≤ 10 ms on the sockets, run the wait hook, check the limits
//
// The limits are checked in that loop and in the write callback, so each failure has its reason.
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "platform/forms/Forms.h"

#ifndef SORVANTA_VERSION
#define SORVANTA_VERSION "0"
#endif

namespace http {

namespace {

// How long one wait on the sockets lasts before the message loop runs again: input is handled
// within this much of its arrival.
constexpr int kPumpIntervalMs = 10;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The charset parameter of a Content-Type value, lower case, without quotes.
std::string CharsetOf(const char* contentType) {
  if (!contentType) return {};
  const std::string type = Lower(contentType);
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

bool DefaultWait() {
  forms::TApplication& app = forms::Application();
  if (app.IsMainThread()) app.ProcessMessages();
  return !app.Terminated();
}

}  // namespace

std::string UserAgent() {
  return std::string("Sorvanta/") + SORVANTA_VERSION + " (screen saver; Linux)";
}

bool IsFetchableAddress(const std::string& url) {
  const std::string head = Lower(url.substr(0, 8));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

TNMHTTP::TNMHTTP(forms::TComponent* AOwner) : TComponent(AOwner) {
  GlobalInit();
}

TNMHTTP::~TNMHTTP() = default;

void TNMHTTP::Disconnect() {
  FAbortRequested = false;
  FBody.clear();
  FBody.shrink_to_fit();
}

void TNMHTTP::Get(const std::string& url) {
  FBody.clear();
  FCharset.clear();
  FEffectiveUrl.clear();
  FStatus = 0;
  FAbortRequested = false;
  if (!IsFetchableAddress(url)) throw ESockError("refused scheme (only http and https are fetched)");
  if (url.find_first_of(std::string("\0\r\n", 3)) != std::string::npos) throw ESockError("malformed address");

  Easy easy(curl_easy_init());
  Multi multi(curl_multi_init());
  if (!easy || !multi) throw ESockError("out of memory");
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
  if (TimeOut > 0) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(TimeOut));
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  const std::string agent = UserAgent();
  curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  if (Proxy.empty()) {
    curl_easy_setopt(h, CURLOPT_PROXY, "");  // also ignores http_proxy and friends
  } else {
    if (ProxyPort < 1 || ProxyPort > 65535) throw ESockError("proxy port not in 1 … 65535");
    curl_easy_setopt(h, CURLOPT_PROXY, Proxy.c_str());
    curl_easy_setopt(h, CURLOPT_PROXYPORT, static_cast<long>(ProxyPort));
    curl_easy_setopt(h, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
  }

  if (curl_multi_add_handle(multi.get(), h) != CURLM_OK) throw ESockError("request could not start");
  struct Remove {
    CURLM* m;
    CURL* e;
    ~Remove() { curl_multi_remove_handle(m, e); }
  } remove{multi.get(), h};

  const auto started = std::chrono::steady_clock::now();
  t.lastProgress = started;
  const std::function<bool()>& wait = WaitHook ? WaitHook : std::function<bool()>(DefaultWait);
  CURLcode result = CURLE_OK;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) throw ESockError("request failed");
    if (running == 0) {
      int left = 0;
      CURLMsg* msg = curl_multi_info_read(multi.get(), &left);
      result = msg && msg->msg == CURLMSG_DONE ? msg->data.result : CURLE_RECV_ERROR;
      break;
    }
    int ready = 0;
    curl_multi_poll(multi.get(), nullptr, 0, kPumpIntervalMs, &ready);
    if (!wait() || FAbortRequested) throw ESockError("aborted");
    const auto now = std::chrono::steady_clock::now();
    if (TimeOut > 0 && now - t.lastProgress > std::chrono::milliseconds(TimeOut))
      throw ESockError("time-out");
    if (now - started >= kWholeRequestLimit) throw ESockError("time-out (whole request)");
  }
  if (result != CURLE_OK) throw ESockError(Reason(result, t));

  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  char* type = nullptr;
  curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type);
  char* effective = nullptr;
  curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
  FStatus = status;
  FCharset = CharsetOf(type);
  FEffectiveUrl = effective ? effective : "";
  FBody = std::move(t.body);
}

}  // namespace http
