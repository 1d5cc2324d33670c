// The fetch helper's request and reply: what one side writes the other reads back whole, and a
// reply that is not one (a helper cut short, or anything else on its output) is refused.
#include "platform/fetch/Wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fetch::ParseReply;
using fetch::Reply;

TEST(FetchWire, ARequestAndARepliesComeBackWhole) {
  fetch::Request request{"https://example.org/rss?a=1 b", 1500, "proxy.local", 3128, 4242};
  const auto back = fetch::ParseRequest(fetch::RequestArguments(request));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->url, request.url);
  EXPECT_EQ(back->timeOutMs, 1500);
  EXPECT_EQ(back->proxy, "proxy.local");
  EXPECT_EQ(back->proxyPort, 3128);
  EXPECT_EQ(back->asker, 4242);
  EXPECT_FALSE(fetch::ParseRequest({"http://x/", "soon", "", "0", "1"}));
  EXPECT_FALSE(fetch::ParseRequest({"http://x/"}));

  Reply reply;
  reply.status = 404;
  reply.charset = "utf-8";
  reply.effectiveUrl = "http://x/moved\nstatus 200";  // a line break cannot make a field
  reply.body = std::string("line\n\nstatus 1\n\0binary", 21);
  const auto read = ParseReply(fetch::ReplyHeader(reply) + reply.body);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 404);
  EXPECT_EQ(read->charset, "utf-8");
  EXPECT_EQ(read->effectiveUrl, "http://x/moved status 200");
  EXPECT_EQ(read->body, reply.body);
  EXPECT_TRUE(read->error.empty());

  Reply failed;
  failed.error = "time-out";
  const auto error = ParseReply(fetch::ReplyHeader(failed));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error, "time-out");
}

TEST(FetchWire, WhatIsNotAReplyIsRefused) {
  const std::vector<std::string> bad{
      "",                                                   // nothing written
      "status 200\ncharset \nurl http://x/\n",              // cut short before the blank line
      "status 200\ncharset \n\nbody",                       // a field missing
      "status two\ncharset \nurl u\n\n",                    // a status that is no number
      "status 200\nstatus 200\ncharset \nurl u\n\n",        // a field twice
      "status 200\nsize 3\ncharset \nurl u\nlength 0\n\n",  // a field unknown
      "status200\n\n",                                      // no value
      "error \n\n",                                         // a failure without its reason
      "error time-out\n\nbody",                             // a failure with a body
      "error time-out\nstatus 200\n\n",                     // both
  };
  for (const std::string& bytes : bad) EXPECT_FALSE(ParseReply(bytes)) << bytes;
}

}  // namespace
