// The "RSS News" page on the offscreen platform, with a real hive and a real HTTP server on
// 127.0.0.1 as the directory's host: what the first and later showings request and show, the
// category and channel lists and their hidden twins, the choices made with the mouse, the texts
// shown as they stand or decoded, the proxy read at opening, the failures that leave «(no
// channels)», a request that never answers (the dialog goes on, a second choice is ignored, closing
// ends it), and the built-in directory when no host is set.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTabBar>
#include <algorithm>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "config/Configuration.h"
#include "config/NewsDirectory.h"
#include "settings/Settings.h"
#include "support/FeedServer.h"

namespace {

using config::TForm2;

// An RSS feed whose channel title holds an entity; the first showing shows it decoded as "Fish &
// Chips", while titles from the directory lists keep "&amp;" as written.
const std::string kFeed =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\"><channel><title>Fish &amp; "
    "Chips</title><link>https://chips.example/</link><item><title>One</title></item></channel></rss>\n";
// The root is written "<categories " with a blank, which the reader requires. The Sport item gives
// its id before its name, so the order of fields inside an item does not matter: World pairs with
// id 7 and Sport with id 9.
const std::string kCategories =
    "<categories >\n<item><category>World</category><id>7</id></item>\n"
    "<item><id>9</id><category>Sport</category></item>\n</categories>\n";
// World's channel list, read when category 7 is chosen. The second item gives its url before its
// title, and the first keeps its entity as it stands.
const std::string kWorld =
    "<rsslist version=\"1\">\n<item><title>Fish &amp; "
    "Chips</title><url>https://chips.example/rss</url></item>\n"
    "<item><url>https://second.example/feed</url><title>Second</title></item>\n</rsslist>\n";
// The target the page requests for category id 7. ChannelListPath builds paths of this form from
// the hidden id.
const std::string kWorldPath = "/rssdir/rsslist.php?category_id=7";

// Each test gets its own FeedServer. Tests store settings that point at it, then build a TForm2
// that reads those settings.
class NewsPage : public PageTest {
 protected:
  // These are the default documents. Tests that need other bodies Put the same path again before
  // building their form.
  void SetUp() override {
    PageTest::SetUp();
    server.Put("/feed.xml", kFeed);
    server.Put("/rssdir/category.php", kCategories, "text/xml");
    server.Put(kWorldPath, kWorld, "text/xml");
  }

  // Stored settings with the set channel on the test server and the directory there too (unless
  // `host` says otherwise; "" leaves DirectoryHost unset).
  void Store(const std::string& rssUrl, std::optional<std::string> host = std::nullopt,
             const settings::Values& base = settings::Values{}) {
    // Starting from `base` lets callers pass proxy fields; only RSS_Url is overwritten here.
    settings::Values v = base;
    v.RSS_Url = rssUrl;
    // A fatal assertion in this void helper returns from Store only, so the calling test goes on
    // after a failed save.
    ASSERT_TRUE(settings::Save(kKey, v));
    // With no `host`, the directory is the test server's root. An explicit "" writes no
    // DirectoryHost key, which leaves the page on its built-in directory. Any other text, such as
    // "directory.example", is written as it stands.
    const std::string directory = host ? *host : server.Url("");
    if (!directory.empty()) {
      ASSERT_TRUE(settings::WriteAKey(kKey, "DirectoryHost", directory));
    }
  }

  // Shows the dialog and turns to the "RSS News" page, as a click on its tab does.
  static void ShowNews(TForm2& form) { ShowPage(form, 2); }

  // Returns every item text in order, empty ones included, so tests can compare whole lists at
  // once.
  static std::vector<std::string> Entries(const QComboBox* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->itemText(i).toStdString());
    return out;
  }
  // The same for the hidden twin lists that hold category ids and channel URLs.
  static std::vector<std::string> Entries(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
  }

  static std::string Shown(const QLabel* label) { return label->text().toStdString(); }

  // Targets lists the request targets in arrival order; RequestCount counts them.
  testsupport::FeedServer server;
};

