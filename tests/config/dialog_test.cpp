// TForm2's settings round trip on a real hive in a temporary folder: the first run's writes and
// their order, OK's one change, the flags' rules, the unclamped faders, the read-error
// and write-error paths, the proxy boxes, Cancel and the close box, and "More screensavers".
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "QtApp.h"
#include "config/Configuration.h"
#include "platform/shell/Shell.h"
#include "settings/Settings.h"
#include "support/TempHive.h"

namespace {

namespace fs = std::filesystem;
using config::TForm2;

const std::string kKey = settings::KeyPath(settings::kBrandName, settings::kSSName);
// The first run and OK write the twelve as one change, in the store's order (the show's first run
// writes the same).
const std::vector<std::string> kStoreOrder = {"Brightness", "SoundVolume", "TDegree",     "WeatherCode",
                                              "RSS_Url",    "ShowTime",    "ShowWeather", "ShowNews",
                                              "ShowBlack",  "UseProxy",    "Proxy",       "Port"};

class Dialog : public TempHive {
 protected:
  // TempHive::SetUp runs first so that each test has a fresh hive in a temporary folder, and
  // TestApp runs after it, before any test builds a TForm2.
  void SetUp() override {
    TempHive::SetUp();
    TestApp();
  }

  // The store's own operations with a note of every write in front of them.
  config::SettingsAccess Recorded() {
    // The copy starts with all of the store's operations. Only the three writes are replaced, so
    // reads still go straight to the store while every write is logged and then forwarded.
    config::SettingsAccess store = config::StoreAccess();
    config::SettingsAccess access = store;
    // Each lambda captures the untouched store by value and forwards to it. Forwarding through
    // access instead would call the wrapper again.
    access.WriteRKey = [this, store](const std::string& key, const std::string& name, std::int32_t value) {
      ++changes;
      writes.push_back(name);
      return store.WriteRKey(key, name, value);
    };
    access.WriteAKey = [this, store](const std::string& key, const std::string& name,
                                     const std::string& value) {
      ++changes;
      writes.push_back(name);
      return store.WriteAKey(key, name, value);
    };
    // One batched call adds one to changes but pushes every name it carries. A first run that
    // writes the twelve together therefore leaves twelve names in writes and one in changes.
    access.WriteValues = [this, store](const std::string& key, std::span<const storage::NamedValue> values) {
      ++changes;
      for (const storage::NamedValue& v : values) writes.push_back(v.name);
      return store.WriteValues(key, values);
    };
    return access;
  }

  static std::int32_t Int(const char* name) {
    // If the read fails, EXPECT_TRUE reports the value's name and INT_MIN comes back, so the
    // caller's comparison fails as well instead of passing on a leftover.
    std::int32_t v = INT_MIN;
    EXPECT_TRUE(settings::ReadRKey(kKey, name, v)) << name;
    return v;
  }
  static std::string Text(const char* name) {
    // "(unread)" plays the same part for texts: a failed read cannot match any expected value.
    std::string v = "(unread)";
    EXPECT_TRUE(settings::ReadAKey(kKey, name, v)) << name;
    return v;
  }
  // ASSERT_TRUE inside a helper returns only from the helper, so a failed save is reported but the
  // calling test goes on.
  static void Store(const settings::Values& v) { ASSERT_TRUE(settings::Save(kKey, v)); }

  // Presses an image button with the mouse, through the window system.
  static void Press(TForm2& form, controls::TKorbutton* button) {
    // A click sent through the window handle needs a shown window. The point (20, 10) inside the
    // button is mapped into the form's coordinates, which is where the window delivers it.
    if (!form.isVisible()) ShowForInput(form);
    const QPoint at = button->mapTo(&form, QPoint(20, 10));
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at);
  }

  // Names in the order the write calls passed them, across every write since the last clear.
  std::vector<std::string> writes;
  int changes = 0;  // calls that change the store: each value on its own, or several as one
};

