// The feed tests' server, on cpp-httplib. Handlers that hold a connection open (never answering,
// trickling, sending without end) watch a stop flag, so the server always shuts down at once.
#include "support/FeedServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace testsupport {

// Impl holds the server and the state that handlers and the test thread share, and every access to
// that state goes through mutex.
struct FeedServer::Impl {
  std::unique_ptr<httplib::Server> owned;
  // server is declared after owned, so *owned already exists when the reference is bound.
  httplib::Server& server;
  // tls picks the https scheme in Url.
  bool tls = false;
  explicit Impl(std::unique_ptr<httplib::Server> s, bool isTls)
      : owned(std::move(s)), server(*owned), tls(isTls) {}
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  // stopped wakes handlers sleeping in Nap when the destructor sets stopping.
  std::condition_variable stopped;
  bool stopping = false;
  struct Doc {
    std::string type, body;
    int status = 200;
  };
  std::map<std::string, Doc> docs;             // path → what is served there
  // Misbehave fills aliases, which send a request target to the path whose behaviour it then gets.
  std::map<std::string, std::string> aliases;  // target → misbehaving path
  // Each target is recorded in arrival order, for Targets and RequestCount.
  std::vector<std::string> targets;
  std::string userAgent, acceptEncoding, replyEncoding;

  // Sleeps up to `ms`; false once the server is stopping.
  bool Nap(int ms) {
    std::unique_lock lock(mutex);
    // wait_for returns true once stopping is set; negated, it gives true only when the whole nap
    // passed, for example 100 ms with no stop.
    return !stopped.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping; });
  }

  void Serve(const httplib::Request& req, httplib::Response& res) {
    std::string path = req.path;
    std::string target = req.target;
    // A proxy request names the whole address: answer from the path part.
    for (std::string* s : {&path, &target})
      if (s->rfind("http://", 0) == 0) {
        const std::size_t slash = s->find('/', 7);
        *s = slash == std::string::npos ? "/" : s->substr(slash);
      }
    {
      std::lock_guard lock(mutex);
      // Only path is replaced, while target keeps its value, and the docs lookup below tries
      // target first.
      if (auto alias = aliases.find(target); alias != aliases.end()) path = alias->second;
    }
    if (path == "/never") {
      // The connection stays open with no answer until the server stops.
      while (Nap(100)) {
      }
      return;
    }
    if (path == "/trickle") {
      // Not a compressible type: a compressor would hold the bytes back.
      res.set_chunked_content_provider("application/octet-stream",
                                       [this](std::size_t, httplib::DataSink& sink) {
                                         // This sends one byte a second; returning false on stop
                                         // ends the response.
                                         if (!Nap(1000)) return false;
                                         return sink.write("<", 1);
                                       });
      return;
    }
    if (path == "/endless") {
      res.set_chunked_content_provider("application/octet-stream",
                                       [this](std::size_t, httplib::DataSink& sink) {
                                         // A 64 KiB block is sent again and again, and stopping is
                                         // checked between blocks.
                                         static const std::string block(64 * 1024, 'x');
                                         {
                                           std::lock_guard lock(mutex);
                                           if (stopping) return false;
                                         }
                                         return sink.write(block.data(), block.size());
                                       });
      return;
    }
    if (path == "/loop") {
      res.set_redirect("/loop");
      return;
    }
    if (path == "/to-file") {
      res.set_redirect("file:///etc/passwd");
      return;
    }
    if (path.rfind("/to-doc/", 0) == 0) {
      // "/to-doc/3" redirects to "/to-doc/2", then to "/to-doc/1", then to "/feed.xml".
      const int n = std::stoi(path.substr(8));
      res.set_redirect(n <= 1 ? "/feed.xml" : "/to-doc/" + std::to_string(n - 1));
      return;
    }
    if (path.rfind("/status/", 0) == 0) {
      res.status = std::stoi(path.substr(8));
      res.set_content("<html><body><h1>Error</h1></body></html>", "text/html");
      return;
    }
    if (path == "/close-mid") {
      res.set_content_provider(1000, "text/xml",
                               [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // The declared length is 1000, but only 100 bytes are written
                                 // before false ends the response.
                                 if (offset > 0) return false;
                                 const std::string part(100, 'a');
                                 sink.write(part.data(), part.size());
                                 return false;  // closes with 900 bytes missing
                               });
      return;
    }
    if (path == "/empty") {
      res.status = 200;
      res.set_content("", "text/xml");
      return;
    }
    // The lock stays held through the lookup and set_content, so a Put on another thread cannot
    // change the doc mid-copy.
    std::lock_guard lock(mutex);
    auto it = docs.find(target);
    if (it == docs.end()) it = docs.find(path);
    if (it == docs.end()) {
      res.status = 404;
      res.set_content("<html>not here</html>", "text/html");
      return;
    }
    res.status = it->second.status;
    res.set_content(it->second.body, it->second.type);
  }
};

