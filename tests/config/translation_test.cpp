// The dialog in the user's language: the session's locale chooses the translation (this program
// runs with LANG=de_DE.UTF-8 and neither LANGUAGE nor LC_ALL nor LC_MESSAGES set), English stays
// byte for byte where there is none, and every caption of every language fits its place in the
// fixed layout (a translator shortens, the dialog never clips).
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTabBar>

#include "QtApp.h"
#include "config/Configuration.h"
#include "config/DialogLook.h"
#include "config/Translations.h"
#include "support/TempHive.h"

namespace {

using config::TForm2;

class Language : public TempHive {
 protected:
  void SetUp() override {
    TempHive::SetUp();
    TestApp();
  }
  void TearDown() override {
    config::UseTranslation(QLocale::c());
    TempHive::TearDown();
  }
};

TEST_F(Language, TheSessionsLocaleChoosesGerman) {
  ASSERT_EQ(qgetenv("LANG"), "de_DE.UTF-8") << "run by ctest with the session's locale set";
  ASSERT_TRUE(config::UseSessionLanguage());
  TForm2 form;
  EXPECT_EQ(form.windowTitle().toStdString(), "Bildschirmschoner-Einstellungen");
  EXPECT_EQ(form.PageControl1->tabText(0).toStdString(), "Einstellungen");
  EXPECT_EQ(form.PageControl1->tabText(1).toStdString(), "Wetter");
  EXPECT_EQ(form.Label1->text().toStdString(), "Helligkeit:");
  EXPECT_EQ(form.CheckBox2time->text().toStdString(), "Uhrzeit");
  EXPECT_EQ(form.Label14->text().toStdString(), "Land auswählen:");
  EXPECT_EQ(form.ComboBox1Units->itemText(1).toStdString(), "Grad Celsius");
  EXPECT_EQ(form.StaticText3->text().toStdString(), "Nicht verfügbar  ");
  EXPECT_EQ(form.BTCancel->accessibleName().toStdString(), "Abbruch");
  EXPECT_EQ(form.FD_BRIGHT->accessibleName().toStdString(), "Helligkeit");
  // The Cancel button carries the German caption: its picture is not the English one.
  EXPECT_NE(form.BTCancel->Ground_off(), config::BuiltInPicture("ButtonCancelUp"));
  EXPECT_EQ(form.BTCancel->Ground_off().size(), QSize(76, 26));
  // "OK" is "OK" in German too: the drawn picture stays.
  EXPECT_EQ(form.BTOK->Ground_off(), config::BuiltInPicture("ButtonOKUp"));
}

TEST_F(Language, WithoutATranslationTheTextsAreEnglish) {
  for (const char* name : {"C", "en_US", "ko_KR"}) {
    EXPECT_FALSE(config::UseTranslation(QLocale(QString::fromLatin1(name)))) << name;
    TForm2 form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Screensaver Configuration") << name;
    EXPECT_EQ(form.GroupBox1->title().toStdString(), " Gadgets ") << name;
    EXPECT_EQ(form.StaticText2->text().toStdString(), TForm2::kNote) << name;
    EXPECT_EQ(form.BTCancel->Ground_off(), config::BuiltInPicture("ButtonCancelUp")) << name;
  }
}

TEST_F(Language, EveryLanguageIsBuiltInAndTranslatesEveryCaption) {
  QStringList languages = config::DialogLanguages();
  languages.sort();
  EXPECT_EQ(languages.join(QLatin1Char(' ')).toStdString(), "de es fr it ja pl pt_BR ru zh_CN");
  for (const QString& language : languages) {
    ASSERT_TRUE(config::UseTranslation(QLocale(language))) << language.toStdString();
    TForm2 form;
    // The label that stands for the product keeps its name; the others change.
    EXPECT_EQ(form.Label6->text().toStdString(), "Sorvanta");
    EXPECT_NE(form.windowTitle().toStdString(), "Screensaver Configuration") << language.toStdString();
    EXPECT_NE(form.Label2->text().toStdString(), "Sound Volume:") << language.toStdString();
    EXPECT_NE(form.StaticText1->text().toStdString(), TForm2::kWeatherNote) << language.toStdString();
  }
}

// Where each caption must end: a label takes the size of its text, so its room is up to the next
// control on its line (or the edge of its page); a fixed-size control must hold its text whole.
TEST_F(Language, EveryCaptionOfEveryLanguageFitsItsControl) {
  QStringList languages = config::DialogLanguages();
  languages.prepend(QStringLiteral("C"));
  for (const QString& language : languages) {
    config::UseTranslation(QLocale(language));
    TForm2 form;
    const std::string lang = language.toStdString();
    const int page = form.TabSheet1->width();
    const struct {
      QLabel* label;
      int right;  // the label's right edge must stay at or left of this, in its parent's pixels
    } labels[] = {
        {form.Label6, 336},  // under the banner, left of the laptop
        {form.Label5, 336},
        {form.Label12, 442 - 4},        // between Cancel and OK
        {form.Label1, 200 - 2},         // before the brightness fader
        {form.Label2, 201 - 2},         // before the volume fader
        {form.Label4, 200 + 199 + 16},  // under the fader's right end
        {form.Label3, 201 + 199 + 16},
        {form.Label22, page - 4},
        {form.Label23, 176 - 2},  // before the proxy server's box
        {form.Label24, 176 - 2},  // before the port's box
        {form.Label13, page - 4},
        {form.Label14, 71 + 345},  // over the lists
        {form.Label15, 71 + 345},
        {form.Label16, 71 + 345},
        {form.Label17, page - 4},
        {form.Label18, 71 + 345},
        {form.Label19, 71 + 345},
        {form.Label20, 71 + 345},
        {form.Label21, 71 + 345},
    };
    for (const auto& c : labels) {
      EXPECT_LE(c.label->x() + c.label->sizeHint().width(), c.right)
          << lang << ": \"" << c.label->text().toStdString() << "\"";
      EXPECT_EQ(c.label->size(), c.label->sizeHint()) << lang << ": " << c.label->text().toStdString();
    }
    for (QCheckBox* box : {form.CheckBox1transp, form.CheckBox2time, form.CheckBox2weather,
                           form.CheckBox2news, form.CheckBox1Proxy})
      EXPECT_LE(box->sizeHint().width(), box->width()) << lang << ": \"" << box->text().toStdString() << "\"";
    // The notes wrap inside their fixed boxes.
    for (QLabel* note : {form.StaticText1, form.StaticText2, form.StaticText3, form.StaticText4}) {
      const QFontMetrics metrics(note->font());
      const QRect used = metrics.boundingRect(QRect(0, 0, note->width(), 10000),
                                              Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, note->text());
      EXPECT_LE(used.width(), note->width()) << lang << ": " << note->text().toStdString();
      EXPECT_LE(used.height(), note->height() + 1) << lang << ": " << note->text().toStdString();
    }
    // The four tabs side by side in the page control, the group's title in its frame.
    EXPECT_LE(form.PageControl1->tabBar()->sizeHint().width(), form.PageControl1->width()) << lang;
    EXPECT_LE(QFontMetrics(form.GroupBox1->font()).horizontalAdvance(form.GroupBox1->title()) + 16,
              form.GroupBox1->width())
        << lang;
    // The units inside their list, beside its arrow.
    for (int i = 0; i < form.ComboBox1Units->count(); ++i)
      EXPECT_LE(QFontMetrics(form.ComboBox1Units->font()).horizontalAdvance(form.ComboBox1Units->itemText(i)),
                form.ComboBox1Units->width() - 30)
          << lang;
    // The buttons' captions inside the focus ring of their faces.
    for (const char* caption : {"OK", "Cancel"}) {
      const QString shown = QCoreApplication::translate("TForm2", caption);
      EXPECT_LE(QFontMetricsF(config::Verdana(12, true)).tightBoundingRect(shown).width(), 76 - 12)
          << lang << ": " << shown.toStdString();
    }
  }
}

}  // namespace