TEST_F(Dialog, TheFirstRunWritesTheDefaultsAsItOpensAndCancelKeepsThem) {
  // Recorded is handed to the constructor, so the writes the constructor makes on the empty hive
  // are logged too.
  TForm2 form(nullptr, Recorded());
  EXPECT_EQ(writes, kStoreOrder);
  // As one change: a show starting meanwhile finds all twelve or none.
  EXPECT_EQ(changes, 1);
  // The faders open at the defaults 256 and 200, which the first run also stores.
  EXPECT_EQ(form.FD_BRIGHT->GetValue(), 256);
  EXPECT_EQ(form.FD_SOUND->GetValue(), 200);
  EXPECT_TRUE(form.CheckBox1transp->isChecked());
  for (QCheckBox* box : {form.CheckBox2time, form.CheckBox2weather, form.CheckBox2news, form.CheckBox1Proxy})
    EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
  EXPECT_TRUE(form.Edit1ProxyServer->text().isEmpty());
  EXPECT_TRUE(form.Edit2Port->text().isEmpty());
  EXPECT_EQ(form.FBrandName, "Korvane Software");
  EXPECT_EQ(form.FSSName, "Sorvanta");
  EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);

  // Cleared so that only what Cancel does is logged from here on.
  writes.clear();
  Press(form, form.BTCancel);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.Confirmed());
  EXPECT_TRUE(writes.empty());
  // These are the values the first run wrote while opening; Cancel leaves every one of them as it
  // was.
  EXPECT_EQ(Int("Brightness"), 256);
  EXPECT_EQ(Int("SoundVolume"), 200);
  EXPECT_EQ(Text("TDegree"), "f");
  EXPECT_EQ(Text("WeatherCode"), "20001");
  EXPECT_EQ(Text("RSS_Url"), std::string(settings::kDefaultRSS_Url));
  for (const char* flag : {"ShowTime", "ShowWeather", "ShowNews", "ShowBlack", "UseProxy"})
    EXPECT_EQ(Int(flag), 0) << flag;
  EXPECT_EQ(Text("Proxy"), "");
  EXPECT_EQ(Text("Port"), "");
}

// The stored flags 5, -3, 0, 7 and 2 are expected to come back as 1, 1, 0, 0 and 1. ShowBlack is
// the odd one: 7 checks the transparency box, and the box is written inverted.
TEST_F(Dialog, OkRewritesAllTwelveInOrderAndBringsEveryFlagToZeroOrOne) {
  settings::Values v;
  v.Brightness = 12;
  v.SoundVolume = 34;
  v.ShowTime = 5;
  v.ShowWeather = -3;
  v.ShowNews = 0;
  v.ShowBlack = 7;
  v.UseProxy = 2;
  v.TDegree = "c";
  v.WeatherCode = "GMXX0007";
  v.RSS_Url = "https://example.org/feed.xml";
  v.Proxy = "proxy.example";
  v.Port = "3128";
  Store(v);
  TForm2 form(nullptr, Recorded());
  // Every value is already stored, so opening writes nothing.
  EXPECT_TRUE(writes.empty());
  EXPECT_EQ(form.FTDegree, "c");
  EXPECT_EQ(form.FWeatherCode, "GMXX0007");
  EXPECT_EQ(form.FRssUrl, "https://example.org/feed.xml");
  EXPECT_EQ(form.Edit1ProxyServer->text(), "proxy.example");
  EXPECT_EQ(form.Edit2Port->text(), "3128");
  // Unlike Cancel, OK writes all twelve in store order even though nothing was edited.
  Press(form, form.BTOK);
  EXPECT_EQ(writes, kStoreOrder);
  EXPECT_TRUE(form.Confirmed());
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Int("Brightness"), 12);
  EXPECT_EQ(Int("SoundVolume"), 34);
  EXPECT_EQ(Int("ShowTime"), 1);
  EXPECT_EQ(Int("ShowWeather"), 1);
  EXPECT_EQ(Int("ShowNews"), 0);
  EXPECT_EQ(Int("ShowBlack"), 0);  // 7 checks the transparency box
  EXPECT_EQ(Int("UseProxy"), 1);
  EXPECT_EQ(Text("TDegree"), "c");
  EXPECT_EQ(Text("WeatherCode"), "GMXX0007");
  EXPECT_EQ(Text("RSS_Url"), "https://example.org/feed.xml");
  EXPECT_EQ(Text("Proxy"), "proxy.example");
  EXPECT_EQ(Text("Port"), "3128");
}

