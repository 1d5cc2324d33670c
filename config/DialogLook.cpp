/*
 * Sets up how the settings dialog looks and gives it its fonts and pictures. The first font call
 * registers the built-in font assets. UseDialogLook then applies the Fusion style, a palette and
 * the default font to the whole application. Pictures come from the asset store, and the
 * twice-size variant is used on dense screens. Button faces for a translated caption are built by
 * painting the translated text onto a blank face. ToQt and FromQt convert the store's UTF-8 text
 * to and from QString.
 */
#include "config/DialogLook.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <cmath>
#include <string>

#include "assets/Assets.h"

namespace config {

namespace {

constexpr const char* kVerdanaFamily = "DejaVu Sans";
constexpr const char* kMSSansSerifFamily = "Liberation Sans";

void RegisterFonts() {
  // The static local runs the registration once, on the first call of any font function. A font
  // asset that is missing is skipped.
  static const bool done = [] {
    for (const char* name : {"DejaVuSans", "DejaVuSans-Bold", "LiberationSans-Regular"}) {
      const auto bytes = assets::Find(name);
      if (bytes.empty()) continue;
      QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
          reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    }
    return true;
  }();
  (void)done;
}

QFont Face(const char* family, int pixels) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  // Hinting and fallbacks of the desktop must not move the layout.
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

}  // namespace

void UseDialogLook() {
  RegisterFonts();
  // If Fusion cannot be created, the current style stays in place.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  // Starting from the style's standard palette keeps every role not set below at the style's
  // default.
  QPalette palette = QApplication::style()->standardPalette();
  palette.setColor(QPalette::Window, kPageColour);
  palette.setColor(QPalette::Button, kPageColour);
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::ButtonText, Qt::black);
  QApplication::setPalette(palette);
  QApplication::setFont(Verdana(13));
}

QFont Verdana(int pixels, bool bold, bool underline) {
  RegisterFonts();
  QFont font = Face(kVerdanaFamily, pixels);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

QFont MSSansSerif(int pixels) {
  RegisterFonts();
  return Face(kMSSansSerifFamily, pixels);
}

QImage BuiltInPicture(std::string_view name) {
  const auto bytes = assets::Find(name);
  if (bytes.empty()) return {};
  return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
}

QImage DialogPicture(std::string_view name) {
  // Without an application object, the plain picture is used.
  if (qApp && qApp->devicePixelRatio() > 1.0) {
    QImage sharp = BuiltInPicture(std::string(name) + "@2x");
    if (!sharp.isNull()) {
      sharp.setDevicePixelRatio(2.0);
      return sharp;
    }
  }
  return BuiltInPicture(name);
}

QImage ButtonPicture(const char* caption, bool pressed) {
  const std::string english(caption);
  const QString shown = QCoreApplication::translate("TForm2", caption);
  const char* state = pressed ? "Down" : "Up";
  // An untranslated caption uses the drawn picture, e.g. "OK" released loads "ButtonOKUp".
  if (shown == QString::fromUtf8(caption)) return DialogPicture("Button" + english + state);
  QImage face = DialogPicture(std::string("ButtonBlank") + state);
  // With no blank face, the English picture is shown.
  if (face.isNull()) return DialogPicture("Button" + english + state);
  // QPainter cannot paint on indexed images, so the face is converted first.
  face = face.convertToFormat(QImage::Format_RGB32);
  // As the drawn captions: DejaVu Sans Bold 12, centred by its ink, one pixel down and right
  // when pressed. The face's key-coloured corners stay untouched.
  const QFont font = Verdana(12, true);
  const QRectF ink = QFontMetricsF(font).tightBoundingRect(shown);
  const QSizeF size = face.deviceIndependentSize();
  const qreal shift = pressed ? 1.0 : 0.0;
  QPainter painter(&face);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  painter.setPen(kButtonInk);
  // For example, a face 80 wide with ink 20 wide and left bearing 1 gives (80−20)/2−1 = 29, or 30
  // when pressed; the floor keeps text on whole pixels.
  painter.drawText(QPointF(std::floor((size.width() - ink.width()) / 2 - ink.left() + shift),
                           std::floor((size.height() - ink.height()) / 2 - ink.top() + shift)),
                   shown);
  return face;
}

QString ToQt(const std::string& bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string FromQt(const QString& text) {
  return text.toUtf8().toStdString();
}

}  // namespace config
