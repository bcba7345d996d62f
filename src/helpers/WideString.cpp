#include <Mordane/Exception.h>
#include <helpers/WideString.h>
#include <platform/Text.h>

#include <new>

BSTR A2WBSTR(std::string_view text) {
    return platform::ToUtf16(text);
}

void wBSTR::AllocString(const char* text) {
    try {
        BSTR::operator=(text ? A2WBSTR(text) : std::nullopt);
    } catch (const std::bad_alloc&) {
        WmxThrowMemoryException();
    }
}
