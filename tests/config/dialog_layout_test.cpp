// TForm2's window and components: caption, fixed client size, colours, every component's place,
// size, caption and face, the pages in order, the note's three lines and the tab order.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QTabBar>

#include "QtApp.h"
#include "TempHive.h"
#include "config/Configuration.h"
#include "config/DialogLook.h"

namespace {

using config::TForm2;

class Layout : public TempHive {
 protected:
  void SetUp() override {
    TempHive::SetUp();
    TestApp();
    form = std::make_unique<TForm2>();
  }
  std::unique_ptr<TForm2> form;
};

TEST_F(Layout, TheWindow) {
  EXPECT_EQ(form->windowTitle().toStdString(), "Screensaver Configuration");
  EXPECT_EQ(form->size(), QSize(539, 576));
  EXPECT_EQ(form->minimumSize(), QSize(539, 576));
  EXPECT_EQ(form->maximumSize(), QSize(539, 576));
  const Qt::WindowFlags flags = form->windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(0x6B, 0x70, 0x85));
  EXPECT_EQ(form->font().pixelSize(), 13);
  // Centred on the screen.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(std::abs(form->geometry().center().x() - area.center().x()), 1);
  EXPECT_LE(std::abs(form->geometry().center().y() - area.center().y()), 1);
}

TEST_F(Layout, EveryComponentAtItsPlace) {
  const struct {
    const char* name;
    QWidget* widget;
    QRect geometry;  // an empty size: takes the size of its text
  } cases[] = {
      {"Image1", form->Image1, {-1, -1, 546, 90}},
      {"Image2", form->Image2, {336, 12, 183, 134}},
      {"Label6", form->Label6, {16, 100, 0, 0}},
      {"Label5", form->Label5, {48, 122, 0, 0}},
      {"Panel1", form->Panel1, {20, 155, 500, 373}},
      {"PageControl1", form->PageControl1, {0, 0, 500, 373}},
      {"BTCancel", form->BTCancel, {20, 539, 76, 26}},
      {"BTOK", form->BTOK, {442, 539, 76, 26}},
      {"Label12", form->Label12, {198, 543, 0, 0}},
      {"Label1", form->Label1, {82, 16, 0, 0}},
      {"FD_BRIGHT", form->FD_BRIGHT, {200, 13, 199, 24}},
      {"Label4", form->Label4, {377, 36, 0, 0}},
      {"Label2", form->Label2, {98, 66, 0, 0}},
      {"FD_SOUND", form->FD_SOUND, {201, 61, 199, 24}},
      {"Label3", form->Label3, {377, 84, 0, 0}},
      {"GroupBox1", form->GroupBox1, {87, 103, 323, 223}},
      {"CheckBox1transp", form->CheckBox1transp, {15, 18, 297, 17}},
      {"CheckBox2time", form->CheckBox2time, {86, 49, 97, 17}},
      {"CheckBox2weather", form->CheckBox2weather, {86, 76, 226, 17}},
      {"CheckBox2news", form->CheckBox2news, {86, 103, 168, 17}},
      {"CheckBox1Proxy", form->CheckBox1Proxy, {86, 129, 179, 17}},
      {"StaticText2", form->StaticText2, {7, 169, 306, 44}},
      {"Label22", form->Label22, {183, 107, 0, 0}},
      {"Label23", form->Label23, {81, 156, 0, 0}},
      {"Edit1ProxyServer", form->Edit1ProxyServer, {176, 153, 239, 21}},
      {"Label24", form->Label24, {138, 197, 0, 0}},
      {"Edit2Port", form->Edit2Port, {176, 195, 46, 21}},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.widget, nullptr) << c.name;
    EXPECT_EQ(c.widget->pos(), c.geometry.topLeft()) << c.name;
    if (c.geometry.width() > 0)
      EXPECT_EQ(c.widget->size(), c.geometry.size()) << c.name;
    else
      EXPECT_EQ(c.widget->size(), c.widget->sizeHint()) << c.name;
  }
  // The pages' components sit on their pages, the group's in the group.
  EXPECT_EQ(form->FD_BRIGHT->parentWidget(), form->TabSheet1);
  EXPECT_EQ(form->CheckBox1Proxy->parentWidget(), form->GroupBox1);
  EXPECT_EQ(form->Edit2Port->parentWidget(), form->TabSheet4);
}

