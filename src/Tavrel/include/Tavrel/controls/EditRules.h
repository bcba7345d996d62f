// What an edit field lets the user type, and how it corrects its text when the user leaves it.
#pragma once

#include <platform/Types.h>

#include <QString>

#include <cstdint>
#include <optional>

enum class InputMode : std::int32_t {
    SignedInteger,    // digits and a leading minus
    Identifier,       // ASCII letters, digits and underscores
    Text,             // anything but parentheses
    Number,           // digits and "x"; the value is still read as decimal
    UnsignedInteger,  // digits
    UnsignedDecimal,  // digits and one point
    SignedDecimal,    // digits, one point and a leading minus
};

// The selected characters of a field; an empty selection is the caret.
struct tSelection {
    int start = 0;
    int end = 0;

    bool operator==(const tSelection&) const = default;
};

struct CORVATH_API tEditRules {
    InputMode m_nMode = InputMode::Text;
    std::int32_t m_nMin = 0;
    std::int32_t m_nMax = 0;
    std::int32_t m_nMaxLen = 0;    // of the integer part, without its sign
    std::int32_t m_nDecimals = 2;  // most digits after the point
    QString m_strDefault;          // for a field that is left empty

    // Sets up a numeric field, as long as its maximum.
    void SetNumeric(InputMode mode, std::int32_t min, std::int32_t max, std::int32_t defaultValue);

    // What the typed character ('\b' for backspace) is to replace, or nothing when it is refused.
    std::optional<tSelection> Filter(const QString& text, tSelection selection, char32_t character) const;

    // What the Delete key is to remove: a decimal point takes the decimals with it.
    tSelection SelectionToDelete(const QString& text, tSelection selection) const;

    // The text that the field shows once it is left.
    QString CheckOnLeave(const QString& text) const;
};