TEST_F(Dialog, ShowBlackIsTheTransparencyBoxInverted) {
  // Each row gives the stored ShowBlack, the box state it should produce, and what OK writes. Of
  // these rows only a stored 1 leaves the box unchecked; 0, 2, -1 and both extremes check it and
  // are written as 0.
  const struct {
    std::int32_t stored;
    bool checked;
    std::int32_t written;
  } cases[] = {{1, false, 1}, {0, true, 0},       {2, true, 0},
               {-1, true, 0}, {INT_MIN, true, 0}, {INT_MAX, true, 0}};
  for (const auto& c : cases) {
    settings::Values v;
    v.ShowBlack = c.stored;
    // Each row overwrites the stored values and builds a fresh form, so no row sees another's
    // state.
    Store(v);
    TForm2 form(nullptr, Recorded());
    EXPECT_EQ(form.CheckBox1transp->isChecked(), c.checked) << c.stored;
    // BTOKClick is called directly, so no window has to be shown for the write.
    form.BTOKClick(form.BTOK);
    EXPECT_EQ(Int("ShowBlack"), c.written) << c.stored;
  }
}

TEST_F(Dialog, FlagsAreOnWhenNotZero) {
  // 5 and -1 are both nonzero, so both boxes open checked; ShowWeather is left at its default and
  // opens unchecked.
  settings::Values v;
  v.ShowTime = 5;
  v.ShowNews = -1;
  Store(v);
  TForm2 form(nullptr, Recorded());
  EXPECT_TRUE(form.CheckBox2time->isChecked());
  EXPECT_FALSE(form.CheckBox2weather->isChecked());
  EXPECT_TRUE(form.CheckBox2news->isChecked());
  form.CheckBox2weather->setChecked(true);
  // After toggling, OK writes 0 or 1 from each box alone, whatever number was stored before.
  form.CheckBox2time->setChecked(false);
  form.BTOKClick(form.BTOK);
  EXPECT_EQ(Int("ShowTime"), 0);
  EXPECT_EQ(Int("ShowWeather"), 1);
  EXPECT_EQ(Int("ShowNews"), 1);
}

// The expected knob positions fit value × 165 / 256 truncated toward zero, 165 being the groove's
// width of 199 less the knob's 34. So 300 gives 193 and -10 gives -6, both outside 0 to 165.
TEST_F(Dialog, StoredFaderValuesAreShownUnclampedAndWrittenBack) {
  settings::Values v;
  v.Brightness = 300;
  v.SoundVolume = -10;
  Store(v);
  TForm2 form(nullptr, Recorded());
  EXPECT_EQ(form.FD_BRIGHT->GetValue(), 300);
  EXPECT_EQ(form.FD_BRIGHT->KnobX(), 193);
  EXPECT_EQ(form.FD_SOUND->GetValue(), -10);
  EXPECT_EQ(form.FD_SOUND->KnobX(), -6);
  form.BTOKClick(form.BTOK);
  EXPECT_EQ(Int("Brightness"), 300);
  EXPECT_EQ(Int("SoundVolume"), -10);
}

TEST_F(Dialog, MovingAFaderStoresNothingUntilOk) {
  Store(settings::Values{});
  TForm2 form(nullptr, Recorded());
  QWindow* window = ShowForInput(form);
  // Pressing at the fader's x 182 changes nothing. Moving 82 pixels left to x 100 maps to 128, the
  // same figure the fader test traces.
  const QPoint start = form.FD_BRIGHT->mapTo(&form, QPoint(182, 12));
  QTest::mousePress(window, Qt::LeftButton, {}, start);
  QTest::mouseMove(window, start - QPoint(82, 0));
  QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(82, 0));
  EXPECT_EQ(form.FD_BRIGHT->GetValue(), 128);
  EXPECT_TRUE(writes.empty());
  // The store still holds the default 256 until OK.
  EXPECT_EQ(Int("Brightness"), 256);
  Press(form, form.BTOK);
  EXPECT_EQ(Int("Brightness"), 128);
}

