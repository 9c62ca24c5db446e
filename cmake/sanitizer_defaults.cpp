// Linked into the test programs of sanitizer builds. Fontconfig keeps its caches until the
// process ends by design; its blocks are no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
