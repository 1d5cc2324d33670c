// TForm2's window and components: caption, fixed client size, colours, where the user sees each
// control on each page, captions and faces, the pages in order, the note's three lines and the tab
// order.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QTabBar>
#include <map>
#include <string>
#include <vector>

#include "QtApp.h"
#include "config/Configuration.h"
#include "config/DialogLook.h"
#include "support/TempHive.h"

namespace {

using config::TForm2;

// Each test gets a fresh hive from TempHive, then TestApp, then a new TForm2 built with its
// default arguments; the form is built last, after both set-up steps have run.
class Layout : public TempHive {
 protected:
  void SetUp() override {
    TempHive::SetUp();
    TestApp();
    form = std::make_unique<TForm2>();
  }
  // Owned by the fixture, so each test has its own form; gtest destroys the fixture after
  // TearDown, so the form outlives TempHive::TearDown.
  std::unique_ptr<TForm2> form;
};

// The minimum and maximum sizes equal the size, so the client area cannot be resized; only the
// close button may be offered.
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
  // pixelSize is -1 when a font is sized in points, so 13 here also shows the size was set in
  // pixels.
  EXPECT_EQ(form->font().pixelSize(), 13);
  // Centred on the screen.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // One pixel of slack, because QRect's centre halves an odd span: for an area 1920 wide, the
  // centre is (0+1919)/2 = 959, and a 539-wide window left at 690 has right 1228 and centre
  // (690+1228)/2 = 959.
  EXPECT_LE(std::abs(form->geometry().center().x() - area.center().x()), 1);
  EXPECT_LE(std::abs(form->geometry().center().y() - area.center().y()), 1);
}

// Where the user sees each control once the dialog is on the screen: every page's controls lie
// inside the window and none covers another, each caption stands beside (left of or just above)
// the field it names, and the fields of a page read from top to bottom in the order they depend on
// each other.
TEST_F(Layout, WhatTheUserSeesOnEveryPage) {
  // Shown first, because isVisible is true only for a widget whose window and ancestors are shown,
  // and the walk below skips nothing that is hidden.
  ShowForInput(*form);
  // The form's own rect starts at 0,0, the same origin as every rectangle placed() returns.
  const QRect window = form->rect();
  // Where a control shows on the window: a caption's text where it is drawn, any other control
  // its whole area.
  const auto placed = [&](const QWidget* w) {
    // Starts from the widget's whole area. A label with text is narrowed to its text's bounding
    // box inside its contents rect, so a wide label whose short "Max" is left-aligned only claims
    // the pixels of "Max", not the empty space beside it.
    QRect area(QPoint(0, 0), w->size());
    if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty()) {
      // Word wrap is added to the alignment so a wrapping label is measured over all its lines
      // rather than as one long line.
      const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
      area = QFontMetrics(label->font()).boundingRect(label->contentsRect(), flags, label->text());
    }
    // mapTo gives the widget's origin in the form's coordinates, through the page, the page stack
    // and the group box.
    return area.translated(w->mapTo(form.get(), QPoint(0, 0)));
  };
  // Only used to name a control in failure messages; the macro stores each member under its own
  // spelled-out name.
  std::map<const QWidget*, std::string> names;
#define NAMED(member) names[form->member] = #member
  NAMED(Label6), NAMED(Label5), NAMED(Image2), NAMED(Label12), NAMED(BTOK), NAMED(BTCancel), NAMED(Label1);
  NAMED(FD_BRIGHT), NAMED(Label4), NAMED(Label2), NAMED(FD_SOUND), NAMED(Label3), NAMED(CheckBox1transp);
  NAMED(CheckBox2time), NAMED(CheckBox2weather), NAMED(CheckBox2news), NAMED(CheckBox1Proxy),
      NAMED(StaticText2);
  NAMED(Label13), NAMED(Label14), NAMED(ComboBox1Country), NAMED(Label15), NAMED(ComboBox1City),
      NAMED(Label16);
  NAMED(ComboBox1Units), NAMED(StaticText1), NAMED(Label17), NAMED(Label18), NAMED(StaticText3),
      NAMED(Label19);
  NAMED(UrlNews), NAMED(Label20), NAMED(ComboBox1Category), NAMED(Label21), NAMED(ComboBox2TitleNews);
  NAMED(StaticText4), NAMED(Label22), NAMED(Label23), NAMED(Edit1ProxyServer), NAMED(Label24),
      NAMED(Edit2Port);
