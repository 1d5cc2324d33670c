// TForm2's window and components: every one at its pixel position, in the dialog's faces and
// colours, in the tab order the pages ask for.
#include "config/Configuration.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

#include "config/DialogLook.h"
#include "config/ErrorBox.h"
#include "controls/KeyColour.h"
#include "platform/http/HttpClient.h"
#include "settings/Settings.h"

namespace config {

namespace {

// The dialog's fixed client size in pixels. The constructor also uses it to centre the window.
constexpr int kClientWidth = 539;

// The dialog's texts in the session's language (English when there is no translation).
QString Tr(const char* text) {
  // The context "TForm2" is the same one QT_TRANSLATE_NOOP marks the captions with, so a marked
  // text and its lookup meet.
  return QCoreApplication::translate("TForm2", text);
}
constexpr int kClientHeight = 576;

// Both roles are set so the colour holds whichever one the widget paints its text with. Only this
// widget's palette changes.
void SetTextColour(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::Text, colour);
  w->setPalette(p);
}

// A label that takes the size of its text, like an auto-sized label.
template <typename Label = QLabel>
Label* MakeLabel(QWidget* parent, const char* caption, int x, int y, const QFont& font,
                 const QColor& colour) {
  // The margins are cleared before adjustSize so the label fits its text alone. It is sized before
  // it is moved, so (x, y) stays its top-left corner. `Label` lets a TClickLabel be built the same
  // way.
  auto* label = new Label(Tr(caption), parent);
  label->setFont(font);
  SetTextColour(label, colour);
  label->setContentsMargins(0, 0, 0, 0);
  label->adjustSize();
  label->move(x, y);
  return label;
}

// Unlike a label, a check box gets its whole rectangle, not a size taken from its caption.
QCheckBox* MakeCheckBox(QWidget* parent, const char* caption, int x, int y, int w, int h) {
  auto* box = new QCheckBox(Tr(caption), parent);
  box->setFont(Verdana(13));
  SetTextColour(box, Qt::black);
  box->setGeometry(x, y, w, h);
  return box;
}

// MakeSettingEdit supplies the edit; here it only gets its face and rectangle.
QLineEdit* MakeEdit(QWidget* parent, int x, int y, int w, int h) {
  QLineEdit* edit = MakeSettingEdit(parent);
  edit->setFont(MSSansSerif(11));
  edit->setGeometry(x, y, w, h);
  return edit;
}

// Every fader is 199 × 24 on the dialog's ground and knob pictures; only its position differs.
controls::TKHFADER* MakeFader(QWidget* parent, int x, int y) {
  auto* fader = new controls::TKHFADER(parent);
  fader->SetGround(DialogPicture("FaderGround"));
  fader->SetKnob(DialogPicture("FaderKnob"));
  fader->move(x, y);
  fader->resize(199, 24);
  return fader;
}

// The caption is not shown as text: it selects the on and off pictures. Every button is 76 × 26.
controls::TKorbutton* MakeButton(QWidget* parent, const char* caption, int x, int y) {
  auto* button = new controls::TKorbutton(parent);
  button->SetGround_on(ButtonPicture(caption, true));
  button->SetGround_off(ButtonPicture(caption, false));
  button->setGeometry(x, y, 76, 26);
  return button;
}

}  // namespace

// Written out, blanks and all, so that the translation tools find it.
const std::string TForm2::kNote =
    QT_TRANSLATE_NOOP("TForm2",
                      "NOTES:  While screensaver is running, you can press:                                 "
                      "- F2 - for obtaining the detailed information of news                        "
                      "- F3 - for obtaining the detailed information of weather");

// Only a left press arms a click; any other button disarms it.
void TClickLabel::mousePressEvent(QMouseEvent* event) {
  FDown = event->button() == Qt::LeftButton;
}

// A click needs an armed left press and a left release inside the label, so pressing, dragging out
// and releasing gives none. FDown is cleared before OnClick runs.
void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      FDown && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  FDown = false;
  if (click && OnClick) OnClick(this);
}

