#include <Tavrel/controls/EditRules.h>
#include <helpers/QtSupport.h>
#include <platform/Numbers.h>
#include <platform/Text.h>

using platform::IsDigit;

namespace {

constexpr char32_t kBackspace = U'\b';
constexpr int kShownDecimals = 2;

bool IsDecimal(InputMode mode) {
    return mode == InputMode::UnsignedDecimal || mode == InputMode::SignedDecimal;
}

bool IsSigned(InputMode mode) {
    return mode == InputMode::SignedInteger || mode == InputMode::SignedDecimal;
}

// A field at the moment of a key press.
class CKeyPress {
public:
    CKeyPress(const tEditRules& rules, const QString& text, tSelection selection)
        : m_rules(rules),
          m_text(text),
          m_selection(selection),
          m_length(static_cast<int>(text.size())),
          m_point(IsDecimal(rules.m_nMode) ? static_cast<int>(text.indexOf(u'.')) : -1) {}

    bool Accepts(char32_t character) const {
        const bool erases = character == kBackspace;
        switch (m_rules.m_nMode) {
            case InputMode::Identifier: return erases || platform::IsNameCharacter(character);
            case InputMode::Text: return character != U'(' && character != U')';
            case InputMode::Number: return erases || ((IsDigit(character) || character == U'x') && HasRoomForDigit());
            case InputMode::SignedInteger:
            case InputMode::UnsignedInteger:
            case InputMode::UnsignedDecimal:
            case InputMode::SignedDecimal:
                if (character == U'-') return AcceptsMinus();
                if (character == U'.') return AcceptsPoint();
                return erases || (IsDigit(character) && HasRoomForDigit());
        }
        return false;
    }

    // Without its point a number's decimals would join the integer part, so they go with it.
    tSelection Widened() const {
        const bool coversPoint = m_selection.start <= m_point && m_point < m_selection.end;
        return coversPoint ? tSelection{m_selection.start, m_length} : m_selection;
    }

    // What a key erases that, without a selection, would erase the character at `position`.
    tSelection Erased(int position) const {
        return !Replaces() && HasPoint() && position == m_point ? tSelection{m_point, m_length} : Widened();
    }

private:
    bool Replaces() const { return m_selection.start != m_selection.end; }
    bool HasPoint() const { return m_point >= 0; }
    bool IsNegative() const { return IsSigned(m_rules.m_nMode) && m_text.startsWith(u'-'); }

    bool AcceptsMinus() const {
        return IsSigned(m_rules.m_nMode) && m_selection.start == 0 && (!IsNegative() || m_selection.end > 0);
    }

    bool AcceptsPoint() const {
        if (!IsDecimal(m_rules.m_nMode) || m_selection.start == 0) return false;
        if (HasPoint()) return m_selection.start <= m_point && m_point <= m_selection.end;
        return m_selection.start != m_length || platform::LeadingInteger(m_text.toStdString()) < m_rules.m_nMax;
    }

    bool HasRoomForDigit() const {
        if (Replaces() || (m_length == 0 && m_rules.m_nMode == InputMode::SignedInteger)) return true;
        if (HasPoint() && m_selection.start > m_point) return m_length - m_point - 1 < m_rules.m_nDecimals;
        const int integerPart = HasPoint() ? m_point : m_length;
        return integerPart - (IsNegative() ? 1 : 0) < m_rules.m_nMaxLen;
    }

    const tEditRules& m_rules;
    const QString& m_text;
    tSelection m_selection;
    int m_length;
    int m_point;
};

}  // namespace

void tEditRules::SetNumeric(InputMode mode, std::int32_t min, std::int32_t max, std::int32_t defaultValue) {
    m_nMode = mode;
    m_nMin = min;
    m_nMax = max;
    m_nMaxLen = static_cast<std::int32_t>(QString::number(max).size());
    m_strDefault = QString::number(defaultValue);
}

std::optional<tSelection> tEditRules::Filter(const QString& text, tSelection selection, char32_t character) const {
    const CKeyPress press(*this, text, selection);
    if (!press.Accepts(character)) return std::nullopt;
    if (character == kBackspace) return press.Erased(selection.start - 1);
    if (IsDigit(character)) return press.Widened();
    // A point typed just before the old one takes its place: a number never has two.
    if (character == U'.' && IsDecimal(m_nMode) && text.indexOf(u'.') == selection.end) ++selection.end;
    return selection;
}

tSelection tEditRules::SelectionToDelete(const QString& text, tSelection selection) const {
    return CKeyPress(*this, text, selection).Erased(selection.start);
}

QString tEditRules::CheckOnLeave(const QString& text) const {
    const QString& unchecked = text.isEmpty() ? m_strDefault : text;
    const bool takesLoneMinus = m_nMode == InputMode::SignedInteger || m_nMode == InputMode::Number;
    if (!takesLoneMinus && m_nMode != InputMode::UnsignedInteger && !IsDecimal(m_nMode)) return unchecked;
    if (takesLoneMinus && text == u"-") return QStringLiteral("0");

    // It is the text as typed that is judged, so an empty one counts as 0 whatever the default.
    const std::string typed = text.toStdString();
    double value = platform::LeadingInteger(typed);
    if (IsDecimal(m_nMode)) value = static_cast<float>(platform::LeadingNumber(typed));
    if (value > m_nMax) return QString::number(m_nMax);
    if (value < m_nMin) return QString::number(m_nMin);
    if (IsDecimal(m_nMode) && text.contains(u'.')) return ToQString(platform::ToFixed(value, kShownDecimals));
    return unchecked;
}
