#pragma once
// TForm2: the settings dialog. A fixed 539 × 576 window on the dialog's blue-grey, the banner and
// the laptop picture across the top, four pages ("Configuration", "Weather", "RSS News", "Proxy")
// in a panel, and the Cancel and OK image buttons at the bottom. Every component sits at its pixel
// position; the names are the components' own.
//
// Settings: opening reads the twelve values through the settings store, or, on a first run, writes
// the defaults at once (one change, as the show's first run); OK writes all twelve back and closes;
// Cancel and the close box close without writing. Each value is read on its own: one that cannot be
// read is shown in a message box captioned with the application title and takes its default, and
// every other value is kept as it was read, so OK never throws away what could be read. A refused
// write is shown and the dialog stays open.
// OK writes the twelve as one change, so the key holds all of them or none of them; other values
// of the key (DirectoryHost, WeatherHost, WeatherService) stay as they are.
//
// The "Weather" and "RSS News" pages are built by CreateWeatherPage and CreateNewsPage
// (config/WeatherPage.cpp, config/NewsPage.cpp), which work on the working copies below.
//
// Map of the files: Configuration.cpp (window and layout), ConfigurationSettings.cpp (opening,
// OK, Cancel, "More screensavers"), WeatherPage.cpp, NewsPage.cpp, DialogLook (faces, colours,
// pictures), ErrorBox (the message box).
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "controls/Fader.h"
#include "controls/PictureButton.h"
#include "platform/storage/Registry.h"
#include "settings/Settings.h"

namespace http {
class TNMHTTP;
}

namespace config {

// The settings store's four value operations. The dialog uses the store's own; tests put a
// recorder in front of them.
struct SettingsAccess {
  std::function<bool(const std::string& key, const std::string& name, std::int32_t& value)> ReadRKey;
  std::function<bool(const std::string& key, const std::string& name, std::string& value)> ReadAKey;
  std::function<bool(const std::string& key, const std::string& name, std::int32_t value)> WriteRKey;
  std::function<bool(const std::string& key, const std::string& name, const std::string& value)> WriteAKey;
  // Writes several values as one change (settings::WriteValues).
  std::function<storage::WriteResult(const std::string& key, std::span<const storage::NamedValue> values)>
      WriteValues;
};
SettingsAccess StoreAccess();

// An edit box for a setting's free text (an address, a proxy host or port): it holds the whole text
// it is given, whatever its length. The toolkit's own limit (32767 characters) would cut a longer
// stored or chosen text without a word and OK would store a different one; how long a text may be
// stored is OK's to say (TForm2::kMaxTextBytes).
QLineEdit* MakeSettingEdit(QWidget* parent);

// The licence, as the tip of the maker's notice (Label12) says it.
inline constexpr const char* kLicenceNote =
    "Free software under the MIT licence. The fonts and the weather location data it carries keep "
    "their own licences: see /usr/share/doc/sorvanta/copyright.";

// The web host of the maker's page of further screen savers ("http://" + host + "/screensavers.htm").
inline constexpr const char* kMakerHost = "sorvanta.org";

// A label that reports a left click (press and release over it), and, when it has the keyboard
// focus, Enter or Space (config/KeyboardAndNames.cpp); a dotted ring shows the focus.
class TClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void(QObject* Sender)> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool FDown = false;
};

class TForm2 : public QWidget {
 public:
  explicit TForm2(QWidget* parent = nullptr, SettingsAccess access = StoreAccess());
  ~TForm2() override;

  // Components outside the pages.
  QLabel* Image1 = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* Label6 = nullptr;
  TClickLabel* Label5 = nullptr;
  QWidget* Panel1 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QWidget* TabSheet3 = nullptr;
  QWidget* TabSheet4 = nullptr;
  controls::TKorbutton* BTCancel = nullptr;
  controls::TKorbutton* BTOK = nullptr;
  QLabel* Label12 = nullptr;
  // The "Configuration" page.
  QLabel* Label1 = nullptr;
  controls::TKHFADER* FD_BRIGHT = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label2 = nullptr;
  controls::TKHFADER* FD_SOUND = nullptr;
  QLabel* Label3 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QCheckBox* CheckBox1transp = nullptr;
  QCheckBox* CheckBox2time = nullptr;
  QCheckBox* CheckBox2weather = nullptr;
  QCheckBox* CheckBox2news = nullptr;
  QCheckBox* CheckBox1Proxy = nullptr;
  QLabel* StaticText2 = nullptr;
  // The "Weather" page (config/WeatherPage.cpp).
  QLabel* Label13 = nullptr;
  QLabel* Label14 = nullptr;
  QComboBox* ComboBox1Country = nullptr;
  QLabel* Label15 = nullptr;
  QComboBox* ComboBox1City = nullptr;
  QLabel* Label16 = nullptr;
  QComboBox* ComboBox1Units = nullptr;
  QLabel* StaticText1 = nullptr;
  // The codes of the cities now in ComboBox1City, entry for entry; never shown.
  QListWidget* ListBox1Code = nullptr;
  // The "RSS News" page (config/NewsPage.cpp).
  QLabel* Label17 = nullptr;
  QLabel* Label18 = nullptr;
  QLabel* StaticText3 = nullptr;
  QLabel* Label19 = nullptr;
  QLineEdit* UrlNews = nullptr;
  QLabel* Label20 = nullptr;
  QComboBox* ComboBox1Category = nullptr;
  QLabel* Label21 = nullptr;
  QComboBox* ComboBox2TitleNews = nullptr;
  QLabel* StaticText4 = nullptr;
  // The ids of the entries of ComboBox1Category and the addresses of the entries of
  // ComboBox2TitleNews, entry for entry; never shown.
  QListWidget* ListBox1IdCategory = nullptr;
  QListWidget* ListBox1NewsUrl = nullptr;
  // The "Proxy" page.
  QLabel* Label22 = nullptr;
  QLabel* Label23 = nullptr;
  QLineEdit* Edit1ProxyServer = nullptr;
  QLabel* Label24 = nullptr;
  QLineEdit* Edit2Port = nullptr;

