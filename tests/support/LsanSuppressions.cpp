// SDL's video and audio start connect to D-Bus, whose library keeps its connection's memory until
// the process ends; it is not ours to free. The toolkit's font database asks fontconfig for
// patterns that fontconfig keeps for the life of the process; those are not ours either.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libfontconfig.so\n"; }