// A settings file with one value that cannot be read (missing, or of another type): the dialog
// says which, that value takes its default, and OK writes every other value back line for line.
TEST_F(Dialog, AValueThatCannotBeReadTakesItsDefaultAndOkKeepsEveryOtherValue) {
  struct Case {
    const char* name;
    const char* bad;  // the value's new line; empty: the value is missing
    const char* message;
  };
  const Case cases[] = {
      {"ShowNews", "ShowNews = 'yes'", "Invalid data type for 'ShowNews'"},
      {"ShowTime", "ShowTime = \"1\"", "Invalid data type for 'ShowTime'"},
      {"Brightness", "", "Failed to get data for 'Brightness'"},
      {"SoundVolume", "", "Failed to get data for 'SoundVolume'"},
      {"Brightness", "Brightness = 1.5", "Invalid data type for 'Brightness'"},
      {"UseProxy", "UseProxy = 4294967296", "Invalid data type for 'UseProxy'"},
      {"ShowBlack", "ShowBlack = [1]", "Invalid data type for 'ShowBlack'"},
      {"TDegree", "TDegree = 1", "Invalid data type for 'TDegree'"},
      {"RSS_Url", "RSS_Url = true", "Invalid data type for 'RSS_Url'"},
      {"Port", "Port = 3128", "Invalid data type for 'Port'"},
  };
  // Every value away from its default, and every flag 0 or 1, so that each line comes back as it was.
  settings::Values v;
  // Each value differs from its default, and each flag is 0 or 1, which OK writes back unchanged,
  // so every kept line can be found byte for byte afterwards.
  v.Brightness = 300;
  v.SoundVolume = 50;
  v.TDegree = "c";
  v.WeatherCode = "GMXX0007";
  v.RSS_Url = "https://example.org/feed.xml";
  v.ShowTime = 1;
  v.ShowWeather = 1;
  v.ShowNews = 1;
  v.ShowBlack = 1;
  v.UseProxy = 1;
  v.Proxy = "proxy.example";
  v.Port = "3128";
  // A default-constructed Values supplies the expected default for the value each case breaks.
  const settings::Values defaults;
  for (const Case& c : cases) {
    // Deleting the key file gives every case the same starting lines, whatever the last case's OK
    // wrote.
    fs::remove(ShowKeyFile());
    Store(v);
    // This value is outside the twelve, so the check at the end also shows that OK keeps values it
    // does not manage.
    ASSERT_TRUE(settings::WriteAKey(kKey, "DirectoryHost", "http://127.0.0.1:9"));
    // The file's lines, the one of the case replaced or left out.
    std::vector<std::string> kept;
    std::string edited;
    const std::string stored = ReadFile(ShowKeyFile());
    std::istringstream lines(stored);
    for (std::string line; std::getline(lines, line);) {
      // rfind with position 0 is a prefix test: only the line that starts with the case's name and
      // " = " is replaced or dropped.
      if (line.rfind(std::string(c.name) + " = ", 0) == 0) {
        if (*c.bad) edited += std::string(c.bad) + "\n";
        continue;
      }
      kept.push_back(line);
      edited += line + "\n";
    }
    // kept holds every line but the case's, so the count is one less than the newlines. It fails
    // if the name matched no line or more than one.
    ASSERT_EQ(static_cast<std::ptrdiff_t>(kept.size() + 1), std::count(stored.begin(), stored.end(), '\n'))
        << c.name;
    WriteFile(ShowKeyFile(), edited);

    std::unique_ptr<TForm2> form;
    // The read errors' output on stderr is captured and dropped, so only the message box is
    // checked.
    testing::internal::CaptureStderr();
    // WatchMessageBoxes runs the construction and reports how many boxes appeared, along with the
    // text and title.
    const SeenBox box = WatchMessageBoxes([&] { form = std::make_unique<TForm2>(nullptr, Recorded()); });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(box.count, 1) << c.bad;
    EXPECT_EQ(box.text.toStdString(), c.message) << c.bad;
    EXPECT_EQ(box.title.toStdString(), "Screensaver Configuration");
    form->BTOKClick(form->BTOK);
    EXPECT_TRUE(form->Confirmed()) << c.bad;

    // Every other line byte for byte; the value of the case holds its default.
    const std::string after = ReadFile(ShowKeyFile());
    for (const std::string& line : kept)
      EXPECT_NE(after.find(line + "\n"), std::string::npos) << c.bad << ": lost \"" << line << "\"\n"
                                                            << after;
    // Every case's name has to be in kFields; the entry's member pointer, integer or text, says
    // which reader and which default apply.
    const settings::Field& field = *std::find_if(settings::kFields.begin(), settings::kFields.end(),
                                                 [&](const settings::Field& f) { return f.name == c.name; });
    if (field.integer)
      EXPECT_EQ(Int(c.name), defaults.*field.integer) << c.bad;
    else
      EXPECT_EQ(Text(c.name), defaults.*field.text) << c.bad;
    // The next opening has no error.
    const SeenBox again = WatchMessageBoxes([&] { TForm2 next(nullptr, Recorded()); });
    EXPECT_EQ(again.count, 0) << c.bad;
  }
}