TEST_F(Layout, CaptionsFacesAndColours) {
  const QColor light(0xC8, 0xCA, 0xD2), dark(0x59, 0x5D, 0x72), black(Qt::black);
  const struct {
    QLabel* label;
    const char* caption;
    const char* family;
    int pixels;
    bool bold, underline;
    QColor colour;
  } cases[] = {
      {form->Label6, "Sorvanta", "DejaVu Sans", 16, true, false, light},
      {form->Label5, "More screensavers", "DejaVu Sans", 11, false, true, light},
      {form->Label12, nullptr, "Liberation Sans", 11, false, false, light},
      {form->Label1, "Video Brightness:", "DejaVu Sans", 13, false, false, dark},
      {form->Label4, "Max", "DejaVu Sans", 11, false, false, black},
      {form->Label2, "Sound Volume:", "DejaVu Sans", 13, false, false, dark},
      {form->Label3, "Max", "DejaVu Sans", 11, false, false, black},
      {form->StaticText2, nullptr, "Liberation Sans", 11, false, false, dark},
      {form->Label22, "Setup HTTP Proxy:", "DejaVu Sans", 13, true, false, dark},
      {form->Label23, "Proxy Server:", "DejaVu Sans", 13, false, false, black},
      {form->Label24, "Port:", "DejaVu Sans", 13, false, false, black},
  };
  for (const auto& c : cases) {
    const std::string name = c.caption ? c.caption : c.label->text().toStdString();
    if (c.caption) {
      EXPECT_EQ(c.label->text().toStdString(), c.caption);
    }
    // The built-in face is the one actually used, whatever the desktop has.
    EXPECT_EQ(QFontInfo(c.label->font()).family().toStdString(), c.family) << name;
    EXPECT_EQ(c.label->font().pixelSize(), c.pixels) << name;
    EXPECT_EQ(c.label->font().bold(), c.bold) << name;
    EXPECT_EQ(c.label->font().underline(), c.underline) << name;
    EXPECT_EQ(c.label->palette().color(QPalette::WindowText), c.colour) << name;
  }
  EXPECT_EQ(form->GroupBox1->title().toStdString(), " Gadgets ");
  EXPECT_EQ(form->CheckBox1transp->text().toStdString(), "Transparency of background");
  EXPECT_EQ(form->CheckBox2time->text().toStdString(), "Show Time");
  EXPECT_EQ(form->CheckBox2weather->text().toStdString(), "Show Weather Information");
  EXPECT_EQ(form->CheckBox2news->text().toStdString(), "Show News Channel");
  EXPECT_EQ(form->CheckBox1Proxy->text().toStdString(), "Use HTTP Proxy");
  EXPECT_EQ(form->CheckBox2news->palette().color(QPalette::WindowText), black);
  EXPECT_EQ(QFontInfo(form->Edit1ProxyServer->font()).family().toStdString(), "Liberation Sans");
  EXPECT_EQ(form->Edit2Port->font().pixelSize(), 11);
}

TEST_F(Layout, TheNoticeNamesTheLicenceInItsTip) {
  EXPECT_EQ(form->Label12->text().toStdString(), "Sorvanta, a free screen saver for Linux desktops");
  EXPECT_NE(form->Label12->toolTip().toStdString().find("MIT licence"), std::string::npos);
}

TEST_F(Layout, ThePagesInOrder) {
  ASSERT_EQ(form->PageControl1->count(), 4);
  const char* captions[] = {"Configuration", "Weather", "RSS News", "Proxy"};
  QWidget* sheets[] = {form->TabSheet1, form->TabSheet2, form->TabSheet3, form->TabSheet4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(form->PageControl1->tabText(i).toStdString(), captions[i]);
    EXPECT_EQ(form->PageControl1->widget(i), sheets[i]);
  }
  EXPECT_EQ(form->PageControl1->currentIndex(), 0);
}