// Building the form alone sets the captions, the geometry and the hidden lists, and sends nothing.
TEST_F(NewsPage, TheControlsAndTheirCaptions) {
  Store(server.Url("/feed.xml"));
  TForm2 form;
  EXPECT_EQ(Shown(form.Label17), "Setup RSS news channel:");
  EXPECT_EQ(Shown(form.Label18), "Current Title of News:");
  // The two trailing blanks belong to the caption before loading; a failed title read shows "Not
  // Available" without them.
  EXPECT_EQ(Shown(form.StaticText3), "Not Available  ");
  EXPECT_EQ(Shown(form.Label19), "URL News:");
  EXPECT_EQ(form.UrlNews->text().toStdString(), "UrlNews");
  EXPECT_EQ(Shown(form.Label20), "Category:");
  EXPECT_EQ(Shown(form.Label21), "Title News:");
  EXPECT_EQ(Shown(form.StaticText4), TForm2::kNewsNote);
  EXPECT_NE(TForm2::kNewsNote.find("you can  type it in the \"URL News\" field. Or you can choose  any"),
            std::string::npos);
  EXPECT_EQ(form.UrlNews->geometry(), QRect(71, 123, 345, 21));
  EXPECT_EQ(form.ComboBox1Category->geometry(), QRect(71, 174, 345, 22));
  EXPECT_EQ(form.ComboBox2TitleNews->geometry(), QRect(71, 225, 345, 22));
  EXPECT_EQ(form.StaticText3->geometry(), QRect(71, 72, 345, 30));
  EXPECT_FALSE(form.ComboBox1Category->isEditable());
  // isVisibleTo the page checks that the id and URL lists stay hidden even once the page is shown.
  EXPECT_FALSE(form.ListBox1IdCategory->isVisibleTo(form.TabSheet3));
  EXPECT_FALSE(form.ListBox1NewsUrl->isVisibleTo(form.TabSheet3));
  EXPECT_EQ(server.RequestCount(), 0);  // nothing before the page is shown

  // The points the end-to-end test clicks (dialog_e2e_test.cpp): the tab, then the two lists.
  ShowForInput(form);
  // The form point is mapped into the tab bar's coordinates before tabAt is asked. Moving the tabs
  // or the lists changes these answers and the clicks made elsewhere.
  QTabBar* tabs = form.PageControl1->tabBar();
  EXPECT_EQ(tabs->tabAt(tabs->mapFrom(&form, QPoint(257, 168))), 2);
  form.PageControl1->setCurrentIndex(2);
  // childAt returns the deepest child at the point, so this checks that the combo box itself lies
  // under the click.
  EXPECT_EQ(form.childAt(193, 366), form.ComboBox1Category);
  EXPECT_EQ(form.childAt(193, 417), form.ComboBox2TitleNews);
}

TEST_F(NewsPage, TheFirstShowingLoadsTheTitleThenTheCategoriesAndLaterShowingsLoadNothing) {
  Store(server.Url("/feed.xml"));
  TForm2 form;
  // The flag is set from construction until the first showing has loaded the directory.
  ASSERT_TRUE(form.FDirectoryPending);
  ShowNews(form);
  // The title is read from the feed first, then the category list. No channel list is requested
  // until a category is chosen.
  EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/feed.xml", "/rssdir/category.php"}));
  EXPECT_FALSE(form.FDirectoryPending);
  EXPECT_EQ(form.UrlNews->text().toStdString(), server.Url("/feed.xml"));
  // The channel's own title, decoded.
  EXPECT_EQ(Shown(form.StaticText3), "Fish & Chips");
  // "User Defined" is put before the directory's categories with the hidden id "0". The ids follow
  // index by index: World is 7 and Sport is 9.
  EXPECT_EQ(Entries(form.ComboBox1Category), (std::vector<std::string>{"User Defined", "World", "Sport"}));
  EXPECT_EQ(Entries(form.ListBox1IdCategory), (std::vector<std::string>{"0", "7", "9"}));
  EXPECT_EQ(form.ComboBox1Category->currentText().toStdString(), "User Defined");

  // Turning away and back only puts FRssUrl into the URL field again.
  form.PageControl1->setCurrentIndex(0);
  form.FRssUrl = "https://elsewhere.example/rss";
  form.PageControl1->setCurrentIndex(2);
  EXPECT_EQ(server.RequestCount(), 2);
  EXPECT_EQ(form.UrlNews->text().toStdString(), "https://elsewhere.example/rss");
  EXPECT_EQ(Entries(form.ComboBox1Category).size(), 3u);
}

