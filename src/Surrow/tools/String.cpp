#include "tools/String.h"

#include <platform/ScopeExit.h>
#include <platform/Text.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "tools/Exception.h"

namespace Tools {

cString::cString(std::u16string_view text) : cString(platform::ToUtf8(text)) {}

cString cString::Format(const char* format, ...) {
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
    const locale_t previous = uselocale(plain);
    char* text = nullptr;
    std::va_list arguments;
    va_start(arguments, format);
    const int length = vasprintf(&text, format, arguments);
    va_end(arguments);
    uselocale(previous);

    if (length < 0) ThrowOutOfMemory();
    const platform::ScopeExit release([text] { std::free(text); });
    return std::string_view(text, static_cast<std::size_t>(length));
}

cString& cString::operator+=(std::string_view text) {
    return *this = cString(platform::Concat(View(), text));
}

}  // namespace Tools