// An empty certificate file means plain HTTP.
FeedServer::FeedServer() : FeedServer("", "") {}

FeedServer::FeedServer(const std::string& certFile, const std::string& keyFile)
    : d(certFile.empty()
            ? std::make_unique<Impl>(std::make_unique<httplib::Server>(), false)
            : std::make_unique<Impl>(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str()),
                                     true)) {
  // ".*" catches every GET, and the request is recorded before it is served, so one that is never
  // answered still counts.
  d->server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(d->mutex);
      d->targets.push_back(req.target);
      d->userAgent = req.get_header_value("User-Agent");
      d->acceptEncoding = req.get_header_value("Accept-Encoding");
    }
    d->Serve(req, res);
  });
  // The logger runs after the reply, so it sees the Content-Encoding actually sent.
  d->server.set_logger([this](const httplib::Request&, const httplib::Response& res) {
    std::lock_guard lock(d->mutex);
    d->replyEncoding = res.get_header_value("Content-Encoding");
  });
  // Each connection serves one request, so every request comes on a fresh connection.
  d->server.set_keep_alive_max_count(1);
  // Binding to any port lets the system pick a free port on loopback.
  d->port = d->server.bind_to_any_port("127.0.0.1");
  // The constructor waits until the server is running, so a test can send requests as soon as it
  // returns.
  d->thread = std::thread([this] { d->server.listen_after_bind(); });
  while (!d->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FeedServer::~FeedServer() {
  {
    std::lock_guard lock(d->mutex);
    // stopping is set under the lock and waiters are then notified, so sleeping handlers return
    // before stop and join.
    d->stopping = true;
  }
  d->stopped.notify_all();
  d->server.stop();
  d->thread.join();
}

int FeedServer::Port() const {
  return d->port;
}

std::string FeedServer::Url(const std::string& path) const {
  return (d->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(d->port) + path;
}

void FeedServer::Put(const std::string& path, const std::string& body, const std::string& contentType) {
  std::lock_guard lock(d->mutex);
  d->docs[path] = {contentType, body, 200};
}

void FeedServer::PutStatus(const std::string& path, int status, const std::string& body,
                           const std::string& contentType) {
  std::lock_guard lock(d->mutex);
  d->docs[path] = {contentType, body, status};
}

void FeedServer::Misbehave(const std::string& target, const std::string& as) {
  std::lock_guard lock(d->mutex);
  // An empty as removes the alias, and the target is served normally again.
  if (as.empty())
    d->aliases.erase(target);
  else
    d->aliases[target] = as;
}

std::vector<std::string> FeedServer::Targets() const {
  std::lock_guard lock(d->mutex);
  return d->targets;
}

std::string FeedServer::LastUserAgent() const {
  std::lock_guard lock(d->mutex);
  return d->userAgent;
}

std::string FeedServer::LastAcceptEncoding() const {
  std::lock_guard lock(d->mutex);
  return d->acceptEncoding;
}

std::string FeedServer::LastReplyEncoding() const {
  std::lock_guard lock(d->mutex);
  return d->replyEncoding;
}

int FeedServer::RequestCount() const {
  std::lock_guard lock(d->mutex);
  return static_cast<int>(d->targets.size());
}

}  // namespace testsupport
