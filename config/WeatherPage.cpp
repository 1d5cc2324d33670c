// The "Weather" page: the weather location picker and the temperature units. It works on the
// working copies FWeatherCode and FTDegree only; OK stores them.
//
// The lists are rebuilt from the built-in location table (locations/Locations.h) each time the page
// becomes visible, and the city list from it each time the user picks a country: straight scans of
// the constant table, nothing indexed, nothing sorted. ListBox1Code, never shown, holds the code of
// every entry of the city list at the same position. The handlers answer only the user's picks
// (the lists' `activated`), never a selection the page makes itself.
#include <QCoreApplication>
#include <string_view>

#include "config/Configuration.h"
#include "config/DialogLook.h"
#include "config/PageParts.h"
#include "locations/Locations.h"

namespace config {

namespace {

constexpr int kListWidth = 345;
constexpr int kListHeight = 19;
constexpr int kItemHeight = 13;  // pixels per entry of an open list

QLabel* MakeLabel(QWidget* parent, const char* caption, int x, int y, const QFont& font,
                  const QColor& colour) {
  return MakePageLabel(parent, caption, x, y, font, colour);
}

QComboBox* MakeList(QWidget* parent, int x, int y) {
  return MakePageList(parent, x, y, kListWidth, kListHeight, kItemHeight);
}

}  // namespace

const std::string TForm2::kWeatherNote = QT_TRANSLATE_NOOP(
    "TForm2",
    "NOTE: For viewing Weather Information  you must have direct Internet  access. If you have firewall in "
    "your "
    "computer, you must allow access to Internet for this screensaver. Don't be alarmed: this screensaver "
    "does "
    "not contain any adware or spyware.");

void TForm2::CreateWeatherPage() {
  QWidget* page = TabSheet2;
  Label13 = MakeLabel(page, QT_TRANSLATE_NOOP("TForm2", "Setup weather information:"), 143, 34,
                      Verdana(13, true), kTextColour);
  Label14 = MakeLabel(page, QT_TRANSLATE_NOOP("TForm2", "Select a Country:"), 71, 66, Verdana(13), Qt::black);
  ComboBox1Country = MakeList(page, 71, 85);
  Label15 = MakeLabel(page, QT_TRANSLATE_NOOP("TForm2", "Select a City:"), 71, 121, Verdana(13), Qt::black);
  ComboBox1City = MakeList(page, 71, 140);
  Label16 = MakeLabel(page, QT_TRANSLATE_NOOP("TForm2", "Units:"), 71, 177, Verdana(13), Qt::black);
  ComboBox1Units = MakeList(page, 71, 196);
  ComboBox1Units->addItems({QCoreApplication::translate("TForm2", "Fahrenheit degrees"),
                            QCoreApplication::translate("TForm2", "Celsius degrees")});
  ComboBox1Units->setCurrentIndex(-1);

  StaticText1 = new QLabel(QCoreApplication::translate("TForm2", kWeatherNote.c_str()), page);
  StaticText1->setFont(MSSansSerif(11));
  SetTextColour(StaticText1, kTextColour);
  StaticText1->setWordWrap(true);
  StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StaticText1->setGeometry(73, 245, 347, 51);
  // Open-Meteo's licence (CC BY 4.0) asks for its name where its data is used: a line of its own
  // under the note, which keeps its words.
  auto* credit = new QLabel(QCoreApplication::translate("TForm2", "Weather data: Open-Meteo.com"), page);
  credit->setObjectName(QStringLiteral("LabelWeatherCredit"));
  credit->setFont(MSSansSerif(11));
  SetTextColour(credit, kTextColour);
  credit->setGeometry(73, 302, 347, 16);

  ListBox1Code = new QListWidget(page);
  ListBox1Code->setGeometry(375, 28, 35, 27);
  ListBox1Code->setUniformItemSizes(true);
  ListBox1Code->hide();

  setTabOrder(ComboBox1Country, ComboBox1City);
  setTabOrder(ComboBox1City, ComboBox1Units);

  // `activated` comes only from the user's pick, never from setCurrentIndex.
  connect(ComboBox1Country, &QComboBox::activated, this,
          [this] { ComboBox1CountryChange(ComboBox1Country); });
  connect(ComboBox1City, &QComboBox::activated, this, [this] { ComboBox1CityChange(ComboBox1City); });
  connect(ComboBox1Units, &QComboBox::activated, this, [this] { ComboBox1UnitsChange(ComboBox1Units); });
  new ShowWatcher(page, [this] { TabSheet2Show(TabSheet2); });
}

int TForm2::FillCities(int country, bool remember) {
  ComboBox1City->clear();
  ListBox1Code->clear();
  QStringList names, codes;
  int remembered = -1;
  for (const locations::TCityRecord& city : locations::kCities) {
    if (city.Country != country) continue;
    // Several rows may share a code: the last of them is the one remembered.
    if (remember && FWeatherCode == std::string_view(city.Code)) remembered = static_cast<int>(names.size());
    names.append(QString::fromLatin1(city.Name));
    codes.append(QString::fromLatin1(city.Code));
  }
  ComboBox1City->addItems(names);
  ComboBox1City->setCurrentIndex(-1);  // adding to an empty list selects its first entry
  ListBox1Code->addItems(codes);
  return remembered;
}

void TForm2::TabSheet2Show(QObject* /*Sender*/) {
  ComboBox1Country->clear();
  QStringList names;
  for (const locations::TCountryRecord& country : locations::kCountries)
    names.append(QString::fromLatin1(country.Name));
  ComboBox1Country->addItems(names);

  // The country of the first row that carries the code, exactly as written; none when no row does.
  int country = -1;
  for (const locations::TCityRecord& city : locations::kCities)
    if (FWeatherCode == std::string_view(city.Code)) {
      country = city.Country;
      break;
    }
  ComboBox1Country->setCurrentIndex(country);
  ComboBox1City->setCurrentIndex(FillCities(country, true));
  ComboBox1Units->setCurrentIndex(FTDegree == "c" ? 1 : 0);
}

void TForm2::ComboBox1CountryChange(QObject* /*Sender*/) {
  FillCities(ComboBox1Country->currentIndex(), false);
  // A country without a city leaves both lists empty and the code as it was.
  if (ComboBox1City->count() == 0) return;
  ComboBox1City->setCurrentIndex(0);
  FWeatherCode = ListBox1Code->item(0)->text().toStdString();
}

void TForm2::ComboBox1CityChange(QObject* /*Sender*/) {
  const int at = ComboBox1City->currentIndex();
  if (at >= 0 && at < ListBox1Code->count()) FWeatherCode = ListBox1Code->item(at)->text().toStdString();
}

void TForm2::ComboBox1UnitsChange(QObject* /*Sender*/) {
  FTDegree.assign(ComboBox1Units->currentIndex() == 1 ? std::string_view("c") : std::string_view("f"));
}

}  // namespace config
