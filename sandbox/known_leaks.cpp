// What LeakSanitizer is to overlook in any program that links the sandbox. None of it is allocated by our code.

// Firebird opens its character converters once, and at exit unloads the modules that point to them. Its client
// also keeps the big numbers of a login that it prepared.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libicuuc.so\n"
           "leak:libtommath.so\n"
           "leak:__gconv_open\n"
           "leak:__gconv_lookup_cache\n";
}

// At exit the checker reads the thread-local blocks of the modules that a thread loaded from a record of its own, which
// goes wrong for the threads of the Firebird engine, a module that its client loads: now and then it reads a wild
// address and crashes once every test has passed. Without that record the blocks are still reached through each
// thread's own table, so a leak is still found.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
    return "print_suppressions=0:intercept_tls_get_addr=0";
}

// LeakSanitizer reads the thread-local storage that each thread got from a library loaded later, and this build of it
// misreads that storage in the Firebird client's threads and falls over, now and then, as the program exits. Left
// unread, that storage has shown no leak to hide.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
