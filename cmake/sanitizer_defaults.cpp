// Linked into every program of a sanitizer or leak-check build. What these libraries keep until
// the process ends, they keep by design: no leak of ours (libdbus: the read buffer of Qt's D-Bus
// connection thread, which Qt never joins). The browser engine frees some objects through a
// base-class size, which the mismatch check would report on every page.
// HTML Tidy 5.6 loses the attributes of a processing instruction that the document ends inside
// ("<?xml a b=\"c\""): its own allocation, which no call of its interface frees.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libQt6WebEngineCore.so\n"
         "leak:libudev.so\n"
         "leak:libdbus-1.so\n"
         "leak:libtidy.so\n";
}

#ifdef KESTRIN_SANITIZE_BROWSER_ENGINE
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif
