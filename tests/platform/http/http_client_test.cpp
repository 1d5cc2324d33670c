// The HTTP client against a real server on 127.0.0.1 that answers well and misbehaves on purpose:
// every failure is an ESockError with its reason, within its bound, and nothing local is fetched.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/http/HttpClient.h"
#include "support/FeedServer.h"

namespace {

using http::ESockError;
using http::TNMHTTP;

// The reason of the failure of a GET, or "" when it succeeded.
std::string Failure(TNMHTTP& client, const std::string& url) {
  try {
    client.Get(url);
    return "";
  } catch (const ESockError& e) {
    return e.what();
  }
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed memory in its quarantine to catch late uses; the memory measure is
// about what the client keeps, so that is given back first.
extern "C" void __sanitizer_purge_allocator();
#endif

long ResidentKiB() {
  // Only what is still held counts: freed blocks the allocator keeps for later are given back first.
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_purge_allocator();
#else
  ::malloc_trim(0);
#endif
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

class NMHTTP : public ::testing::Test {
 protected:
  NMHTTP() {
    client.TimeOut = 1000;
    // No message loop in these tests; the wait hook only counts its calls.
    client.WaitHook = [this] {
      ++waits;
      return true;
    };
  }
  testsupport::FeedServer server;
  TNMHTTP client{nullptr};
  int waits = 0;
};

TEST_F(NMHTTP, FetchesABodyWithItsCharsetAndNamesItself) {
  server.Put("/feed.xml", "<?xml version=\"1.0\"?><rss/>", "text/xml; charset=\"Windows-1251\"");
  client.Get(server.Url("/feed.xml"));
  EXPECT_EQ(client.Body(), "<?xml version=\"1.0\"?><rss/>");
  EXPECT_EQ(client.StatusCode(), 200);
  EXPECT_EQ(client.Charset(), "windows-1251");
  EXPECT_EQ(server.LastUserAgent().rfind("Sorvanta/", 0), 0u) << server.LastUserAgent();
  EXPECT_NE(server.LastAcceptEncoding().find("gzip"), std::string::npos);
}

TEST_F(NMHTTP, AcceptsAGzippedReply) {
  std::string big;
  for (int i = 0; i < 2000; ++i) big += "<item><title>Headline " + std::to_string(i) + "</title></item>";
  server.Put("/big.xml", big, "text/xml");
  client.Get(server.Url("/big.xml"));
  // The server notes its reply's encoding just after sending it.
  for (int i = 0; i < 200 && server.LastReplyEncoding().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(server.LastReplyEncoding(), "gzip");
  EXPECT_TRUE(client.Body() == big);
}

TEST_F(NMHTTP, ErrorStatusesKeepTheirBody) {
  client.Get(server.Url("/status/404"));
  EXPECT_EQ(client.StatusCode(), 404);
  EXPECT_NE(client.Body().find("<html>"), std::string::npos);
  client.Get(server.Url("/status/500"));
  EXPECT_EQ(client.StatusCode(), 500);
}

TEST_F(NMHTTP, FollowsUpToFiveRedirects) {
  server.Put("/feed.xml", "<rss/>");
  client.Get(server.Url("/to-doc/5"));
  EXPECT_EQ(client.Body(), "<rss/>");
  EXPECT_EQ(client.EffectiveUrl(), server.Url("/feed.xml"));
  EXPECT_EQ(Failure(client, server.Url("/to-doc/6")), "too many redirects");
}

TEST_F(NMHTTP, FailuresCarryTheirReason) {
  struct Case {
    std::string url;
    std::string reason;
  };
  const Case cases[] = {
      {server.Url("/loop"), "too many redirects"},
      {server.Url("/to-file"), "refused scheme (only http and https are fetched)"},
      {"file:///etc/passwd", "refused scheme (only http and https are fetched)"},
      {"ftp://127.0.0.1/x", "refused scheme (only http and https are fetched)"},
      {"gopher://127.0.0.1/x", "refused scheme (only http and https are fetched)"},
      {"", "refused scheme (only http and https are fetched)"},
      {server.Url("/close-mid"), "connection closed in the middle of the reply"},
      {"http://127.0.0.1:1/", "connection refused"},
      {"http://no-such-host.invalid/", "host not found"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Failure(client, c.url), c.reason) << c.url;
    EXPECT_TRUE(client.Body().empty()) << c.url;
  }
}

TEST_F(NMHTTP, AnEmptyBodyIsAReply) {
  EXPECT_EQ(Failure(client, server.Url("/empty")), "");
  EXPECT_EQ(client.Body(), "");
}

TEST_F(NMHTTP, AServerThatNeverAnswersTimesOutWhileTheLoopRuns) {
  EXPECT_EQ(Failure(client, server.Url("/never")), "time-out");
  EXPECT_GT(waits, 10);  // the wait hook ran all along
}

TEST_F(NMHTTP, ATricklingServerEndsAtTheWholeRequestLimit) {
  // One byte a second is progress, so only the whole-request limit ends it; a shorter no-progress
  // time-out would be reached first if the trickle stopped.
  client.TimeOut = 5000;
  EXPECT_EQ(Failure(client, server.Url("/trickle")), "time-out (whole request)");
}

TEST_F(NMHTTP, AnEndlessBodyStopsAtItsCapWithoutGrowingMemory) {
  EXPECT_EQ(Failure(client, server.Url("/endless")), "reply larger than 8 MiB");
  const long before = ResidentKiB();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Failure(client, server.Url("/endless")), "reply larger than 8 MiB");
  EXPECT_LT(ResidentKiB() - before, 16 * 1024);
  EXPECT_TRUE(client.Body().empty());
}

TEST_F(NMHTTP, TheWaitHookEndsARequest) {
  int calls = 0;
  client.WaitHook = [&] { return ++calls < 5; };
  EXPECT_EQ(Failure(client, server.Url("/never")), "aborted");
  client.WaitHook = [&] {
    client.Abort();
    return true;
  };
  EXPECT_EQ(Failure(client, server.Url("/never")), "aborted");
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "an aborted request leaves no helper behind";
}

TEST_F(NMHTTP, GoesThroughTheProxy) {
  testsupport::FeedServer proxy;
  server.Put("/feed.xml", "<rss>direct</rss>");
  proxy.Put("/feed.xml", "<rss>via proxy</rss>");
  client.Proxy = "127.0.0.1";
  client.ProxyPort = proxy.Port();
  client.Get(server.Url("/feed.xml"));
  EXPECT_EQ(client.Body(), "<rss>via proxy</rss>");
  ASSERT_EQ(proxy.Targets().size(), 1u);
  EXPECT_EQ(proxy.Targets()[0], server.Url("/feed.xml"));
  EXPECT_EQ(server.RequestCount(), 0);
  client.ProxyPort = 70000;
  EXPECT_EQ(Failure(client, server.Url("/feed.xml")), "proxy port not in 1 … 65535");
}

// HTTPS checks the server's certificate against the system's store: a self-made one is refused.
TEST(NMHTTPS, AnUntrustedCertificateIsRefused) {
  char dir[] = "/tmp/sorvanta-tls-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string cert = std::string(dir) + "/cert.pem", key = std::string(dir) + "/key.pem";
  const std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  {
    testsupport::FeedServer server(cert, key);
    server.Put("/feed.xml", "<rss/>");
    TNMHTTP client(nullptr);
    client.TimeOut = 2000;
    client.WaitHook = [] { return true; };
    EXPECT_EQ(Failure(client, server.Url("/feed.xml")), "certificate not trusted");
    EXPECT_EQ(server.RequestCount(), 0);
  }
  std::filesystem::remove_all(dir);
}

// The requests run in the fetch helper: one that cannot be started, or that ends without a reply,
// is a failure that says so.
TEST(FetchHelper, AMissingOrSilentHelperIsAFailureWithItsReason) {
  const std::string built = std::getenv("SORVANTA_FETCH_PROGRAM");
  TNMHTTP client(nullptr);
  client.WaitHook = [] { return true; };
  ::setenv("SORVANTA_FETCH_PROGRAM", "/nonexistent/sorvanta-fetch", 1);
  EXPECT_EQ(Failure(client, "http://127.0.0.1:1/"),
            "the fetch helper /nonexistent/sorvanta-fetch could not be started: No such file or directory");
  ::setenv("SORVANTA_FETCH_PROGRAM", "/bin/true", 1);
  EXPECT_EQ(Failure(client, "http://127.0.0.1:1/"), "the fetch helper ended without a reply");
  ::setenv("SORVANTA_FETCH_PROGRAM", built.c_str(), 1);
  EXPECT_EQ(Failure(client, "http://127.0.0.1:1/"), "connection refused");
}

TEST(FetchableAddress, OnlyWebSchemes) {
  EXPECT_TRUE(http::IsFetchableAddress("http://x/"));
  EXPECT_TRUE(http::IsFetchableAddress("HTTPS://x/"));
  EXPECT_FALSE(http::IsFetchableAddress("file:///etc/passwd"));
  EXPECT_FALSE(http::IsFetchableAddress(" http://x/"));
  EXPECT_FALSE(http::IsFetchableAddress("httpx://x/"));
}

}  // namespace
