// The "Weather" page on the offscreen platform with a real hive: what showing the page selects for
// stored codes and units (the first run, shared codes, codes that match no row, units other than
// "c" and "f"), the user's picks made with the mouse in the open lists, that the page's own
// selections run no handler, a change of page and back, and what OK stores.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <string>

#include "PageFixture.h"
#include "config/Configuration.h"
#include "locations/Locations.h"
#include "settings/Settings.h"

namespace {

using config::TForm2;

class WeatherPage : public PageTest {
 protected:
  // Stored settings as a previous OK would have left them, with this code and these units.
  static void Store(const std::string& code, const std::string& units) {
    settings::Values v;
    v.WeatherCode = code;
    v.TDegree = units;
    ASSERT_TRUE(settings::Save(kKey, v));
  }

  static std::string Text(const char* name) {
    std::string v = "(unread)";
    EXPECT_TRUE(settings::ReadAKey(kKey, name, v)) << name;
    return v;
  }

  // Shows the dialog and turns to the "Weather" page, as a click on its tab does.
  static void ShowWeather(TForm2& form) { ShowPage(form, 1); }

  // Picks entry `text` with the mouse; the list closes and shows it.
  static void Pick(QComboBox* list, const QString& text) {
    PageTest::Pick(list, text);
    ASSERT_FALSE(list->view()->window()->isVisible());
    ASSERT_EQ(list->currentIndex(), list->findText(text, Qt::MatchExactly));
  }