// The components are made before FormCreate, which fills them from the settings. ReadDirectoryHost
// runs after the try, so it runs even when FormCreate threw.
TForm2::TForm2(QWidget* parent, SettingsAccess access) : QWidget(parent), FAccess(std::move(access)) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(Tr(QT_TRANSLATE_NOOP("TForm2", "Screensaver Configuration")));
  setFixedSize(kClientWidth, kClientHeight);
  QPalette p = palette();
  p.setColor(QPalette::Window, kWindowColour);
  p.setColor(QPalette::WindowText, kTextColour);
  setPalette(p);
  setAutoFillBackground(true);
  setFont(Verdana(13));
  CreateComponents();
  // With no primary screen the window keeps its default place. On a 1920 × 1080 area at (0, 0) it
  // goes to (690, 252). On a 500-wide area, (500 − 539) / 2 = −19 gives x = max(0, −19) = 0.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // On a screen smaller than the dialog its top-left corner stays on the screen.
    move(std::max(area.x(), area.x() + (area.width() - kClientWidth) / 2),
         std::max(area.y(), area.y() + (area.height() - kClientHeight) / 2));
  }
  // A failed read does not stop construction: the message box shows, and the dialog opens with the
  // values FormCreate left.
  try {
    FormCreate(this);
  } catch (const std::exception& e) {
    // The values that could not be read (each has taken its default; the rest were read).
    ShowErrorBox(e.what());
  }
  ReadDirectoryHost();
  PageControl1->setCurrentIndex(0);
}

TForm2::~TForm2() = default;

// FClosing is set before the base handler runs. showEvent clears it, so a dialog shown again may
// make requests once more.
void TForm2::closeEvent(QCloseEvent* event) {
  // A request that waits ends at once; none starts after it.
  FClosing = true;
  QWidget::closeEvent(event);
}

void TForm2::showEvent(QShowEvent* event) {
  FClosing = false;
  QWidget::showEvent(event);
}

// The components are created in this order: the banner and picture, the page panel, the buttons
// and notice, then the pages' contents, and last the keyboard order and names over all of them.
void TForm2::CreateComponents() {
  Image1 = new QLabel(this);
  Image1->setPixmap(QPixmap::fromImage(DialogPicture("DialogBanner")));
  // The banner is placed one pixel past the top-left corner and then takes its picture's size. It
  // keeps 546 × 90 when that size is empty.
  Image1->setGeometry(-1, -1, 546, 90);
  const QSize banner = Image1->pixmap().deviceIndependentSize().toSize();
  Image1->resize(banner.isEmpty() ? QSize(546, 90) : banner);

  Image2 = new QLabel(this);
  // The laptop's white background (its bottom-left pixel's colour) is left out.
  Image2->setPixmap(QPixmap::fromImage(controls::LeaveOutKeyColour(DialogPicture("DialogLaptop"))));
  Image2->setGeometry(336, 12, 183, 134);

  Label6 = MakeLabel(this, QT_TRANSLATE_NOOP("TForm2", "Sorvanta"), 16, 100, Verdana(16, true), kLightText);
  Label5 = MakeLabel<TClickLabel>(this, QT_TRANSLATE_NOOP("TForm2", "More screensavers"), 48, 122,
                                  Verdana(11, false, true), kLightText);
  Label5->setCursor(Qt::PointingHandCursor);
  Label5->OnClick = [this](QObject* sender) { Label5Click(sender); };

  // The page colour is set on Panel1's palette. Once addTab gives the sheets a parent inside it,
  // the auto-filled sheets paint in that colour.
  Panel1 = new QWidget(this);
  Panel1->setGeometry(20, 155, 500, 373);
  QPalette pagePalette = Panel1->palette();
  pagePalette.setColor(QPalette::Window, kPageColour);
  pagePalette.setColor(QPalette::Button, kPageColour);
  pagePalette.setColor(QPalette::WindowText, kTextColour);
  Panel1->setPalette(pagePalette);
  Panel1->setAutoFillBackground(true);
  PageControl1 = new QTabWidget(Panel1);
  PageControl1->setGeometry(0, 0, 500, 373);
  // The tab bar takes focus from the keyboard only, not from a click.
  PageControl1->setFocusPolicy(Qt::TabFocus);
  TabSheet1 = new QWidget;
  TabSheet2 = new QWidget;
  TabSheet3 = new QWidget;
  TabSheet4 = new QWidget;
  PageControl1->addTab(TabSheet1, Tr(QT_TRANSLATE_NOOP("TForm2", "Configuration")));
  PageControl1->addTab(TabSheet2, Tr(QT_TRANSLATE_NOOP("TForm2", "Weather")));
  PageControl1->addTab(TabSheet3, Tr(QT_TRANSLATE_NOOP("TForm2", "RSS News")));
  PageControl1->addTab(TabSheet4, Tr(QT_TRANSLATE_NOOP("TForm2", "Proxy")));
  for (QWidget* sheet : {TabSheet1, TabSheet2, TabSheet3, TabSheet4}) sheet->setAutoFillBackground(true);

  BTCancel = MakeButton(this, QT_TRANSLATE_NOOP("TForm2", "Cancel"), 20, 539);
  BTCancel->OnClick = [this](QObject* sender) { BTCancelClick(sender); };
  BTOK = MakeButton(this, QT_TRANSLATE_NOOP("TForm2", "OK"), 442, 539);
  BTOK->OnClick = [this](QObject* sender) { BTOKClick(sender); };
  Label12 = MakeLabel(this, QT_TRANSLATE_NOOP("TForm2", "Sorvanta, a free screen saver for Linux desktops"),
                      198, 543, MSSansSerif(11), kLightText);
  // The notice's one line has no room for the licence; its tip names it.
  Label12->setToolTip(QString::fromLatin1(kLicenceNote));

  // CreateKeyboardAndNames comes after every page because it orders and names the controls of all
  // of them.
  CreateConfigurationPage();
  CreateWeatherPage();
  CreateNewsPage();
  CreateProxyPage();

  CreateKeyboardAndNames();
}

