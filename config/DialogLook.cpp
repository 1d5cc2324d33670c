#include "config/DialogLook.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <string>

#include "assets/Assets.h"

namespace config {

namespace {

constexpr const char* kVerdanaFamily = "DejaVu Sans";
constexpr const char* kMSSansSerifFamily = "Liberation Sans";

void RegisterFonts() {
  static const bool done = [] {
    for (const char* name : {"DejaVuSans", "DejaVuSans-Bold", "LiberationSans-Regular"}) {
      const auto bytes = assets::Find(name);
      if (bytes.empty()) continue;
      QFontDatabase::addApplicationFontFromData(
          QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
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
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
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

QString ToQt(const std::string& bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace config