TEST_F(NewsPage, OnlyAListThatStartsWithItsRootTagFollowedByABlankIsRead) {
  const struct {
    const char* body;
    std::vector<std::string> categories;
  } cases[] = {
      {"<categories >\n<item><category>World</category><id>7</id></item></categories>",
       {"User Defined", "World"}},
      {"<categories version=\"2\"><item><category>World</category><id>7</id></item></categories>",
       {"User Defined", "World"}},
      // An XML declaration in front, a root written without a blank, another root, no markup.
      {"<?xml version=\"1.0\"?>\n<categories "
       ">\n<item><category>World</category><id>7</id></item></categories>",
       {"User Defined"}},
      {"<categories><item><category>World</category><id>7</id></item></categories>", {"User Defined"}},
      {"<rsslist ><item><category>World</category><id>7</id></item></rsslist>", {"User Defined"}},
      {"World 7", {"User Defined"}},
  };
  // Each case re-puts the body and builds a new form, because only a first showing reads the
  // category list.
  for (const auto& c : cases) {
    server.Put("/rssdir/category.php", c.body, "text/xml");
    Store(server.Url("/feed.xml"));
    TForm2 form;
    ShowNews(form);
    EXPECT_EQ(Entries(form.ComboBox1Category), c.categories) << c.body;
    // The id list always matches the category list in length, so an index in one names the same
    // entry in the other.
    EXPECT_EQ(form.ListBox1IdCategory->count(), form.ComboBox1Category->count()) << c.body;
    // The "User Defined" id stays at index 0 even when nothing could be read.
    EXPECT_EQ(form.ListBox1IdCategory->item(0)->text(), "0");
    form.close();
  }
}

TEST_F(NewsPage, ChoosingACategoryLoadsItsChannelsAndTakesTheFirst) {
  Store(server.Url("/feed.xml"));
  TForm2 form;
  ShowNews(form);
  // Choosing World sends the third request, to World's channel list.
  Pick(form.ComboBox1Category, "World");
  EXPECT_EQ(server.Targets().back(), kWorldPath);
  EXPECT_EQ(server.RequestCount(), 3);
  // The directory's texts as they stand.
  EXPECT_EQ(Entries(form.ComboBox2TitleNews), (std::vector<std::string>{"Fish &amp; Chips", "Second"}));
  EXPECT_EQ(Entries(form.ListBox1NewsUrl),
            (std::vector<std::string>{"https://chips.example/rss", "https://second.example/feed"}));
  // The first channel is taken at once: its title goes into StaticText3, and its URL goes into the
  // field and FRssUrl.
  EXPECT_EQ(form.ComboBox2TitleNews->currentIndex(), 0);
  EXPECT_EQ(Shown(form.StaticText3), "Fish &amp; Chips");
  EXPECT_EQ(form.UrlNews->text().toStdString(), "https://chips.example/rss");
  EXPECT_EQ(form.FRssUrl, "https://chips.example/rss");

  // A title choice takes the URL at the same index in the hidden URL list.
  Pick(form.ComboBox2TitleNews, "Second");
  EXPECT_EQ(Shown(form.StaticText3), "Second");
  EXPECT_EQ(form.UrlNews->text().toStdString(), "https://second.example/feed");
  EXPECT_EQ(form.FRssUrl, "https://second.example/feed");
  EXPECT_EQ(server.RequestCount(), 3);  // a title choice requests nothing

  // OK stores the chosen channel.
  form.BTOKClick(form.BTOK);
  std::string stored;
  ASSERT_TRUE(settings::ReadAKey(kKey, "RSS_Url", stored));
  EXPECT_EQ(stored, "https://second.example/feed");
}

TEST_F(NewsPage, UserDefinedAndACategoryWithIdZeroRequestNothingAndKeepTheTypedAddress) {
  // "Local" has id 0, so this test shows it is the id "0", not the name "User Defined", that skips
  // the request.
  server.Put("/rssdir/category.php",
             "<categories >\n<item><category>World</category><id>7</id></item>\n"
             "<item><category>Local</category><id>0</id></item>\n</categories>\n",
             "text/xml");
  Store(server.Url("/feed.xml"));
  TForm2 form;
  ShowNews(form);
  // World is chosen first so that the channel lists hold two entries, and the loop can see them
  // cleared.
  Pick(form.ComboBox1Category, "World");
  ASSERT_EQ(form.ComboBox2TitleNews->count(), 2);
  const int before = server.RequestCount();
  // In both rounds, typing updates FRssUrl on each keystroke. A category with id 0 then empties
  // both channel lists, sends nothing and keeps the typed address.
  for (const char* category : {"User Defined", "Local"}) {
    form.UrlNews->clear();
    QTest::keyClicks(form.UrlNews, "https://typed.example/rss");
    EXPECT_EQ(form.FRssUrl, "https://typed.example/rss");
    Pick(form.ComboBox1Category, category);
    EXPECT_EQ(server.RequestCount(), before) << category;
    EXPECT_EQ(form.ComboBox2TitleNews->count(), 0) << category;
    EXPECT_EQ(form.ListBox1NewsUrl->count(), 0) << category;
    EXPECT_EQ(form.UrlNews->text().toStdString(), "https://typed.example/rss") << category;
    EXPECT_EQ(form.FRssUrl, "https://typed.example/rss") << category;
  }
}

