// What the sanitizers are not to report, because it lies in outside libraries. Linked into every sanitized executable.
#include <platform/Types.h>

extern "C" {

// The runtime follows each thread-local block of a loaded library to scan it for pointers, and guesses at the size of a
// block that the C library allocated: one that happens to start 16 bytes into a page is taken for a layout of the C
// library's that it is not, and the leak check then reads far past it and fails. What our libraries keep in
// thread-local variables is owned elsewhere, so those blocks need no scanning.
CORVATH_API const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

CORVATH_API const char* __lsan_default_options() {
    return "print_suppressions=0";
}

CORVATH_API const char* __lsan_default_suppressions() {
    // Xerces-C 3.2.4 never frees the declaration of a document's external DTD: about 200 bytes for each parse.
    // Nor does D-Bus free a table of 1 KiB, when Qt starts on a real display.
    return "leak:XMLScanner::scanProlog\nleak:libdbus-1.so\n";
}

CORVATH_API const char* __tsan_default_suppressions() {
    // The tests' HTTP server is not instrumented, so the guards of its static objects go unseen.
    // Nor is Qt, whose locks go unseen when it paints on threads of its own. Only what Qt itself calls is left out, not
    // our code that runs under its event loop.
    // Nor is the lock under which the C library frees the stacks of ended threads.
    return "called_from_lib:libQt6Core.so.6\ncalled_from_lib:libQt6Gui.so.6\n"
           "race:libcpp-httplib.so\nrace:_dl_deallocate_tls\n";
}

}  // extern "C"
