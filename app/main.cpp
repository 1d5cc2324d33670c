#include <clocale>

#include "app/Modes.h"

int main(int argc, char** argv) {
  // The clock writes the time as the user's locale does; nothing else of the program follows
  // the locale (numbers and texts keep their own rules).
  std::setlocale(LC_TIME, "");
  return app::Main(argc, argv);
}
