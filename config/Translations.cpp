#include "config/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>
#include <memory>

namespace config {

namespace {

// Where the build puts the compiled translations among the program's resources.
constexpr const char* kTranslations = ":/i18n";

std::unique_ptr<QTranslator>& Current() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

}  // namespace

QStringList DialogLanguages() {
  QStringList names;
  for (const QString& file :
       QDir(QString::fromLatin1(kTranslations)).entryList({QStringLiteral("sorvanta_*.qm")}))
    names.append(file.mid(9, file.size() - 9 - 3));
  return names;
}

bool UseTranslation(const QLocale& locale) {
  std::unique_ptr<QTranslator>& current = Current();
  if (current) {
    QCoreApplication::removeTranslator(current.get());
    current.reset();
  }
  auto translator = std::make_unique<QTranslator>();
  // Tries the locale's names from the most to the least particular: pt_BR, then pt.
  if (!translator->load(locale, QStringLiteral("sorvanta"), QStringLiteral("_"),
                        QString::fromLatin1(kTranslations)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  current = std::move(translator);
  return true;
}

bool UseSessionLanguage() {
  return UseTranslation(QLocale::system());
}

}  // namespace config
