// The "RSS News" page: the news channel, typed into the URL field or picked from the news
// directory by category and title. It works on FRssUrl (OK stores it), reads FProxy, FPort and the
// "Use HTTP Proxy" box for its requests, and clears FDirectoryPending after its one loading.
//
// Requests run on the dialog's thread with the dialog's own HTTP client. While one waits, the
// client's wait hook runs the toolkit's events, so the dialog repaints and takes input; a category
// choice (the one input that starts a request) is ignored until the request has ended, and the
// category list shows the category whose titles are coming. Closing the dialog ends a waiting
// request at once and starts no other.
//
// The directory's documents come from DirectoryHost when it is set, else from the built-in
// directory (config/NewsDirectory.h); both go through the same reading. The hidden lists
// ListBox1IdCategory and ListBox1NewsUrl always have as many entries as the category and title
// lists. An entry with an empty address (the kNoChannels entry, or a channel the directory gave
// none) never replaces what the URL field holds.
#include <QCoreApplication>
#include <QEventLoop>
#include <cstdio>
#include <string_view>

#include "config/Configuration.h"
#include "config/DialogLook.h"
#include "config/NewsDirectory.h"
#include "config/PageParts.h"
#include "feeds/FeedWorker.h"
#include "feeds/Readers.h"
#include "platform/http/HttpClient.h"
#include "settings/Settings.h"