  // The page's three lists as the user sees them, and the code list beside the city list.
  static void ExpectShown(TForm2& form, const char* country, const char* city, const char* units) {
    EXPECT_EQ(form.ComboBox1Country->currentText().toStdString(), country);
    EXPECT_EQ(form.ComboBox1City->currentText().toStdString(), city);
    EXPECT_EQ(form.ComboBox1Units->currentText().toStdString(), units);
    ASSERT_EQ(form.ListBox1Code->count(), form.ComboBox1City->count());
    EXPECT_FALSE(form.ListBox1Code->isVisible());
  }
};

TEST_F(WeatherPage, FirstRunShowsWashingtonInFahrenheit) {
  TForm2 form;
  ShowWeather(form);
  ExpectShown(form, "USA", "Washington, DC", "Fahrenheit degrees");
  EXPECT_EQ(form.ComboBox1Country->count(), locations::kCountryCount);
  EXPECT_EQ(form.ComboBox1City->count(), 2414);
  EXPECT_EQ(form.ListBox1Code->item(form.ComboBox1City->currentIndex())->text(), "20001");
  EXPECT_EQ(form.ComboBox1Units->count(), 2);
  EXPECT_EQ(form.ComboBox1Units->itemText(0), "Fahrenheit degrees");
  EXPECT_EQ(form.ComboBox1Units->itemText(1), "Celsius degrees");
  EXPECT_EQ(form.FWeatherCode, "20001");
  EXPECT_EQ(form.FTDegree, "f");
}

// Several rows carry one code: the last of them is selected.
TEST_F(WeatherPage, SharedCodeSelectsItsLastTown) {
  struct Case {
    const char *code, *city;
  };
  const Case cases[] = {{"60191", "Wood Dale, IL"}, {"29640", "Welcome, SC"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Store(c.code, "f");
    TForm2 form;
    ShowWeather(form);
    ExpectShown(form, "USA", c.city, "Fahrenheit degrees");
    EXPECT_EQ(form.ListBox1Code->item(form.ComboBox1City->currentIndex())->text().toStdString(), c.code);
  }
}

TEST_F(WeatherPage, PickingACountrySetsItsFirstCodeAtOnce) {
  TForm2 form;
  ShowWeather(form);
  Pick(form.ComboBox1Country, "France");
  EXPECT_EQ(form.FWeatherCode, "FRXX0111");
  EXPECT_EQ(form.ComboBox1City->currentText(), "Abbeville");
  EXPECT_EQ(form.ComboBox1City->currentIndex(), 0);
  EXPECT_EQ(form.ListBox1Code->item(0)->text(), "FRXX0111");
  EXPECT_EQ(form.ListBox1Code->count(), form.ComboBox1City->count());
}

TEST_F(WeatherPage, ZambiaLeavesTheListsEmptyAndTheCodeAsItWas) {
  TForm2 form;
  ShowWeather(form);
  Pick(form.ComboBox1Country, "Zambia");
  EXPECT_EQ(form.ComboBox1City->count(), 0);
  EXPECT_EQ(form.ListBox1Code->count(), 0);
  EXPECT_EQ(form.ComboBox1City->currentIndex(), -1);
  EXPECT_EQ(form.FWeatherCode, "20001");
}

TEST_F(WeatherPage, PickingACityAndUnits) {
  TForm2 form;
  ShowWeather(form);
  Pick(form.ComboBox1Country, "Canada");
  Pick(form.ComboBox1City, "London");
  EXPECT_EQ(form.FWeatherCode, "CAXX0255");
  Pick(form.ComboBox1Units, "Celsius degrees");
  EXPECT_EQ(form.FTDegree, "c");
  Pick(form.ComboBox1Units, "Fahrenheit degrees");
  EXPECT_EQ(form.FTDegree, "f");
}

// A code that no row carries (case counts): no country, no cities; OK writes it back unchanged.
TEST_F(WeatherPage, CodeThatMatchesNoRowIsKept) {
  for (const char* code : {"afxx0005", "", "AFXX0005 ", "99999"}) {
    SCOPED_TRACE(code);
    Store(code, "f");
    TForm2 form;
    ShowWeather(form);
    EXPECT_EQ(form.ComboBox1Country->currentIndex(), -1);
    EXPECT_EQ(form.ComboBox1Country->count(), locations::kCountryCount);
    EXPECT_EQ(form.ComboBox1City->count(), 0);
    EXPECT_EQ(form.ListBox1Code->count(), 0);
    EXPECT_EQ(form.FWeatherCode, code);
    form.BTOKClick(form.BTOK);
    EXPECT_EQ(Text("WeatherCode"), code);
  }
}

TEST_F(WeatherPage, UnitsOtherThanCAndF) {
  struct Case {
    const char *stored, *shown;
  };
  const Case cases[] = {{"c", "Celsius degrees"},
                        {"f", "Fahrenheit degrees"},
                        {"C", "Fahrenheit degrees"},
                        {"", "Fahrenheit degrees"},
                        {"celsius", "Fahrenheit degrees"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Store("20001", c.stored);
    TForm2 form;
    ShowWeather(form);
    EXPECT_EQ(form.ComboBox1Units->currentText().toStdString(), c.shown);
    EXPECT_EQ(form.FTDegree, c.stored);
    form.BTOKClick(form.BTOK);
    EXPECT_EQ(Text("TDegree"), c.stored);
  }
  // Picking the units writes a letter the show understands.
  Store("20001", "C");
  TForm2 form;
  ShowWeather(form);
  Pick(form.ComboBox1Units, "Fahrenheit degrees");
  form.BTOKClick(form.BTOK);
  EXPECT_EQ(Text("TDegree"), "f");
}

// Only the user's picks run the handlers: the page's own selections, and the program's, change
// no working copy.
TEST_F(WeatherPage, SelectionsFromTheProgramRunNoHandler) {
  Store("60191", "C");
  TForm2 form;
  ShowWeather(form);
  form.ComboBox1Country->setCurrentIndex(form.ComboBox1Country->findText("Germany"));
  form.ComboBox1City->setCurrentIndex(0);
  form.ComboBox1Units->setCurrentIndex(1);
  EXPECT_EQ(form.FWeatherCode, "60191");
  EXPECT_EQ(form.FTDegree, "C");
  EXPECT_EQ(form.ComboBox1City->count(), 2414);  // still the USA's cities
}

TEST_F(WeatherPage, AChangeOfPageAndBackKeepsCountryAndCity) {
  TForm2 form;
  ShowWeather(form);
  Pick(form.ComboBox1Country, "United Kingdom");
  Pick(form.ComboBox1City, "London");
  Pick(form.ComboBox1Units, "Celsius degrees");
  form.PageControl1->setCurrentIndex(3);
  EXPECT_FALSE(form.TabSheet2->isVisible());
  form.PageControl1->setCurrentIndex(1);
  ExpectShown(form, "United Kingdom", "London", "Celsius degrees");
  EXPECT_EQ(form.FWeatherCode, "UKXX0085");
  EXPECT_EQ(form.ComboBox1City->count(), 1989);
}

TEST_F(WeatherPage, OkStoresThePickedCodeAndUnitsAndCancelDoesNot) {
  {
    TForm2 form;
    ShowWeather(form);
    Pick(form.ComboBox1Country, "Zimbabwe");
    Pick(form.ComboBox1City, "Victoria Falls");
    Pick(form.ComboBox1Units, "Celsius degrees");
    form.BTCancelClick(form.BTCancel);
  }
  EXPECT_EQ(Text("WeatherCode"), "20001");
  EXPECT_EQ(Text("TDegree"), "f");
  TForm2 form;
  ShowWeather(form);
  Pick(form.ComboBox1Country, "Zimbabwe");
  Pick(form.ComboBox1City, "Victoria Falls");
  Pick(form.ComboBox1Units, "Celsius degrees");
  form.BTOKClick(form.BTOK);
  EXPECT_EQ(Text("WeatherCode"), "ZIXX0007");
  EXPECT_EQ(Text("TDegree"), "c");
}

TEST_F(WeatherPage, ControlsAtTheirPlaces) {
  TForm2 form;
  ShowWeather(form);
  EXPECT_EQ(form.Label13->text(), "Setup weather information:");
  EXPECT_TRUE(form.Label13->font().bold());
  EXPECT_EQ(form.Label13->pos(), QPoint(143, 34));
  EXPECT_EQ(form.Label14->text(), "Select a Country:");
  EXPECT_EQ(form.Label14->pos(), QPoint(71, 66));
  EXPECT_EQ(form.Label15->text(), "Select a City:");
  EXPECT_EQ(form.Label15->pos(), QPoint(71, 121));
  EXPECT_EQ(form.Label16->text(), "Units:");
  EXPECT_EQ(form.Label16->pos(), QPoint(71, 177));
  EXPECT_EQ(form.ComboBox1Country->geometry(), QRect(71, 85, 345, 19));
  EXPECT_EQ(form.ComboBox1City->geometry(), QRect(71, 140, 345, 19));
  EXPECT_EQ(form.ComboBox1Units->geometry(), QRect(71, 196, 345, 19));
  for (QComboBox* list : {form.ComboBox1Country, form.ComboBox1City, form.ComboBox1Units})
    EXPECT_FALSE(list->isEditable());
  EXPECT_EQ(form.StaticText1->geometry(), QRect(73, 245, 347, 51));
  EXPECT_EQ(
      form.StaticText1->text().toStdString(),
      "NOTE: For viewing Weather Information  you must have direct Internet  access. If you have firewall in "
      "your computer, you must allow access to Internet for this screensaver. Don't be alarmed: this "
      "screensaver does not contain any adware or spyware.");
  // Open-Meteo's credit: a line of its own under the note, inside the page.
  const auto* credit = form.TabSheet2->findChild<QLabel*>(QStringLiteral("LabelWeatherCredit"));
  ASSERT_NE(credit, nullptr);
  EXPECT_EQ(credit->text().toStdString(), "Weather data: Open-Meteo.com");
  EXPECT_GE(credit->geometry().top(), form.StaticText1->geometry().bottom());
  EXPECT_LE(credit->geometry().bottom(), form.TabSheet2->height());
  EXPECT_GE(credit->width(), credit->sizeHint().width());  // the whole line shows
  EXPECT_EQ(form.ListBox1Code->geometry(), QRect(375, 28, 35, 27));
  EXPECT_FALSE(form.ListBox1Code->isVisible());
  // Tab order: country, city, units (the labels and the note take no focus).
  const auto nextStop = [](QWidget* w) {
    do w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible());
    return w;
  };
  EXPECT_EQ(nextStop(form.ComboBox1Country), form.ComboBox1City);
  EXPECT_EQ(nextStop(form.ComboBox1City), form.ComboBox1Units);
}

}  // namespace