// Several values that cannot be read are named together, in the order they are read.
TEST_F(Dialog, EveryValueThatCannotBeReadIsNamed) {
  // Only two texts are stored, and ShowNews is stored as text. All the other integers are missing,
  // and ShowNews has the wrong type.
  ASSERT_TRUE(settings::WriteAKey(kKey, "Proxy", "kept.example"));
  ASSERT_TRUE(settings::WriteAKey(kKey, "ShowNews", "yes"));
  std::unique_ptr<TForm2> form;
  testing::internal::CaptureStderr();
  const SeenBox box = WatchMessageBoxes([&] { form = std::make_unique<TForm2>(nullptr, Recorded()); });
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(box.count, 1);
  // The expected text names only integer values, in read order, where ShowBlack comes before
  // ShowTime unlike the store order. The missing texts such as TDegree are not named.
  EXPECT_EQ(box.text.toStdString(),
            "Failed to get data for 'Brightness'\nFailed to get data for 'SoundVolume'\n"
            "Failed to get data for 'ShowBlack'\nFailed to get data for 'ShowTime'\n"
            "Failed to get data for 'ShowWeather'\nInvalid data type for 'ShowNews'\n"
            "Failed to get data for 'UseProxy'");
  // Opening writes nothing here, although most values are missing.
  EXPECT_TRUE(writes.empty());
  // The defaults where nothing could be read; what could be read, as it was.
  EXPECT_EQ(form->FD_BRIGHT->GetValue(), 256);
  EXPECT_EQ(form->FD_SOUND->GetValue(), 200);
  EXPECT_TRUE(form->CheckBox1transp->isChecked());
  EXPECT_FALSE(form->CheckBox2news->isChecked());
  EXPECT_EQ(form->Edit1ProxyServer->text().toStdString(), "kept.example");
  form->BTOKClick(form->BTOK);
  EXPECT_EQ(Text("Proxy"), "kept.example");
  EXPECT_EQ(Int("SoundVolume"), 200);
}

// The proxy boxes hold stored texts past the toolkit's usual 32767 characters whole, and OK
// stores them unchanged.
TEST_F(Dialog, LongProxyTextsAreKeptWhole) {
  settings::Values v;
  // Both lengths, 40000 and 33000, are past 32767.
  v.Proxy = "proxy." + std::string(40000, 'h') + ".example";
  v.Port = std::string(33000, '8');
  Store(v);
  TForm2 form(nullptr, Recorded());
  // Sizes are compared rather than texts, so a failure does not print forty thousand characters.
  EXPECT_EQ(form.Edit1ProxyServer->text().size(), static_cast<qsizetype>(v.Proxy.size()));
  Press(form, form.BTOK);
  EXPECT_TRUE(form.Confirmed());
  EXPECT_EQ(Text("Proxy"), v.Proxy);
  EXPECT_EQ(Text("Port"), v.Port);
}

TEST_F(Dialog, TypingInTheProxyBoxesStoresOnlyOnOk) {
  settings::Values v;
  v.Proxy = "old.example";
  v.Port = "80";
  Store(v);
  TForm2 form(nullptr, Recorded());
  ShowForInput(form);
  form.PageControl1->setCurrentWidget(form.TabSheet4);
  // The server box is cleared and the port box fully selected, so the typed text replaces the old
  // text instead of joining it.
  form.Edit1ProxyServer->clear();
  QTest::keyClicks(form.Edit1ProxyServer, "new.example");
  form.Edit2Port->selectAll();
  QTest::keyClicks(form.Edit2Port, "8080");
  // Typing alone has not written anything, either to the store or to the form's own copies.
  EXPECT_TRUE(writes.empty());
  EXPECT_EQ(Text("Proxy"), "old.example");
  EXPECT_EQ(form.FProxy, "old.example");  // the working copy of the opening stays
  EXPECT_EQ(form.FPort, "80");
  Press(form, form.BTOK);
  EXPECT_EQ(Text("Proxy"), "new.example");
  EXPECT_EQ(Text("Port"), "8080");
}

