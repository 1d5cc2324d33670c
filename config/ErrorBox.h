#pragma once
// The dialog's error display: a message box captioned with the application title, with a single
// OK button. The text also goes to stderr, as every error of the program does.
#include <string>

namespace config {

void ShowErrorBox(const std::string& text);

}  // namespace config