#undef NAMED
  // What every page shows around it: the banner's texts, the laptop, the notice and the buttons.
  const std::vector<QWidget*> around = {form->Label6,  form->Label5, form->Image2,
                                        form->Label12, form->BTOK,   form->BTCancel};
  // Per page: every control the user should see, the caption and field pairs to check, and the
  // fields that must read from top to bottom.
  const struct {
    QWidget* page;
    std::vector<QWidget*> controls;
    std::vector<std::pair<QWidget*, QWidget*>> captions;  // a caption and the field it names
    std::vector<QWidget*> downwards;                      // read in this order, top to bottom
  } pages[] = {
      {form->TabSheet1,
       {form->Label1, form->FD_BRIGHT, form->Label4, form->Label2, form->FD_SOUND, form->Label3,
        form->CheckBox1transp, form->CheckBox2time, form->CheckBox2weather, form->CheckBox2news,
        form->CheckBox1Proxy, form->StaticText2},
       {{form->Label1, form->FD_BRIGHT}, {form->Label2, form->FD_SOUND}},
       {form->FD_BRIGHT, form->FD_SOUND, form->CheckBox1transp, form->CheckBox2time, form->CheckBox2weather,
        form->CheckBox2news, form->CheckBox1Proxy, form->StaticText2}},
      {form->TabSheet2,
       {form->Label13, form->Label14, form->ComboBox1Country, form->Label15, form->ComboBox1City,
        form->Label16, form->ComboBox1Units, form->StaticText1},
       {{form->Label14, form->ComboBox1Country},
        {form->Label15, form->ComboBox1City},
        {form->Label16, form->ComboBox1Units}},
       {form->Label13, form->ComboBox1Country, form->ComboBox1City, form->ComboBox1Units}},
      {form->TabSheet3,
       {form->Label17, form->Label18, form->StaticText3, form->Label19, form->UrlNews, form->Label20,
        form->ComboBox1Category, form->Label21, form->ComboBox2TitleNews, form->StaticText4},
       {{form->Label18, form->StaticText3},
        {form->Label19, form->UrlNews},
        {form->Label20, form->ComboBox1Category},
        {form->Label21, form->ComboBox2TitleNews}},
       {form->Label17, form->StaticText3, form->UrlNews, form->ComboBox1Category, form->ComboBox2TitleNews,
        form->StaticText4}},
      {form->TabSheet4,
       {form->Label22, form->Label23, form->Edit1ProxyServer, form->Label24, form->Edit2Port},
       {{form->Label23, form->Edit1ProxyServer}, {form->Label24, form->Edit2Port}},
       {form->Label22, form->Edit1ProxyServer, form->Edit2Port}},
  };
  for (const auto& page : pages) {
    form->FDirectoryPending = false;  // the news page loads nothing here
    form->PageControl1->setCurrentWidget(page.page);
    // Puts the current tab's caption into every failure raised while this page is being checked.
    SCOPED_TRACE(form->PageControl1->tabText(form->PageControl1->currentIndex()).toStdString());
    // The banner, laptop, notice and buttons lie outside the page control, so they are checked
    // again against each page's controls.
    std::vector<QWidget*> seen = around;
    seen.insert(seen.end(), page.controls.begin(), page.controls.end());
    for (QWidget* w : seen) {
      // A null member ends the test here, before it is dereferenced below.
      ASSERT_NE(w, nullptr);
      // operator[] would insert an empty name for an unknown widget; every widget checked here was
      // named above.
      const std::string& name = names[w];
      EXPECT_TRUE(w->isVisible()) << name;
      // An empty box means the control has no area, or a caption has no drawable text.
      EXPECT_FALSE(placed(w).isEmpty()) << name;
      EXPECT_TRUE(window.contains(placed(w))) << name << " lies partly outside the window";
    }
    // Every unordered pair is checked once, since j starts past i: the first page's 6 surrounding
    // and 12 own controls give 18·17/2 = 153 pairs.
    for (std::size_t i = 0; i < seen.size(); ++i)
      for (std::size_t j = i + 1; j < seen.size(); ++j) {
        // A caption's box takes the font's whole line height: sharing one edge row with the
        // control beside it covers nothing the user reads.
        const QRect both = placed(seen[i]) & placed(seen[j]);
        // A one-row or one-column overlap passes: a caption whose bottom row is 99 and a field
        // whose top row is also 99 intersect in a box of height 1.
        EXPECT_TRUE(both.isEmpty() || both.width() <= 1 || both.height() <= 1)
            << names[seen[i]] << " covers " << names[seen[j]];
      }
    // Left of: the caption ends at or before the field, at most 40 px short of it, and its
    // vertical centre falls within the field's rows. Above: it ends at most 12 px over the field
    // and spans horizontally from at or left of the field's centre to at least the field's left
    // edge. A caption at x 10..90, y 20..35 and a field at x 100..250, y 18..40 pass as "left of":
    // a gap of 10 and a centre of 27.
    for (const auto& [caption, field] : page.captions) {
      const QRect c = placed(caption), f = placed(field);
      const bool leftOf = c.right() <= f.left() && f.left() - c.right() <= 40 && c.center().y() >= f.top() &&
                          c.center().y() <= f.bottom();
      const bool above = c.bottom() <= f.top() && f.top() - c.bottom() <= 12 && c.left() <= f.center().x() &&
                         c.right() >= f.left();
      EXPECT_TRUE(leftOf || above) << names[caption] << " is not beside " << names[field];
    }
    // Each field's top must not be above the previous one's bottom; equal rows are accepted, so
    // neighbours may share one edge row.
    for (std::size_t i = 1; i < page.downwards.size(); ++i)
      EXPECT_GE(placed(page.downwards[i]).top(), placed(page.downwards[i - 1]).bottom())
          << names[page.downwards[i]] << " is not below " << names[page.downwards[i - 1]];
  }
  // The pages' components sit on their pages, the group's in the group.
  EXPECT_EQ(form->FD_BRIGHT->parentWidget(), form->TabSheet1);
  EXPECT_EQ(form->CheckBox1Proxy->parentWidget(), form->GroupBox1);
  EXPECT_EQ(form->Edit2Port->parentWidget(), form->TabSheet4);
}

