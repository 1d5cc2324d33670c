// SDL's video and audio start connect to D-Bus, whose library keeps its connection's memory until
// the process ends; it is not ours to free. The toolkit's font database asks fontconfig for
// patterns that fontconfig keeps for the life of the process; those are not ours either.
// glibc keeps the names of the locales that newlocale and setlocale load (built with argz) for the
// life of the process, as it keeps the locale data itself.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libfontconfig.so\nleak:__argz_add_sep\n";
}