TEST_F(NewsPage, AChannelListThatGivesNoChannelLeavesOneEntryAndTheAddress) {
  const struct {
    const char* what;
    // When `as` is set, the list path misbehaves that way and `body` is unused. When it is empty,
    // Misbehave is called with "" and the body is served.
    std::string body;  // served as the list ("" with `as`: misbehaving)
    std::string as;
  } cases[] = {
      {"failing request", "", "/close-mid"},
      {"error page", "", "/status/500"},
      {"not a channel list",
       "<?xml version=\"1.0\"?><rsslist ><item><title>A</title><url>u</url></item></rsslist>", ""},
      {"empty list", "<rsslist >\n</rsslist>\n", ""},
  };
  for (const auto& c : cases) {
    server.Misbehave(kWorldPath, c.as);
    if (c.as.empty()) server.Put(kWorldPath, c.body, "text/xml");
    Store(server.Url("/feed.xml"));
    TForm2 form;
    ShowNews(form);
    // Failure messages are captured to keep them out of the test output; the text is not checked.
    testing::internal::CaptureStderr();
    Pick(form.ComboBox1Category, "World");
    testing::internal::GetCapturedStderr();
    // Each failure gives one "(no channels)" entry with the hidden URL "", so the two lists stay
    // the same length.
    EXPECT_EQ(Entries(form.ComboBox2TitleNews), std::vector<std::string>{"(no channels)"}) << c.what;
    EXPECT_EQ(Entries(form.ListBox1NewsUrl), std::vector<std::string>{""}) << c.what;
    // The address and the decoded title from the first showing are kept.
    EXPECT_EQ(form.UrlNews->text().toStdString(), server.Url("/feed.xml")) << c.what;
    EXPECT_EQ(form.FRssUrl, server.Url("/feed.xml")) << c.what;
    EXPECT_EQ(Shown(form.StaticText3), "Fish & Chips") << c.what;
    // Choosing the entry changes nothing either.
    Pick(form.ComboBox2TitleNews, "(no channels)");
    EXPECT_EQ(form.FRssUrl, server.Url("/feed.xml")) << c.what;
    EXPECT_EQ(Shown(form.StaticText3), "Fish & Chips") << c.what;
    form.close();
  }
}

TEST_F(NewsPage, ItemsWithoutTheirFieldsStillGiveOneEntryInEachList) {
  server.Put("/rssdir/category.php",
             "<categories >\n<item><category>World</category><id>7</id></item>\n<item><id>5</id></item>\n"
             "<item><category>No id</category></item>\n<item></item>\n</categories>\n",
             "text/xml");
  server.Put(kWorldPath,
             "<rsslist >\n<item><title>No address</title></item>\n<item><url>https://untitled.example/"
             "</url></item>\n<item><title><![CDATA[Kept]]></title><url>https://kept.example/</url></item>\n"
             "</rsslist>\n",
             "text/xml");
  Store(server.Url("/feed.xml"));
  TForm2 form;
  ShowNews(form);
  // Every <item> makes one entry in each list, with "" for a missing field. For example,
  // <item><id>5</id></item> gives the name "" with the id "5", and <item></item> gives "" with "".
  EXPECT_EQ(Entries(form.ComboBox1Category),
            (std::vector<std::string>{"User Defined", "World", "", "No id", ""}));
  EXPECT_EQ(Entries(form.ListBox1IdCategory), (std::vector<std::string>{"0", "7", "5", "", ""}));
  Pick(form.ComboBox1Category, "World");
  // The CDATA section is kept as written, markers and all.
  EXPECT_EQ(Entries(form.ComboBox2TitleNews),
            (std::vector<std::string>{"No address", "", "<![CDATA[Kept]]>"}));
  EXPECT_EQ(Entries(form.ListBox1NewsUrl),
            (std::vector<std::string>{"", "https://untitled.example/", "https://kept.example/"}));
  // The first has no address: the URL field keeps its own.
  EXPECT_EQ(form.FRssUrl, server.Url("/feed.xml"));
  Pick(form.ComboBox2TitleNews, "<![CDATA[Kept]]>");
  EXPECT_EQ(form.FRssUrl, "https://kept.example/");
}

TEST_F(NewsPage, TheSetChannelsTitleIsNotAvailableWhenItCannotBeRead) {
  const struct {
    std::string url;
  } cases[] = {{""},
               {"file:///etc/passwd"},
               {server.Url("/status/404")},
               {server.Url("/close-mid")},
               {server.Url("/empty")},
               {"http://127.0.0.1:1/feed.xml"}};
  for (const auto& c : cases) {
    Store(c.url);
    TForm2 form;
    testing::internal::CaptureStderr();
    ShowNews(form);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Shown(form.StaticText3), "Not Available") << c.url;
    // The directory is loaded all the same.
    EXPECT_EQ(form.ComboBox1Category->count(), 3) << c.url;
    form.close();
  }
}