// Label12 and StaticText2 have no caption in the table; their text is checked by other tests, so
// it is only used here to name them.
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
    // WindowText is the role QLabel draws its text with.
    EXPECT_EQ(c.label->palette().color(QPalette::WindowText), c.colour) << name;
  }
  // The group's title keeps a space on each side.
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
  // find returns npos when the phrase is missing from the tip.
  EXPECT_NE(form->Label12->toolTip().toStdString().find("MIT licence"), std::string::npos);
}

TEST_F(Layout, ThePagesInOrder) {
  // Asserted first so the loop below can index tabs 0 to 3; widget(i) checks the sheets' order,
  // not only the captions.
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
  // The runs of 33 and 24 spaces make each "- F" line start a new line once the text wraps at 306
  // pixels.
  const std::string note = "NOTES:  While screensaver is running, you can press:" + std::string(33, ' ') +
                           "- F2 - for obtaining the detailed information of news" + std::string(24, ' ') +
                           "- F3 - for obtaining the detailed information of weather";
  EXPECT_EQ(form->StaticText2->text().toStdString(), note);
  EXPECT_TRUE(form->StaticText2->wordWrap());
  const QFontMetrics metrics(form->StaticText2->font());
  // The tall 1000-pixel box never cuts the text, so the rectangle's height counts every wrapped
  // line.
  const QRect used = metrics.boundingRect(
      QRect(0, 0, 306, 1000), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, form->StaticText2->text());
  // The first line takes one font height and each further line one line spacing: three lines give
  // height + 2·spacing, and 2·spacing / spacing + 1 = 3.
  EXPECT_EQ((used.height() - metrics.height()) / metrics.lineSpacing() + 1, 3) << used.height();
  EXPECT_LE(used.height(), 44);
  // Each line starts where the note means it to.
  for (const char* line : {"- F2 - for obtaining the detailed information of news",
                           "- F3 - for obtaining the detailed information of weather"})
    EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(line)), 306) << line;
}

// The form is not shown, so the chain is walked by widget order alone, skipping only widgets that
// take no focus; the proxy's edits must come straight after the group's check boxes.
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
  // Shown here, because stops() skips hidden widgets, leaving only the current page's controls.
  ShowForInput(*form);
  // Starts at the tab bar when the page control has a focus proxy, else at the control. It steps
  // along the focus chain, skipping widgets that take no Tab focus or are hidden or disabled, and
  // stops on coming back to the page control, its proxy or a direct child of it. The cap of 30
  // stops ends a chain that never comes back.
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
    // Only a label for a failure, empty if the page has no accessible name.
    EXPECT_EQ(stops(), c.order) << c.page->accessibleName().toStdString();
  }
}

TEST_F(Layout, ThePicturesAreBuiltIn) {
  // Banner and laptop pictures come from the form itself; only their sizes and transparency are
  // checked.
  EXPECT_EQ(form->Image1->pixmap().size(), QSize(546, 90));
  const QImage laptop = form->Image2->pixmap().toImage();
  ASSERT_EQ(laptop.size(), QSize(183, 134));
  // The laptop's white background is left out, the laptop itself is not.
  EXPECT_EQ(qAlpha(laptop.pixel(0, 133)), 0);
  EXPECT_EQ(qAlpha(laptop.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(laptop.pixel(90, 50)), 255);
  // The buttons' faces and the fader's ground and knob are checked by size only.
  EXPECT_EQ(form->BTOK->Ground_off().size(), QSize(76, 26));
  EXPECT_EQ(form->BTCancel->Ground_on().size(), QSize(76, 26));
  EXPECT_EQ(form->FD_SOUND->Ground().size(), QSize(199, 24));
  EXPECT_EQ(form->FD_SOUND->Knob().size(), QSize(34, 16));
}

}  // namespace