TEST_F(Dialog, TextsAreUtf8BothWays) {
  settings::Values v;
  // The Proxy text holds a two-byte UTF-8 sequence, which has to reach the line edit as one
  // character.
  v.Proxy = "pr\xC3\xB6xy.example";  // "pröxy"
  Store(v);
  TForm2 form(nullptr, Recorded());
  EXPECT_EQ(form.Edit1ProxyServer->text(), QString::fromUtf8("pr\xC3\xB6xy.example"));
  // A three-byte UTF-8 character goes in through QString; after OK the same three bytes must be
  // stored.
  form.Edit2Port->setText(QString::fromUtf8("\xE2\x82\xAC"));
  form.BTOKClick(form.BTOK);
  EXPECT_EQ(Text("Proxy"), "pr\xC3\xB6xy.example");
  EXPECT_EQ(Text("Port"), "\xE2\x82\xAC");
}

TEST_F(Dialog, CancelAndTheCloseBoxWriteNothing) {
  Store(settings::Values{});
  // The same stored defaults serve both passes. Each pass edits a box and a fader before closing,
  // so a write would show in the checks below.
  for (bool closeBox : {false, true}) {
    TForm2 form(nullptr, Recorded());
    form.CheckBox2time->setChecked(true);
    // SetValue moves the fader without calling its handler, which is enough to make the dialog
    // hold a changed value.
    form.FD_SOUND->SetValue(3);
    ShowForInput(form);
    if (closeBox)
      form.close();
    else
      Press(form, form.BTCancel);
    EXPECT_FALSE(form.isVisible());
  }
  EXPECT_TRUE(writes.empty());
  // Both values are still the stored defaults after both ways of closing.
  EXPECT_EQ(Int("ShowTime"), 0);
  EXPECT_EQ(Int("SoundVolume"), 200);
}

TEST_F(Dialog, EnterAndEscapePressNeitherButton) {
  Store(settings::Values{});
  TForm2 form(nullptr, Recorded());
  QWindow* window = ShowForInput(form);
  // Each key is sent both to the window and to the form itself. None of them may act as OK or
  // Cancel.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) {
    QTest::keyClick(window, key);
    QTest::keyClick(&form, key);
  }
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(writes.empty());
}

TEST_F(Dialog, AltOPressesOkAndAltCCancel) {
  Store(settings::Values{});
  {
    TForm2 form(nullptr, Recorded());
    QWindow* window = ShowForInput(form);
    // Focus is put on a check box, so the Alt+C shortcut has to work from a control that is not a
    // button.
    form.CheckBox2news->setFocus();
    QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(writes.empty());
  }
  {
    TForm2 form(nullptr, Recorded());
    QWindow* window = ShowForInput(form);
    form.CheckBox2news->setChecked(true);
    form.FD_SOUND->setFocus();
    // Left steps the focused sound fader down one step of 8, from 200 to 192. That is the
    // SoundVolume the last check expects.
    QTest::keyClick(window, Qt::Key_Left);
    QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Confirmed());
  }
  EXPECT_EQ(Int("ShowNews"), 1);
  EXPECT_EQ(Int("SoundVolume"), settings::Values{}.SoundVolume - 8);
}

