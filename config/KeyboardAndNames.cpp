// The dialog for keyboards and screen readers: the order in which Tab visits every control, the
// mnemonics of the two image buttons, and the name (and, where the caption does not say it, the
// description) that a screen reader announces for every control.
//
// Tab order. The pages keep their own orders (the group: transparency, time, weather, news, proxy;
// "Weather": country, city, units; "RSS News": URL, category, title; "Proxy": server, port); after
// them come the two faders, then OK and Cancel, then the "More screensavers" link, so from the tab
// bar a handful of Tab presses reach OK on every page. Controls of the pages not shown are skipped
// by the toolkit.
//
// Names follow the captions the user sees (a control's label without its colon), so a translated
// dialog is announced in the same language.
#include <QAbstractItemView>
#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>

#include "config/Configuration.h"

namespace config {

namespace {

// "Video Brightness:" is announced "Video Brightness".
QString Caption(const QLabel* label) {
  QString text = label->text().trimmed();
  while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A))) text.chop(1);
  return text.trimmed();
}

void Name(QWidget* control, const QString& name, const QString& description = {}) {
  control->setAccessibleName(name);
  if (!description.isEmpty()) control->setAccessibleDescription(description);
}

// The control a label names: screen readers relate the two.
void Label(QLabel* label, QWidget* control) {
  label->setBuddy(control);
  Name(control, Caption(label), control->accessibleDescription());
  // A drop-down list's open list is announced by the same name.
  if (auto* list = qobject_cast<QComboBox*>(control)) list->view()->setAccessibleName(Caption(label));
}

}  // namespace

void TClickLabel::keyPressEvent(QKeyEvent* event) {
  const bool press =
      event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
  if (!press || event->isAutoRepeat() || (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
    QLabel::keyPressEvent(event);
    return;
  }
  if (OnClick) OnClick(this);
}

void TClickLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.drawRect(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

void TForm2::CreateKeyboardAndNames() {
  QWidget* const chain[] = {PageControl1,
                            CheckBox1transp,
                            CheckBox2time,
                            CheckBox2weather,
                            CheckBox2news,
                            CheckBox1Proxy,
                            Edit1ProxyServer,
                            Edit2Port,
                            FD_BRIGHT,
                            FD_SOUND,
                            ComboBox1Country,
                            ComboBox1City,
                            ComboBox1Units,
                            UrlNews,
                            ComboBox1Category,
                            ComboBox2TitleNews,
                            BTOK,
                            BTCancel,
                            Label5};
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i) setTabOrder(chain[i], chain[i + 1]);
  // The dialog opens with the tab bar focused, so Tab counts from there.
  PageControl1->setFocus(Qt::OtherFocusReason);

  // Alt+O and Alt+C press OK and Cancel from anywhere in the dialog; no caption of the dialog
  // claims those letters. Enter and Escape keep doing nothing outside the buttons.
  auto* okKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_O), this);
  connect(okKey, &QShortcut::activated, this, [this] { BTOK->Click(); });
  auto* cancelKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), this);
  connect(cancelKey, &QShortcut::activated, this, [this] { BTCancel->Click(); });

  Name(this, windowTitle());
  Name(Image1, QCoreApplication::translate("TForm2", "Sorvanta banner"));
  Name(Image2, QCoreApplication::translate("TForm2", "A laptop showing the burning hearth"));
  Label5->setFocusPolicy(Qt::TabFocus);
  Name(Label5, Label5->text(),
       QCoreApplication::translate("TForm2", "Opens the page of further screen savers in the web browser"));
  Name(Panel1, QCoreApplication::translate("TForm2", "Settings"));
  for (int i = 0; i < PageControl1->count(); ++i) Name(PageControl1->widget(i), PageControl1->tabText(i));
  Name(BTOK, QCoreApplication::translate("TForm2", "OK"),
       QCoreApplication::translate("TForm2", "Saves the settings and closes the window (Alt+O)"));
  Name(BTCancel, QCoreApplication::translate("TForm2", "Cancel"),
       QCoreApplication::translate("TForm2", "Closes the window without saving (Alt+C)"));

  // "Configuration"
  FD_BRIGHT->setAccessibleDescription(QCoreApplication::translate(
      "TForm2", "Screen brightness while the screen saver runs, up to Max; the arrow keys move it"));
  FD_SOUND->setAccessibleDescription(QCoreApplication::translate(
      "TForm2",
      "Volume of the crackling fire while the screen saver runs, up to Max; the arrow keys move it"));
  Label(Label1, FD_BRIGHT);
  Label(Label2, FD_SOUND);
  Name(GroupBox1, GroupBox1->title().trimmed());
  CheckBox1transp->setAccessibleDescription(
      QCoreApplication::translate("TForm2", "The gadget bar is drawn without its dark background"));
  CheckBox1Proxy->setAccessibleDescription(QCoreApplication::translate(
      "TForm2", "Weather and news are fetched through the proxy set on the Proxy page"));

  // "Weather"
  Label(Label14, ComboBox1Country);
  Label(Label15, ComboBox1City);
  Label(Label16, ComboBox1Units);

  // "RSS News"
  StaticText3->setAccessibleDescription(Caption(Label18));
  UrlNews->setAccessibleDescription(
      QCoreApplication::translate("TForm2", "Address of the RSS feed that the news ticker shows"));
  Label(Label19, UrlNews);
  Label(Label20, ComboBox1Category);
  Label(Label21, ComboBox2TitleNews);

  // "Proxy"
  Edit1ProxyServer->setAccessibleDescription(
      QCoreApplication::translate("TForm2", "Host name or address of the HTTP proxy"));
  Edit2Port->setAccessibleDescription(QCoreApplication::translate("TForm2", "Port number of the HTTP proxy"));
  Label(Label23, Edit1ProxyServer);
  Label(Label24, Edit2Port);

  // Never shown; named all the same, for a reader that lists hidden objects too.
  Name(ListBox1Code, QStringLiteral("Location codes"));
  Name(ListBox1IdCategory, QStringLiteral("Category ids"));
  Name(ListBox1NewsUrl, QStringLiteral("Channel addresses"));
}

}  // namespace config
