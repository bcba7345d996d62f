#pragma once

#include <platform/Text.h>

// A field's text without what pasting can bring and a scene's value must not have: line breaks, and the characters
// that no XML file can hold, for which the document would refuse all of a dialog's changes.
inline std::string StorableText(std::string_view text) {
    std::string kept;
    while (!text.empty()) {
        const char32_t character = platform::TakeCodePoint(text);
        if (platform::IsXmlCharacter(character) && character != U'\r' && character != U'\n') {
            platform::AppendCodePoint(kept, character);
        }
    }
    return kept;
}
