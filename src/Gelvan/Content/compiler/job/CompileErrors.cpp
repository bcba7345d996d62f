#include "compiler/job/CompileErrors.h"

#include <Gelvan/ProgressNotification.h>

#include "compiler/job/CountedObject.h"
#include "xml/SourceColumns.h"

namespace gelvan {
namespace {

constexpr std::uint16_t kWarningBit = 0x4000;
constexpr std::uint16_t kGroupMask = 0xF000;
constexpr std::uint16_t kScriptErrors = 0xA000;
constexpr std::uint16_t kScriptWarnings = 0xC000;
constexpr std::uint16_t kConversionWarnings = 0xD000;

class cCompilerError : public TCountedObject<ICompilerErrorPlace, IID_ZSCompilerError, IID_ZSCompilerErrorPlace> {
public:
    cCompilerError(std::uint16_t number, cWString message, tScriptPlace place)
        : m_place(place), m_number(number), m_message(std::move(message)) {}

    LONG GetLine() override { return static_cast<LONG>(m_place.script.line); }
    LONG GetColumn() override { return static_cast<LONG>(m_place.script.column); }
    LONG GetDocumentLine() override { return static_cast<LONG>(m_place.document.line); }
    LONG GetDocumentColumn() override { return static_cast<LONG>(m_place.document.column); }
    std::uint16_t GetNumber() override { return m_number; }
    const char16_t* GetText() override { return m_message.c_str(); }

private:
    tScriptPlace m_place;
    std::uint16_t m_number;
    cWString m_message;
};

bool CarriesPosition(tErrorID error) {
    const std::uint16_t group = error.Number() & kGroupMask;
    return group == kScriptErrors || group == kScriptWarnings || group == kConversionWarnings;
}

cWString FillPlaceholders(cWStringView pattern, tFormatArguments insertions) {
    constexpr std::size_t kPlaceholderLength = cWStringView(u"{0}").size();
    cWString text;
    for (std::size_t open = 0; (open = pattern.find(u'{')) != cWStringView::npos;) {
        text += pattern.substr(0, open);
        const std::size_t index = pattern[open + 1] - u'0';
        if (index < insertions.size()) text += insertions.begin()[index].ToString();
        pattern.remove_prefix(open + kPlaceholderLength);
    }
    return text += pattern;
}

}  // namespace

void cCompileErrors::ReportList(tScriptPlace place, tErrorID error, tFormatArguments insertions) {
    const tScriptPlace atElement{{}, m_elementPlace};
    if (error.Facility() != kDiagnosticFacility) {
        ReportRecord(errors::UnknownCompileError.Number(),
                     Format(u"Unexpected error 0x%x : %s", error.Code(), error.Message()), atElement);
        return;
    }
    if (!CarriesPosition(error)) {
        place = atElement;
    } else if (place.document.line == 0) {
        // Such as a warning about what an element made of an attribute: it has no line in a script to stand on.
        place.document = m_elementPlace;
    }
    ReportRecord(error.Number(), FillPlaceholders(error.Message(), insertions), place);
}

void cCompileErrors::ReportRecord(std::uint16_t number, cWString message, tScriptPlace place) {
    const bool warning = (number & kWarningBit) != 0;
    ++(warning ? m_warningCount : m_errorCount);
    if (!m_callback) return;
    place.document = m_columns ? m_columns->InCharacters(place.document) : cSourceColumns::AsCounted(place.document);
    const auto record = TComPtr<ICompilerError>::Adopt(new cCompilerError(number, std::move(message), place));
    if (warning) {
        m_callback->OnWarning(record.Get());
    } else {
        m_callback->OnError(record.Get());
    }
}

void cCompileErrors::OnCompileClassBegin(cWStringView name) {
    m_className = name;
    if (m_callback) m_callback->OnCompileClassBegin(m_className.c_str());
}

void cCompileErrors::OnCompileMethodBegin(cWStringView name) {
    m_methodName = name;
    if (m_callback) m_callback->OnCompileMethodBegin(m_methodName.c_str());
}

void cCompileErrors::OnGrabbingBegin(std::uint32_t count) {
    if (m_callback) m_callback->OnGrabbingBegin(count);
}

void cCompileErrors::OnZEMLParsingBegin() {
    if (m_callback) m_callback->OnZEMLParsingBegin();
}

void cCompileErrors::OnZEMLParsingEnd() {
    if (m_callback) m_callback->OnZEMLParsingEnd();
}

void cCompileErrors::OnCompileBegin() {
    if (m_callback) m_callback->OnCompileBegin();
}

void cCompileErrors::OnCompileClassEnd() {
    if (m_callback) m_callback->OnCompileClassEnd();
}

void cCompileErrors::OnCompileMethodEnd() {
    if (m_callback) m_callback->OnCompileMethodEnd();
}

void cCompileErrors::OnCompileEnd() {
    if (m_callback) m_callback->OnCompileEnd();
}

void cCompileErrors::OnGrabbingEnd() {
    if (m_callback) m_callback->OnGrabbingEnd();
}

void cCompileErrors::OnLinkBegin() {
    if (m_callback) m_callback->OnLinkBegin();
}

void cCompileErrors::OnLinkEnd() {
    if (m_callback) m_callback->OnLinkEnd();
}

tErrorID cCompileErrors::SetCallback(ZSProgressNotificationCB* callback) {
    if (!callback) return errors::InvalidFunctionCall;
    m_callback = callback;
    return errors::NoError;
}

}  // namespace gelvan