TEST_F(NewsPage, AFailedCategoryRequestLeavesUserDefined) {
  // Only the directory host is unreachable; the feed still comes from the test server.
  Store(server.Url("/feed.xml"), "http://127.0.0.1:1");
  TForm2 form;
  testing::internal::CaptureStderr();
  ShowNews(form);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("news directory"), std::string::npos) << err;
  EXPECT_EQ(Shown(form.StaticText3), "Fish & Chips");
  EXPECT_EQ(Entries(form.ComboBox1Category), std::vector<std::string>{"User Defined"});
  EXPECT_EQ(Entries(form.ListBox1IdCategory), std::vector<std::string>{"0"});
}

TEST_F(NewsPage, TheProxyReadAtOpeningServesTheRequests) {
  // Stored with the proxy on; the "Proxy" page changed before the "RSS News" page is shown.
  settings::Values v;
  v.UseProxy = 1;
  v.Proxy = "127.0.0.1";
  v.Port = std::to_string(server.Port());
  Store("http://feeds.example/feed.xml", "directory.example", v);
  {
    TForm2 form;
    // The requests below still reach the test server as proxy, so the host and port typed after
    // opening are not the ones used.
    form.Edit1ProxyServer->setText("unused.invalid");
    form.Edit2Port->setText("1");
    ShowNews(form);
    // Unticked after the page loaded: its later requests keep the connection of the loading.
    form.CheckBox1Proxy->setChecked(false);
    Pick(form.ComboBox1Category, "World");
    // Absolute targets show that all three requests went through the proxy.
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{"http://feeds.example/feed.xml",
                                                          "http://directory.example/rssdir/category.php",
                                                          "http://directory.example" + kWorldPath}));
    // The first channel of World's list replaced the feed's title, shown with its entity as it
    // stands.
    EXPECT_EQ(Shown(form.StaticText3), "Fish &amp; Chips");
    form.close();
  }
  // The box as it stands when the page loads decides: unticked now, the requests go direct.
  Store(server.Url("/feed.xml"), server.Url(""), v);
  // `before` lets the check skip the targets of the first half.
  const int before = server.RequestCount();
  TForm2 form;
  form.CheckBox1Proxy->setChecked(false);
  ShowNews(form);
  const auto targets = server.Targets();
  EXPECT_EQ(std::vector<std::string>(targets.begin() + before, targets.end()),
            (std::vector<std::string>{"/feed.xml", "/rssdir/category.php"}));
}

// A stored proxy the show would refuse (a port outside 1 … 65535, no host): the page's requests
// fail as a lost connection would, stderr says why, the built-in directory still offers its
// categories, and OK stores the texts unchanged.
TEST_F(NewsPage, AProxyTheShowRefusesFailsTheRequestsAndIsKept) {
  struct Case {
    const char* proxy;
    std::string port;
    // `said` is the part of the stderr message each case must contain.
    std::string said;
  };
  // The ports are just above the range, zero, and not digits; the last case has a valid port but
  // no host.
  const Case cases[] = {
      {"127.0.0.1", "65536", "proxy port \"65536\" is not a whole number in 1 … 65535"},
      {"127.0.0.1", "0", "proxy port \"0\" is not a whole number in 1 … 65535"},
      {"127.0.0.1", "8o80", "proxy port \"8o80\" is not a whole number in 1 … 65535"},
      {"", std::to_string(server.Port()), "no proxy host set"},
  };
  for (const Case& c : cases) {
    settings::Values v;
    v.UseProxy = 1;
    v.Proxy = c.proxy;
    v.Port = c.port;
    // An empty host selects the built-in directory, so categories appear although no request
    // reaches the server.
    Store(server.Url("/feed.xml"), "", v);
    const int before = server.RequestCount();
    TForm2 form;
    testing::internal::CaptureStderr();
    ShowNews(form);
    const std::string err = testing::internal::GetCapturedStderr();
    // Not even a direct request is sent when the proxy is refused.
    EXPECT_EQ(server.RequestCount(), before) << c.port;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_EQ(Shown(form.StaticText3), "Not Available") << c.port;
    EXPECT_GT(form.ComboBox1Category->count(), 1) << c.port;
    // OK writes back the proxy texts exactly as they were read, refused or not.
    form.BTOKClick(form.BTOK);
    std::string stored;
    ASSERT_TRUE(settings::ReadAKey(kKey, "Port", stored));
    EXPECT_EQ(stored, v.Port);
    ASSERT_TRUE(settings::ReadAKey(kKey, "Proxy", stored));
    EXPECT_EQ(stored, v.Proxy);
  }
}

