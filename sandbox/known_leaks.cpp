// What LeakSanitizer is to overlook in any program that links the sandbox. None of it is allocated by our code.

// Firebird opens its character converters once, and at exit unloads the modules that point to them. Its client
// also keeps the big numbers of a login that it prepared.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libicuuc.so\n"
           "leak:libtommath.so\n"
           "leak:__gconv_open\n"
           "leak:__gconv_lookup_cache\n";
}

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
    return "print_suppressions=0";
}
