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

// LeakSanitizer reads the thread-local storage that each thread got from a library loaded later, and this build of it
// misreads that storage in the Firebird client's threads and falls over, now and then, as the program exits. Left
// unread, that storage has shown no leak to hide.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
