#include <clocale>

#include "app/Modes.h"
#include "platform/locale/Messages.h"

int main(int argc, char** argv) {
  // The clock writes the time as the user's locale does, and the program's own messages are in
  // the user's language; nothing else of the program follows the locale (numbers and texts keep
  // their own rules).
  std::setlocale(LC_TIME, "");
  locale::UseSessionMessages();
  return app::Main(argc, argv);
}
