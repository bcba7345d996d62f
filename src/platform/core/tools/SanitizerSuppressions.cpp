// What the sanitizers are not to report, because it lies in outside libraries. Linked into every sanitized executable.
#include <platform/Types.h>

extern "C" {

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