namespace config {

namespace {

constexpr int kListWidth = 345;
constexpr int kListHeight = 22;
constexpr int kItemHeight = 16;  // pixels per entry of an open list

const QColor kTitleColour{0x6B, 0x70, 0x85};

constexpr const char* kPleaseWait = QT_TRANSLATE_NOOP("TForm2", "Please wait...");
constexpr const char* kNotAvailable = QT_TRANSLATE_NOOP("TForm2", "Not Available");
// The directory's own entry (config/NewsDirectory.h), named here for the translation tools.
[[maybe_unused]] constexpr const char* kUserDefinedShown = QT_TRANSLATE_NOOP("TForm2", "User Defined");

// A fixed text of the page in the session's language (English when there is no translation).
std::string Tr(std::string_view english) {
  return FromQt(QCoreApplication::translate("TForm2", std::string(english).c_str()));
}

// A request of the page failed: said on stderr, as every error of the program is.
void SayFailed(const std::string& what, const std::string& url, const std::string& why) {
  std::fprintf(stderr, "sorvanta: %s could not be read from %s: %s\n", what.c_str(), url.c_str(),
               why.c_str());
}

// A shown list and its hidden partner, filled pairwise (entry i of one belongs to entry i of the
// other), with the first entry selected.
void FillPair(QComboBox* shown, QListWidget* hidden,
              const std::vector<std::pair<std::string, std::string>>& entries) {
  QStringList texts, values;
  for (const auto& [text, value] : entries) {
    texts.append(ToQt(text));
    values.append(ToQt(value));
  }
  shown->clear();
  hidden->clear();
  shown->addItems(texts);
  hidden->addItems(values);
  shown->setCurrentIndex(entries.empty() ? -1 : 0);
}

}  // namespace

const std::string TForm2::kNewsNote = QT_TRANSLATE_NOOP(
    "TForm2",
    "NOTE: If you already have the URL of a RSS feed, you can  type it in the \"URL News\" field. Or you "
    "can choose  any Title News from Category. Direct Internet access is required.");

const std::string TForm2::kNoChannels = QT_TRANSLATE_NOOP("TForm2", "(no channels)");

void TForm2::CreateNewsPage() {
  QWidget* page = TabSheet3;
  // The hidden lists come first in the page and take no focus.
  ListBox1IdCategory = new QListWidget(page);
  ListBox1IdCategory->setGeometry(84, 22, 45, 29);
  ListBox1IdCategory->setFocusPolicy(Qt::NoFocus);
  ListBox1IdCategory->hide();
  ListBox1NewsUrl = new QListWidget(page);
  ListBox1NewsUrl->setGeometry(371, 25, 43, 31);
  ListBox1NewsUrl->setFocusPolicy(Qt::NoFocus);
  ListBox1NewsUrl->hide();

  Label17 = MakePageLabel(page, QT_TRANSLATE_NOOP("TForm2", "Setup RSS news channel:"), 158, 30,
                          Verdana(13, true), kTextColour);
  Label18 = MakePageLabel(page, QT_TRANSLATE_NOOP("TForm2", "Current Title of News:"), 71, 57, Verdana(13),
                          Qt::black);

  StaticText3 = new QLabel(QCoreApplication::translate("TForm2", "Not Available  "), page);
  QFont titleFont = MSSansSerif(11);
  titleFont.setBold(true);
  StaticText3->setFont(titleFont);
  SetTextColour(StaticText3, kTitleColour);
  // A channel's title is text, never markup to render.
  StaticText3->setTextFormat(Qt::PlainText);
  StaticText3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StaticText3->setGeometry(71, 72, 345, 30);

  Label19 = MakePageLabel(page, QT_TRANSLATE_NOOP("TForm2", "URL News:"), 71, 104, Verdana(13), Qt::black);
  UrlNews = MakeSettingEdit(page);
  UrlNews->setText(QStringLiteral("UrlNews"));
  UrlNews->setFont(MSSansSerif(11));
  SetTextColour(UrlNews, Qt::black);
  UrlNews->setGeometry(71, 123, 345, 21);

  Label20 = MakePageLabel(page, QT_TRANSLATE_NOOP("TForm2", "Category:"), 71, 156, Verdana(13), Qt::black);
  ComboBox1Category = MakePageList(page, 71, 174, kListWidth, kListHeight, kItemHeight);
  Label21 = MakePageLabel(page, QT_TRANSLATE_NOOP("TForm2", "Title News:"), 71, 208, Verdana(13), Qt::black);
  ComboBox2TitleNews = MakePageList(page, 71, 225, kListWidth, kListHeight, kItemHeight);

  StaticText4 = new QLabel(QCoreApplication::translate("TForm2", kNewsNote.c_str()), page);
  StaticText4->setFont(MSSansSerif(11));
  SetTextColour(StaticText4, kTextColour);
  StaticText4->setWordWrap(true);
  StaticText4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StaticText4->setGeometry(70, 260, 347, 51);

  setTabOrder(UrlNews, ComboBox1Category);
  setTabOrder(ComboBox1Category, ComboBox2TitleNews);

  NMHTTP1 = std::make_unique<http::TNMHTTP>(nullptr);
  // While a request waits the dialog goes on: it paints, takes input and can be closed.
  NMHTTP1->WaitHook = [this] {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !FClosing;
  };

  // Every change of the URL field's text, typed or set by the handlers.
  connect(UrlNews, &QLineEdit::textChanged, this, [this] { UrlNewsChange(UrlNews); });
  // `activated` comes only from the user's pick, never from setCurrentIndex.
  connect(ComboBox1Category, &QComboBox::activated, this,
          [this] { ComboBox1CategoryChange(ComboBox1Category); });
  connect(ComboBox2TitleNews, &QComboBox::activated, this,
          [this] { ComboBox2TitleNewsChange(ComboBox2TitleNews); });
  new ShowWatcher(page, [this] { TabSheet3Show(TabSheet3); });
}

void TForm2::ReadDirectoryHost() {
  try {
    FAccess.ReadAKey(KeyPath(), "DirectoryHost", FDirectoryHost);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sorvanta: %s; the built-in news directory is used\n", e.what());
    FDirectoryHost.clear();
  }
}

void TForm2::SetCategories(const std::vector<std::pair<std::string, std::string>>& entries) {
  FillPair(ComboBox1Category, ListBox1IdCategory, entries);
  FCategoryIndex = ComboBox1Category->currentIndex();
}

void TForm2::SetTitles(const std::vector<std::pair<std::string, std::string>>& entries) {
  FillPair(ComboBox2TitleNews, ListBox1NewsUrl, entries);
}

void TForm2::SetUpConnection() {
  // The show's set-up with the page's connection. A proxy the show would refuse (a port outside
  // 1 … 65535, no host) fails each request of the page as a lost connection would, and the reason
  // goes to stderr; the stored texts stay as they are.
  feeds::SetUpConnection(*NMHTTP1, FConnection);
}

std::string TForm2::FetchDirectory(const std::string& pathAndQuery) {
  if (FDirectoryHost.empty()) return BuiltInDirectoryDocument(pathAndQuery);
  const std::string url = DirectoryUrl(FDirectoryHost, pathAndQuery);
  FRequestWaiting = true;
  try {
    SetUpConnection();
    NMHTTP1->Get(url);
  } catch (...) {
    FRequestWaiting = false;
    throw;
  }
  FRequestWaiting = false;
  return NMHTTP1->Body();
}

void TForm2::FetchChannel(const std::string& url) {
  FRequestWaiting = true;
  try {
    SetUpConnection();
    NMHTTP1->Get(url);
  } catch (...) {
    FRequestWaiting = false;
    throw;
  }
  FRequestWaiting = false;
}

void TForm2::TabSheet3Show(QObject* /*Sender*/) {
  UrlNews->setText(ToQt(FRssUrl));
  // A showing while the loading still runs (the user turned pages meanwhile) loads nothing again.
  if (FDirectoryPending && !FDirectoryBusy) {
    LoadNewsDirectory();
    FDirectoryPending = false;
  }
}

void TForm2::LoadNewsDirectory() {
  FDirectoryBusy = true;
  struct Done {
    bool& busy;
    ~Done() { busy = false; }
  } done{FDirectoryBusy};

  StaticText3->setText(QCoreApplication::translate("TForm2", kPleaseWait));
  SetCategories({{Tr(kPleaseWait), std::string(kUserDefinedId)}});

  // The proxy as read when the dialog opened, if the box is ticked now.
  FConnection.UseProxy = CheckBox1Proxy->isChecked() ? 1 : 0;
  FConnection.Proxy = FProxy;
  FConnection.Port = FPort;

  // The set channel's own title, decoded as the ticker shows it.
  std::string title = Tr(kNotAvailable);
  try {
    FetchChannel(FRssUrl);
    const feeds::NewsReading reading = feeds::ReadNews(NMHTTP1->Body(), NMHTTP1->Charset());
    if (reading.error.empty() && reading.values.NameNews && !reading.values.NameNews->empty())
      title = *reading.values.NameNews;
  } catch (const http::ESockError& e) {
    if (!FClosing) SayFailed("the news channel's title", FRssUrl, e.what());
    NMHTTP1->Disconnect();
    NMHTTP1->Abort();
  }
  if (FClosing) return;
  StaticText3->setText(ToQt(title));
  // The new title is painted before the next request.
  StaticText3->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (FClosing) return;

  std::string body;
  const std::string path(kCategoryListPath);
  try {
    body = FetchDirectory(path);
  } catch (const http::ESockError& e) {
    if (FClosing) return;
    SayFailed("the news directory", DirectoryUrl(FDirectoryHost, path), e.what());
    NMHTTP1->Disconnect();
    NMHTTP1->Abort();
    // Nothing is loading any more: the list offers what always works, an address typed in.
    SetCategories({{Tr(kUserDefined), std::string(kUserDefinedId)}});
    return;
  }
  if (FClosing) return;
  std::vector<std::pair<std::string, std::string>> categories{
      {Tr(kUserDefined), std::string(kUserDefinedId)}};
  if (const auto list = ReadCategoryList(body))
    for (const TDirectoryEntry& e : *list) categories.emplace_back(e.text, e.value);
  SetCategories(categories);
}

void TForm2::ComboBox1CategoryChange(QObject* /*Sender*/) {
  if (FRequestWaiting || FDirectoryBusy) {
    // A second request does not start while one waits: the choice is undone.
    ComboBox1Category->setCurrentIndex(FCategoryIndex);
    return;
  }
  const int at = ComboBox1Category->currentIndex();
  FCategoryIndex = at;
  SetTitles({});
  const std::string id =
      at >= 0 && at < ListBox1IdCategory->count() ? FromQt(ListBox1IdCategory->item(at)->text()) : "0";
  if (id != kUserDefinedId) {
    SetTitles({{Tr(kPleaseWait), ""}});
    const std::string path = ChannelListPath(id);
    std::optional<std::vector<TDirectoryEntry>> channels;
    FDirectoryBusy = true;
    try {
      channels = ReadChannelList(FetchDirectory(path));
    } catch (const http::ESockError& e) {
      if (!FClosing) SayFailed("the news directory", DirectoryUrl(FDirectoryHost, path), e.what());
      NMHTTP1->Disconnect();
      NMHTTP1->Abort();
    }
    FDirectoryBusy = false;
    if (FClosing) return;
    std::vector<std::pair<std::string, std::string>> titles;
    if (channels)
      for (const TDirectoryEntry& e : *channels) titles.emplace_back(e.text, e.value);
    if (titles.empty()) {
      // Failed, not a channel list, or no channels: the URL field keeps its address.
      SetTitles({{Tr(kNoChannels), ""}});
    } else {
      SetTitles(titles);
      if (!titles.front().second.empty()) {
        StaticText3->setText(ToQt(titles.front().first));
        UrlNews->setText(ToQt(titles.front().second));
      }
    }
  }
  FRssUrl = FromQt(UrlNews->text());
}

void TForm2::ComboBox2TitleNewsChange(QObject* /*Sender*/) {
  const int at = ComboBox2TitleNews->currentIndex();
  if (at >= 0 && at < ListBox1NewsUrl->count()) {
    const QString url = ListBox1NewsUrl->item(at)->text();
    if (!url.isEmpty()) {
      StaticText3->setText(ComboBox2TitleNews->itemText(at));
      UrlNews->setText(url);
    }
  }
  FRssUrl = FromQt(UrlNews->text());
}

void TForm2::UrlNewsChange(QObject* /*Sender*/) {
  FRssUrl = FromQt(UrlNews->text());
}

}  // namespace config