TEST_F(NewsPage, WhileAListNeverComesTheDialogGoesOnAndASecondChoiceIsIgnored) {
  server.Misbehave(kWorldPath, "/never");
  Store(server.Url("/feed.xml"));
  TForm2 form;
  ShowNews(form);
  const int before = server.RequestCount();
  // The timers fill this while Pick is still blocked in the wait; it is read after Pick returns.
  struct Seen {
    bool waiting = false;
    int paints = 0;
    int requests = 0;
    std::string category;
  } seen;
  // The filter counts Paint events on StaticText3 and returns false, so painting goes on. A count
  // above zero shows that events are handled during the wait.
  struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++count;
      return false;
    }
  } counter;
  form.StaticText3->installEventFilter(&counter);
  // At 300 ms the request is still open. Key_Down would move the category list to the next entry;
  // the checks show that it stays on World and starts no request.
  QTimer::singleShot(300, [&] {
    seen.waiting = form.RequestWaiting();
    form.StaticText3->update();
    // Typing goes on; a choice of another category starts nothing.
    QTest::keyClicks(form.UrlNews, "/typed");
    QTest::keyClick(form.ComboBox1Category, Qt::Key_Down);
  });
  // At 800 ms, still inside the wait, the counters and the chosen category are recorded.
  QTimer::singleShot(800, [&] {
    seen.paints = counter.count;
    seen.requests = server.RequestCount();
    seen.category = form.ComboBox1Category->currentText().toStdString();
  });
  testing::internal::CaptureStderr();
  // The stderr text must name the time-out that ended the request.
  Pick(form.ComboBox1Category, "World");  // returns when the request has timed out
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(seen.waiting);
  EXPECT_GT(seen.paints, 0);
  // Only the World request was sent; neither the typing nor the Down key started another.
  EXPECT_EQ(seen.requests, before + 1);
  EXPECT_EQ(seen.category, "World");
  EXPECT_EQ(server.RequestCount(), before + 1);
  EXPECT_NE(err.find("time-out"), std::string::npos) << err;
  EXPECT_FALSE(form.RequestWaiting());
  EXPECT_EQ(Entries(form.ComboBox2TitleNews), std::vector<std::string>{"(no channels)"});
  // What was typed meanwhile is the address.
  EXPECT_EQ(form.FRssUrl, server.Url("/feed.xml") + "/typed");
  EXPECT_EQ(form.ComboBox1Category->currentText().toStdString(), "World");
}

TEST_F(NewsPage, ClosingTheDialogEndsAWaitingRequestAtOnce) {
  server.Misbehave(kWorldPath, "/never");
  Store(server.Url("/feed.xml"));
  TForm2 form;
  ShowNews(form);
  const int before = server.RequestCount();
  // Closing at 300 ms ends the wait at once rather than at the time-out.
  QTimer::singleShot(300, [&] { form.close(); });
  Pick(form.ComboBox1Category, "World");
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.RequestWaiting());
  // Ended as aborted, not by the time-out: the list still says it waits, and nothing else was sent.
  EXPECT_EQ(Entries(form.ComboBox2TitleNews), std::vector<std::string>{"Please wait..."});
  EXPECT_EQ(server.RequestCount(), before + 1);
  EXPECT_EQ(form.FRssUrl, server.Url("/feed.xml"));
}

TEST_F(NewsPage, ClosingWhileTheTitleWaitsLoadsNoDirectory) {
  // Here the title request itself never answers, so the directory's turn never comes.
  Store(server.Url("/never"));
  TForm2 form;
  ShowForInput(form);
  QTimer::singleShot(300, [&] { form.close(); });
  form.PageControl1->setCurrentIndex(2);
  EXPECT_EQ(server.Targets(), std::vector<std::string>{"/never"});
  // The category list shows its waiting text, and the category request was never sent.
  EXPECT_EQ(Entries(form.ComboBox1Category), std::vector<std::string>{"Please wait..."});
}

TEST_F(NewsPage, TurningPagesWhileTheLoadingWaitsLoadsOnce) {
  Store(server.Url("/never"));
  TForm2 form;
  ShowForInput(form);
  // This showing happens inside the title wait and must not start a second load.
  QTimer::singleShot(300, [&] {
    form.PageControl1->setCurrentIndex(0);
    form.PageControl1->setCurrentIndex(2);
  });
  testing::internal::CaptureStderr();
  // The directory loads once, after the title times out.
  form.PageControl1->setCurrentIndex(2);  // returns when the title request has timed out
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/never", "/rssdir/category.php"}));
  EXPECT_EQ(Shown(form.StaticText3), "Not Available");
  EXPECT_EQ(Entries(form.ComboBox1Category), (std::vector<std::string>{"User Defined", "World", "Sport"}));
  EXPECT_FALSE(form.FDirectoryPending);
}

