/*
 * Reports an error on stderr first, then blocks in a modal box until the user presses OK.
 */
#include "config/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "config/DialogLook.h"

namespace config {

void ShowErrorBox(const std::string& text) {
  std::fprintf(stderr, "sorvanta: %s\n", text.c_str());
  QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), ToQt(text), QMessageBox::Ok);
  box.exec();
}

}  // namespace config
