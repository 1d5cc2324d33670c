#pragma once
// TNMHTTP, the HTTP client component: one blocking GET of a full address into `Body`, or the
// socket error ESockError with its reason. Behind it is the fetch helper, a program of its own
// (platform/fetch), so that the programs that fetch never load libcurl and its TLS stack: while a
// request waits, the wait hook (by default the application's ProcessMessages) keeps the message
// loop running, so input that ends the program is handled at once and ends the request too.
//
// Every limit is a named constant: a feed is small text, and a server that stalls, trickles,
// sends without end, or redirects anywhere but to another web address is a failure, never a hang
// and never a local file.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/fetch/Wire.h"
#include "platform/forms/Classes.h"
#include "platform/forms/SysUtils.h"

namespace http {

// The limits every request keeps (platform/fetch/Wire.h): the whole request's time, the body's
// size, the redirects followed.
using fetch::kMaxBodyBytes;
using fetch::kMaxRedirects;
using fetch::kWholeRequestLimit;

// A request that did not end in a reply: no connection, host not found, no progress within
// TimeOut, limits passed, a refused scheme, an aborted wait.
class ESockError : public forms::Exception {
 public:
  using forms::Exception::Exception;
};

// The User-Agent every request carries: "Sorvanta/<version> (screen saver; Linux)".
std::string UserAgent();

// True when `url` starts with http:// or https:// (letters in any case), the only schemes fetched.
bool IsFetchableAddress(const std::string& url);

class TNMHTTP : public forms::TComponent {
 public:
  explicit TNMHTTP(forms::TComponent* AOwner);
  ~TNMHTTP() override;
  const char* ClassName() const override { return "TNMHTTP"; }

  // Milliseconds without progress (resolving, connecting, sending, receiving) before the request
  // fails; 0 or less means no such limit (the whole-request limit still holds).
  std::int32_t TimeOut = 0;
  // The HTTP proxy; no proxy when Proxy is empty (the environment's proxy variables are not used,
  // so the settings alone decide).
  std::string Proxy;
  std::int32_t ProxyPort = 0;
  // Kept for the callers' set-up; requests and replies always stay in memory.
  bool InputFileMode = false;
  bool OutputFileMode = false;
  std::int32_t ReportLevel = 0;

  // Fetches `url`; on return Body() holds the reply body (also for a 404 or 500 reply, whose
  // status is in StatusCode()). Raises ESockError on every failure, Body() then empty.
  void Get(const std::string& url);
  const std::string& Body() const { return FBody; }
  // The reply's HTTP status (200, 404 …), 0 before a reply.
  long StatusCode() const { return FStatus; }
  // The charset the reply's Content-Type declared, lower case, empty when none.
  const std::string& Charset() const { return FCharset; }
  // The address the reply came from after redirects.
  const std::string& EffectiveUrl() const { return FEffectiveUrl; }

  // Ends a request in progress from inside the wait hook (it then raises ESockError "aborted").
  void Abort() { FAbortRequested = true; }
  // Each request closes its connection when it ends; this clears the abort request and the body.
  void Disconnect();

  // Called about every 10 ms while a request waits; returning false ends the request as aborted.
  // The default runs the application's pending messages and stops when the application has ended.
  std::function<bool()> WaitHook;

 private:
  std::string FBody;
  std::string FCharset;
  std::string FEffectiveUrl;
  long FStatus = 0;
  bool FAbortRequested = false;
};

}  // namespace http