TEST_F(NewsPage, WithoutAHostTheBuiltInDirectoryServesTheLists) {
  Store(server.Url("/feed.xml"), "");
  TForm2 form;
  ShowNews(form);
  // The built-in directory answers locally, so only the title reaches the server.
  EXPECT_EQ(server.Targets(), std::vector<std::string>{"/feed.xml"});  // the title only
  const std::vector<std::string> categories = Entries(form.ComboBox1Category);
  ASSERT_GE(categories.size(), 11u);
  EXPECT_EQ(categories[0], "User Defined");
  for (const char* expected : {"World", "Business", "Technology", "Science", "Space", "Sport"})
    EXPECT_NE(std::find(categories.begin(), categories.end(), expected), categories.end()) << expected;
  EXPECT_EQ(form.ListBox1IdCategory->count(), form.ComboBox1Category->count());

  // A built-in list behaves like a served one: its first channel is taken at once.
  Pick(form.ComboBox1Category, "Space");
  EXPECT_GE(form.ComboBox2TitleNews->count(), 3);
  EXPECT_EQ(form.ListBox1NewsUrl->count(), form.ComboBox2TitleNews->count());
  EXPECT_EQ(Entries(form.ListBox1NewsUrl)[0], "https://www.nasa.gov/rss/dyn/breaking_news.rss");
  EXPECT_EQ(form.FRssUrl, "https://www.nasa.gov/rss/dyn/breaking_news.rss");
  EXPECT_EQ(Shown(form.StaticText3), form.ComboBox2TitleNews->itemText(0).toStdString());
  Pick(form.ComboBox1Category, "World");
  EXPECT_EQ(Entries(form.ListBox1NewsUrl)[0], "https://feeds.bbci.co.uk/news/world/rss.xml");
  // After two category choices there is still just the one title request.
  EXPECT_EQ(server.RequestCount(), 1);
}

// The built-in directory's data file, read as a host's documents would be.
TEST(BuiltInDirectory, EveryCategoryHasSeveralLongLivedChannels) {
  // BuiltInDirectoryDocument maps a path to a document text, which the same readers parse as they
  // would a served one.
  const auto categories = config::ReadCategoryList(config::BuiltInDirectoryDocument("/rssdir/category.php"));
  ASSERT_TRUE(categories);
  EXPECT_GE(categories->size(), 11u);
  EXPECT_LE(categories->size(), 15u);
  std::vector<std::string> urls;
  for (const config::TDirectoryEntry& c : *categories) {
    EXPECT_FALSE(c.text.empty());
    // An id of "0" would act like "User Defined" and request nothing.
    EXPECT_NE(c.value, "0");
    const auto channels =
        config::ReadChannelList(config::BuiltInDirectoryDocument(config::ChannelListPath(c.value)));
    ASSERT_TRUE(channels) << c.text;
    EXPECT_GE(channels->size(), 3u) << c.text;
    for (const config::TDirectoryEntry& ch : *channels) {
      EXPECT_FALSE(ch.text.empty()) << c.text;
      // rfind with position 0 tests for the prefix only.
      EXPECT_EQ(ch.value.rfind("https://", 0), 0u) << ch.value;
      // Shown as they stand: no markup or entity in them.
      EXPECT_EQ(ch.text.find_first_of("&<>"), std::string::npos) << ch.text;
      urls.push_back(ch.value);
    }
  }
  for (const char* known :
       {"https://feeds.bbci.co.uk/news/world/rss.xml", "https://www.theguardian.com/world/rss",
        "https://feeds.arstechnica.com/arstechnica/index", "https://www.sciencedaily.com/rss/all.xml",
        "https://www.nasa.gov/rss/dyn/breaking_news.rss"})
    EXPECT_NE(std::find(urls.begin(), urls.end(), known), urls.end()) << known;
  // Any other address is answered with nothing.
  for (const char* other : {"/rssdir/rsslist.php?category_id=0", "/rssdir/rsslist.php?category_id=",
                            "/rssdir/rsslist.php?category_id=1\"", "/rssdir/other.php", ""})
    EXPECT_EQ(config::BuiltInDirectoryDocument(other), "") << other;
}