void TForm2::CreateConfigurationPage() {
  QWidget* page = TabSheet1;
  Label1 =
      MakeLabel(page, QT_TRANSLATE_NOOP("TForm2", "Video Brightness:"), 82, 16, Verdana(13), kTextColour);
  FD_BRIGHT = MakeFader(page, 200, 13);
  Label4 = MakeLabel(page, QT_TRANSLATE_NOOP("TForm2", "Max"), 377, 36, Verdana(11), Qt::black);
  Label2 = MakeLabel(page, QT_TRANSLATE_NOOP("TForm2", "Sound Volume:"), 98, 66, Verdana(13), kTextColour);
  FD_SOUND = MakeFader(page, 201, 61);
  Label3 = MakeLabel(page, QT_TRANSLATE_NOOP("TForm2", "Max"), 377, 84, Verdana(11), Qt::black);

  // The check boxes' positions are relative to this group box, not to the page.
  GroupBox1 = new QGroupBox(Tr(QT_TRANSLATE_NOOP("TForm2", " Gadgets ")), page);
  GroupBox1->setFont(Verdana(13));
  SetTextColour(GroupBox1, kTextColour);
  GroupBox1->setGeometry(87, 103, 323, 223);
  CheckBox1transp =
      MakeCheckBox(GroupBox1, QT_TRANSLATE_NOOP("TForm2", "Transparency of background"), 15, 18, 297, 17);
  CheckBox2time = MakeCheckBox(GroupBox1, QT_TRANSLATE_NOOP("TForm2", "Show Time"), 86, 49, 97, 17);
  CheckBox2weather =
      MakeCheckBox(GroupBox1, QT_TRANSLATE_NOOP("TForm2", "Show Weather Information"), 86, 76, 226, 17);
  CheckBox2news = MakeCheckBox(GroupBox1, QT_TRANSLATE_NOOP("TForm2", "Show News Channel"), 86, 103, 168, 17);
  CheckBox1Proxy = MakeCheckBox(GroupBox1, QT_TRANSLATE_NOOP("TForm2", "Use HTTP Proxy"), 86, 129, 179, 17);

  // kNote's text is the exact marked string, blanks included, so the lookup finds its translation.
  // It wraps inside 306 × 44.
  StaticText2 = new QLabel(Tr(kNote.c_str()), GroupBox1);
  StaticText2->setFont(MSSansSerif(11));
  SetTextColour(StaticText2, kTextColour);
  StaticText2->setWordWrap(true);
  StaticText2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StaticText2->setGeometry(7, 169, 306, 44);
}

void TForm2::CreateProxyPage() {
  QWidget* page = TabSheet4;
  Label22 = MakeLabel(page, QT_TRANSLATE_NOOP("TForm2", "Setup HTTP Proxy:"), 183, 107, Verdana(13, true),
                      kTextColour);
  Label23 = MakeLabel(page, QT_TRANSLATE_NOOP("TForm2", "Proxy Server:"), 81, 156, Verdana(13), Qt::black);
  Edit1ProxyServer = MakeEdit(page, 176, 153, 239, 21);
  Label24 = MakeLabel(page, QT_TRANSLATE_NOOP("TForm2", "Port:"), 138, 197, Verdana(13), Qt::black);
  Edit2Port = MakeEdit(page, 176, 195, 46, 21);
}

// The store key is built from the brand and saver names the dialog holds.
std::string TForm2::KeyPath() const {
  return settings::KeyPath(FBrandName, FSSName);
}

}  // namespace config
