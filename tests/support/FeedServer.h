#pragma once
// A real HTTP server on 127.0.0.1 for the feed tests: serves the documents a test puts in, and
// misbehaves on purpose on fixed paths. It can also act as an HTTP proxy (every absolute-form
// request is answered from the same documents and recorded).
//
//   /never       accepts, reads the request, never answers
//   /trickle     200, one byte a second, without end
//   /endless     200, sends 64 KiB blocks without end
//   /loop        redirects to itself
//   /to-file     redirects to file:///etc/passwd
//   /to-doc/N    redirects N times, then to the document /feed.xml
//   /status/404  an HTML error page with that status (any status)
//   /close-mid   declares 1000 bytes, sends 100, closes
//   /empty       200 with an empty body
//
// A document may be put under a path with its query ("/list.php?id=7"): a request with exactly
// that target gets it, before the documents put under the bare path. Misbehave() makes any such
// target act like one of the fixed paths above.
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class FeedServer {
 public:
  FeedServer();
  // An HTTPS server with this certificate and key (PEM files); Url() then says https.
  FeedServer(const std::string& certFile, const std::string& keyFile);
  ~FeedServer();
  FeedServer(const FeedServer&) = delete;
  FeedServer& operator=(const FeedServer&) = delete;

  int Port() const;
  // "http://127.0.0.1:PORT" + path.
  std::string Url(const std::string& path) const;
  // Serves `body` at `path` with the given Content-Type.
  void Put(const std::string& path, const std::string& body,
           const std::string& contentType = "application/rss+xml; charset=utf-8");

  // Requests for `target` (path and query) are answered as `as` is ("/never", "/close-mid" ...);
  // an empty `as` ends that.
  void Misbehave(const std::string& target, const std::string& as);

  // What arrived: each request's target (the absolute address for proxy requests).
  std::vector<std::string> Targets() const;
  std::string LastUserAgent() const;
  std::string LastAcceptEncoding() const;
  // The Content-Encoding of the last reply ("gzip" when it went compressed).
  std::string LastReplyEncoding() const;
  int RequestCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace testsupport