  // The caption of StaticText2, blanks and all.
  static const std::string kNote;
  // The longest free text (news address, proxy host, proxy port) that OK stores, in bytes: far past
  // any address a server takes, and well inside what a settings file may hold. OK refuses a longer
  // one with a message and stores nothing; it never stores a shortened one.
  static constexpr std::size_t kMaxTextBytes = 64 * 1024;

  void FormCreate(QObject* Sender);
  void BTOKClick(QObject* Sender);
  void BTCancelClick(QObject* Sender);
  void Label5Click(QObject* Sender);
  // The "Weather" page: showing it rebuilds its lists from the table and the working copies; the
  // three change handlers run only when the user picks an entry.
  void TabSheet2Show(QObject* Sender);
  void ComboBox1CountryChange(QObject* Sender);
  void ComboBox1CityChange(QObject* Sender);
  void ComboBox1UnitsChange(QObject* Sender);
  // The caption of StaticText1, blanks and all.
  static const std::string kWeatherNote;
  // The "RSS News" page: the first showing in an opening loads the set channel's title and the
  // category list; a category choice loads its channels; a title choice or typing sets FRssUrl.
  void TabSheet3Show(QObject* Sender);
  void ComboBox1CategoryChange(QObject* Sender);
  void ComboBox2TitleNewsChange(QObject* Sender);
  void UrlNewsChange(QObject* Sender);
  // The caption of StaticText4, blanks and all.
  static const std::string kNewsNote;
  // The one entry of the title list when a category gave no channel; it has no address.
  static const std::string kNoChannels;

  // The dialog's own state.
  std::string FBrandName;
  std::string FSSName;
  std::string FWeatherCode;
  std::string FTDegree;
  std::string FRssUrl;
  std::string FProxy;
  std::string FPort;
  bool FDirectoryPending = true;
  // The news directory's host (the "DirectoryHost" value, not one of the twelve); empty: the
  // built-in directory.
  std::string FDirectoryHost;
  // The dialog's HTTP client, used only by the "RSS News" page.
  std::unique_ptr<http::TNMHTTP> NMHTTP1;

  // True while a request of the "RSS News" page waits.
  bool RequestWaiting() const { return FRequestWaiting; }

  // True once OK has written every setting and closed the dialog.
  bool Confirmed() const { return FConfirmed; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateComponents();
  void CreateConfigurationPage();
  void CreateProxyPage();
  // The Tab order over every page, the buttons' mnemonics and every control's accessible name
  // (config/KeyboardAndNames.cpp).
  void CreateKeyboardAndNames();
  // The "Weather" and "RSS News" pages' own controls (config/WeatherPage.cpp, config/NewsPage.cpp).
  void CreateWeatherPage();
  void CreateNewsPage();
  std::string KeyPath() const;
  // Fills the city and code lists with the rows of `country` (none when it is −1), in table order;
  // gives the position of the last entry whose code is FWeatherCode when `remember`, else −1.
  int FillCities(int country, bool remember);
  // The "RSS News" page's loading (config/NewsPage.cpp): the set channel's title, then the category
  // list. Its requests: one directory document (from the host, or the built-in directory) and the
  // set channel; both raise http::ESockError when the request fails.
  void LoadNewsDirectory();
  // The client's set-up before each request of the page (feeds::SetUpConnection, with FConnection).
  void SetUpConnection();
  std::string FetchDirectory(const std::string& pathAndQuery);
  void FetchChannel(const std::string& url);
  // The entries of the category or title list with their hidden values, the two lists always of
  // one length.
  void SetCategories(const std::vector<std::pair<std::string, std::string>>& entries);
  void SetTitles(const std::vector<std::pair<std::string, std::string>>& entries);
  // Reads the "DirectoryHost" value; a value that cannot be read counts as not set.
  void ReadDirectoryHost();

  SettingsAccess FAccess;
  bool FConfirmed = false;
  // A request of the page waits (FRequestWaiting) or the page is between the two requests of its
  // loading (FDirectoryBusy): input that would start another request is ignored meanwhile.
  bool FRequestWaiting = false;
  bool FDirectoryBusy = false;
  // The connection the page's requests use: the proxy read when the dialog opened, if the "Use
  // HTTP Proxy" box was ticked when the page began loading.
  settings::Values FConnection;
  // The dialog was closed: a waiting request ends at once and no other starts.
  bool FClosing = false;
  // The category whose titles the title list holds (the one to show again when a choice is ignored).
  int FCategoryIndex = 0;
};

}  // namespace config