TEST_F(Dialog, ARefusedWriteIsShownAndTheDialogStaysOpen) {
  Store(settings::Values{});
  TForm2 form(nullptr, Recorded());
  ShowForInput(form);
  form.CheckBox2news->setChecked(true);
  // Nothing can take the lock beside the key, so the store refuses every write.
  fs::path lock = ShowKeyFile();
  lock += ".lock";
  fs::remove(lock);
  fs::create_directory(lock);
  // The file's bytes from before OK are kept, to show afterwards that nothing at all reached it.
  const std::string before = ReadFile(ShowKeyFile());
  testing::internal::CaptureStderr();
  const SeenBox box = WatchMessageBoxes([&] { form.BTOKClick(form.BTOK); });
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(box.count, 1);
  // The store's text, then the reason: the twelve went as one change, and none of them was written.
  EXPECT_EQ(box.text.toStdString().rfind("Failed to set data for 'Brightness'\n", 0), 0u)
      << box.text.toStdString();
  EXPECT_NE(box.text.toStdString().find("Nothing was changed."), std::string::npos) << box.text.toStdString();
  EXPECT_EQ(box.title.toStdString(), "Screensaver Configuration");
  // One batched call means a single attempt, and all twelve names are logged although none of them
  // were written.
  EXPECT_EQ(writes, kStoreOrder);  // one change, tried once
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.Confirmed());
  EXPECT_EQ(ReadFile(ShowKeyFile()), before);
  // Once the store takes writes again, OK stores what is still in the dialog.
  fs::remove(lock);
  form.BTOKClick(form.BTOK);
  EXPECT_TRUE(form.Confirmed());
  EXPECT_EQ(Int("ShowNews"), 1);
}

TEST_F(Dialog, OkKeepsTheKeysOtherValues) {
  Store(settings::Values{});
  // These three values are not among the twelve. OK has to leave them in the key as they are.
  ASSERT_TRUE(settings::WriteAKey(kKey, "DirectoryHost", "directory.example:8080"));
  ASSERT_TRUE(settings::WriteAKey(kKey, "WeatherHost", "http://weather.example"));
  ASSERT_TRUE(settings::WriteAKey(kKey, "WeatherService", "forecastrss"));
  TForm2 form(nullptr, Recorded());
  form.CheckBox2time->setChecked(true);
  form.BTOKClick(form.BTOK);
  ASSERT_TRUE(form.Confirmed());
  EXPECT_EQ(Int("ShowTime"), 1);
  EXPECT_EQ(Text("DirectoryHost"), "directory.example:8080");
  EXPECT_EQ(Text("WeatherHost"), "http://weather.example");
  EXPECT_EQ(Text("WeatherService"), "forecastrss");
}

TEST_F(Dialog, MoreScreensaversOpensTheMakersPage) {
  std::vector<std::pair<std::string, std::string>> opened;
  // The opener only records the verb and file and reports success, so no real page opens during
  // the test.
  shell::SetOpener([&](const std::string& verb, const std::string& file) {
    opened.emplace_back(verb, file);
    return true;
  });
  Store(settings::Values{});
  TForm2 form(nullptr, Recorded());
  QWindow* window = ShowForInput(form);
  const QPoint on = form.Label5->mapTo(&form, QPoint(10, 5));
  // Only the left click counts. The right click, and a left press released 300 pixels below the
  // label, open nothing.
  QTest::mouseClick(window, Qt::LeftButton, {}, on);
  QTest::mouseClick(window, Qt::RightButton, {}, on);                    // not a click
  QTest::mousePress(window, Qt::LeftButton, {}, on);                     // pressed on it,
  QTest::mouseRelease(window, Qt::LeftButton, {}, on + QPoint(0, 300));  // released elsewhere
  ASSERT_EQ(opened.size(), 1u);
  // From the keyboard: Tab reaches it after Cancel; Enter or Space opens the page.
  form.BTCancel->setFocus();
  ASSERT_EQ(form.focusWidget(), form.BTCancel);
  QTest::keyClick(window, Qt::Key_Tab);
  ASSERT_EQ(form.focusWidget(), form.Label5);
  // Return and Space each open the page and Escape does not, which brings the count from 1 to 3.
  QTest::keyClick(window, Qt::Key_Return);
  QTest::keyClick(window, Qt::Key_Space);
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_EQ(opened.size(), 3u);
  opened.resize(1);
  // The opener is reset before the remaining assertions. The later checks look only at the first,
  // mouse-made entry.
  shell::SetOpener({});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, "open");
  EXPECT_EQ(opened[0].second, std::string("http://") + config::kMakerHost + "/screensavers.htm");
  // Label5 shows the pointing-hand cursor.
  EXPECT_EQ(form.Label5->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(writes.empty());
}

}  // namespace
