// One-time allocations that system libraries keep for the whole process are not ours to free;
// the sanitizer's leak check of the test program ignores them.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           "leak:libX11.so\n";
}