TEST_F(Layout, TheNoteReadsAsThreeLines) {
  const std::string note = "NOTES:  While screensaver is running, you can press:" + std::string(33, ' ') +
                           "- F2 - for obtaining the detailed information of news" + std::string(24, ' ') +
                           "- F3 - for obtaining the detailed information of weather";
  EXPECT_EQ(form->StaticText2->text().toStdString(), note);
  EXPECT_TRUE(form->StaticText2->wordWrap());
  const QFontMetrics metrics(form->StaticText2->font());
  const QRect used = metrics.boundingRect(
      QRect(0, 0, 306, 1000), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, form->StaticText2->text());
  EXPECT_EQ((used.height() - metrics.height()) / metrics.lineSpacing() + 1, 3) << used.height();
  EXPECT_LE(used.height(), 44);
  // Each line starts where the note means it to.
  for (const char* line : {"- F2 - for obtaining the detailed information of news",
                           "- F3 - for obtaining the detailed information of weather"})
    EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(line)), 306) << line;
}

TEST_F(Layout, TheTabOrderFollowsTheGroup) {
  std::vector<QWidget*> chain;
  QWidget* w = form->CheckBox1transp;
  for (int i = 0; i < 7; ++i) {
    chain.push_back(w);
    w = w->nextInFocusChain();
    while (w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
  }
  const std::vector<QWidget*> expected = {form->CheckBox1transp, form->CheckBox2time,  form->CheckBox2weather,
                                          form->CheckBox2news,   form->CheckBox1Proxy, form->Edit1ProxyServer,
                                          form->Edit2Port};
  EXPECT_EQ(chain, expected);
}

// On each page, Tab from the tab bar visits that page's controls in their order, then the two
// faders (on the first page), then OK and Cancel and the "More screensavers" link, and comes back
// to the tab bar.
TEST_F(Layout, TabVisitsEveryPageThenTheFadersAndTheButtons) {
  ShowForInput(*form);
  const auto stops = [&] {
    std::vector<QWidget*> seen;
    QWidget* w = form->PageControl1->focusProxy() ? form->PageControl1->focusProxy() : form->PageControl1;
    for (int i = 0; i < 30; ++i) {
      do w = w->nextInFocusChain();
      while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled());
      if (w == form->PageControl1 || w == form->PageControl1->focusProxy() ||
          w->parentWidget() == form->PageControl1)
        break;
      seen.push_back(w);
    }
    return seen;
  };
  const struct {
    QWidget* page;
    std::vector<QWidget*> order;
  } cases[] = {
      {form->TabSheet1,
       {form->CheckBox1transp, form->CheckBox2time, form->CheckBox2weather, form->CheckBox2news,
        form->CheckBox1Proxy, form->FD_BRIGHT, form->FD_SOUND, form->BTOK, form->BTCancel, form->Label5}},
      {form->TabSheet2,
       {form->ComboBox1Country, form->ComboBox1City, form->ComboBox1Units, form->BTOK, form->BTCancel,
        form->Label5}},
      {form->TabSheet3,
       {form->UrlNews, form->ComboBox1Category, form->ComboBox2TitleNews, form->BTOK, form->BTCancel,
        form->Label5}},
      {form->TabSheet4, {form->Edit1ProxyServer, form->Edit2Port, form->BTOK, form->BTCancel, form->Label5}},
  };
  for (const auto& c : cases) {
    form->FDirectoryPending = false;  // the news page loads nothing here
    form->PageControl1->setCurrentWidget(c.page);
    EXPECT_EQ(stops(), c.order) << c.page->accessibleName().toStdString();
  }
}

TEST_F(Layout, ThePicturesAreBuiltIn) {
  EXPECT_EQ(form->Image1->pixmap().size(), QSize(546, 90));
  const QImage laptop = form->Image2->pixmap().toImage();
  ASSERT_EQ(laptop.size(), QSize(183, 134));
  // The laptop's white background is left out, the laptop itself is not.
  EXPECT_EQ(qAlpha(laptop.pixel(0, 133)), 0);
  EXPECT_EQ(qAlpha(laptop.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(laptop.pixel(90, 50)), 255);
  EXPECT_EQ(form->BTOK->Ground_off().size(), QSize(76, 26));
  EXPECT_EQ(form->BTCancel->Ground_on().size(), QSize(76, 26));
  EXPECT_EQ(form->FD_SOUND->Ground().size(), QSize(199, 24));
  EXPECT_EQ(form->FD_SOUND->Knob().size(), QSize(34, 16));
}

}  // namespace