TEST(DirectoryDocuments, RulesOfTheTwoLists) {
  using config::IsDirectoryDocument;
  EXPECT_TRUE(IsDirectoryDocument("<categories >", "categories"));
  // Leading whitespace is skipped, and attributes may follow the blank.
  EXPECT_TRUE(IsDirectoryDocument("  \n<rsslist a=\"1\">", "rsslist"));
  // A root tag with no blank is refused, as are a leading declaration, other letter case and empty
  // input.
  EXPECT_FALSE(IsDirectoryDocument("<rsslist>\n<item>", "rsslist"));
  EXPECT_FALSE(IsDirectoryDocument("<?xml version=\"1.0\"?><rsslist >", "rsslist"));
  EXPECT_FALSE(IsDirectoryDocument("<RSSLIST >", "rsslist"));
  EXPECT_FALSE(IsDirectoryDocument("", "rsslist"));
  // Texts stand as written: entities, CDATA and blanks kept.
  const auto list = config::ReadChannelList(
      "<rsslist >\n<item><title> A &amp; B </title><url><![CDATA[u]]></url></item>\n<item ><title>skipped"
      "</title></item>\n");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].text, " A &amp; B ");
  EXPECT_EQ((*list)[0].value, "<![CDATA[u]]>");
  EXPECT_EQ(config::DirectoryUrl("directory.example/", "/rssdir/category.php"),
            "http://directory.example/rssdir/category.php");
  EXPECT_EQ(config::DirectoryUrl("https://127.0.0.1:8080", "/x"), "https://127.0.0.1:8080/x");
  // The id is put in unescaped, blanks and '&' included.
  EXPECT_EQ(config::ChannelListPath("7 a&b"), "/rssdir/rsslist.php?category_id=7 a&b");
  // A list past the cap is cut there, each entry still whole.
  std::string big = "<rsslist >";
  // The document has ten items more than the cap.
  for (std::size_t i = 0; i < config::kMaxDirectoryEntries + 10; ++i)
    big += "<item><title>t</title><url>u</url></item>";
  EXPECT_EQ(config::ReadChannelList(big)->size(), config::kMaxDirectoryEntries);
}

}  // namespace

namespace {

// Addresses past the edit box's usual limit of 32767 characters: a stored one shown on the page and
// one picked from the directory are kept whole by OK; one too long to store is refused with a
// message, and nothing is written.
TEST_F(NewsPage, LongAddressesAreStoredWholeAndTooLongOnesRefused) {
  // Both addresses run past QLineEdit's default maxLength of 32767.
  const std::string stored = "http://127.0.0.1:9/" + std::string(40000, 's');
  const std::string picked = "https://long.example/" + std::string(40000, 'p');
  // Id 9 is Sport in kCategories, so choosing Sport loads this one long channel.
  server.Put("/rssdir/rsslist.php?category_id=9",
             "<rsslist >\n<item><title>Long</title><url>" + picked + "</url></item>\n</rsslist>\n",
             "text/xml");
  Store(stored);
  auto storedUrl = [] {
    std::string url;
    EXPECT_TRUE(settings::ReadAKey(kKey, "RSS_Url", url));
    return url;
  };
  {
    TForm2 form;
    ShowNews(form);
    // The field holds every character, so the page has lifted the edit's default limit.
    EXPECT_EQ(form.UrlNews->text().size(), static_cast<qsizetype>(stored.size()));
    EXPECT_EQ(form.FRssUrl, stored);
    form.BTOKClick(form.BTOK);
    EXPECT_TRUE(form.Confirmed());
  }
  EXPECT_EQ(storedUrl(), stored);
  {
    TForm2 form;
    ShowNews(form);
    Pick(form.ComboBox1Category, "Sport");
    EXPECT_EQ(form.FRssUrl, picked);
    form.BTOKClick(form.BTOK);
    EXPECT_TRUE(form.Confirmed());
  }
  EXPECT_EQ(storedUrl(), picked);
  {
    TForm2 form;
    ShowNews(form);
    // The prefix plus kMaxTextBytes of 'x' is longer than can be stored.
    const std::string tooLong = "https://long.example/" + std::string(TForm2::kMaxTextBytes, 'x');
    form.UrlNews->setText(QString::fromStdString(tooLong));
    EXPECT_EQ(form.FRssUrl, tooLong);
    // A snapshot of the key file, used to prove that a refused OK writes nothing.
    const auto before = ReadFile(ShowKeyFile());
    testing::internal::CaptureStderr();
    const SeenBox box = WatchMessageBoxes([&] { form.BTOKClick(form.BTOK); });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(box.count, 1);
    // The message starts with the key name and the full byte count: the prefix's 21 bytes plus
    // kMaxTextBytes.
    EXPECT_EQ(box.text.toStdString().rfind("Failed to set data for 'RSS_Url'\n\nThe news address is " +
                                               std::to_string(tooLong.size()) + " bytes long",
                                           0),
              0u)
        << box.text.toStdString().substr(0, 200);
    // A refused OK leaves the dialog open and unconfirmed.
    EXPECT_FALSE(form.Confirmed());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ReadFile(ShowKeyFile()), before);
  }
}

}  // namespace
