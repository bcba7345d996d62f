#pragma once

#include "framework/objects/Object.h"
#include "framework/values/WString.h"

struct ZSProgressNotificationCB;

namespace gelvan {

// A place in a script, counted from 1; 0, 0 is no place.
struct tSourcePosition {
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    // Not 0 for a place in the document that is counted from one that the parser gave on the same line, at this
    // column of the parser's: the column is one of characters only once the diagnostic that reports it puts it right
    // (see cSourceColumns), so that a compile without diagnostics never looks at the document's characters.
    std::uint32_t parserColumn = 0;
    // The parser's column of a place whose column is counted in characters from the start of its line, in the
    // document, whose lines the parser does not always count as the document has them.
    static constexpr std::uint32_t kLineStart = UINT32_MAX;

    // The start of a later line, in the document when this place is.
    tSourcePosition LineStart(std::uint32_t later) const { return {later, 1, parserColumn != 0 ? kLineStart : 0}; }
};

class cSourceColumns;

// A place in a script, and the place in the document where that stands.
struct tScriptPlace {
    tSourcePosition script;
    tSourcePosition document;
};

// The diagnostics of one compile: counts errors and warnings, and passes them and the compile's phases on to the
// caller's callback, which it does not own. Without a callback it only counts.
class cCompileErrors : public TObject<InterfaceId::CompileErrors, InterfaceId::CompileErrorsSink> {
public:
    static constexpr ClassId kClassId = ClassId::CompileErrors;

    // Reports a status without a position in a script. The insertions (texts, characters or numbers) fill {0}, {1}...
    // in its message, and a missing one is empty: `Report(errors::UndefinedMaterial, name, u"VIEW_DECLARE")`. A status
    // that is no diagnostic is reported as "Unexpected error".
    template <class... Insertions>
    void Report(tErrorID error, const Insertions&... insertions) {
        ReportList(tScriptPlace{}, error, {tFormatArgument(insertions)...});
    }
    // The same at a place. Only script errors (Axxx) and script and conversion warnings (Cxxx, Dxxx) carry one.
    template <class... Insertions>
    void Report(tScriptPlace place, tErrorID error, const Insertions&... insertions) {
        ReportList(place, error, {tFormatArgument(insertions)...});
    }
    void ReportList(tScriptPlace place, tErrorID error, tFormatArguments insertions);
    // Reports exactly these values. A number with bit 0x4000 is a warning.
    void ReportRecord(std::uint16_t number, cWString message, tScriptPlace place = {});

    // Where a diagnostic that has no place in a script, or none in the document, stands in the document: at the start
    // tag of the element that the compile is busy with, while there is one. Its line and column in a script stay.
    void SetElementPlace(tSourcePosition place) { m_elementPlace = place; }
    tSourcePosition GetElementPlace() const { return m_elementPlace; }

    // The characters of the document being loaded, which put its places right; null when there is none.
    void SetDocumentColumns(const cSourceColumns* columns) { m_columns = columns; }

    std::uint32_t GetErrorCount() const { return m_errorCount; }
    std::uint32_t GetWarningCount() const { return m_warningCount; }
    void ResetCounts() { m_errorCount = m_warningCount = 0; }

    void OnZEMLParsingBegin();
    void OnZEMLParsingEnd();
    void OnCompileBegin();
    void OnCompileClassBegin(cWStringView name);
    void OnCompileClassEnd();
    void OnCompileMethodBegin(cWStringView name);
    void OnCompileMethodEnd();
    void OnCompileEnd();
    void OnGrabbingBegin(std::uint32_t count);
    void OnGrabbingEnd();
    void OnLinkBegin();
    void OnLinkEnd();

    // errors::InvalidFunctionCall for null, which keeps the old callback.
    tErrorID SetCallback(ZSProgressNotificationCB* callback);
    void ForgetCallback() { m_callback = nullptr; }
    // A flag kept for the owner of the callback; it changes nothing here.
    bool GetSinkFlag() const { return m_sinkFlag; }
    bool SetSinkFlag(bool flag) { return m_sinkFlag = flag; }

private:
    ZSProgressNotificationCB* m_callback = nullptr;
    std::uint32_t m_errorCount = 0;
    std::uint32_t m_warningCount = 0;
    bool m_sinkFlag = false;
    tSourcePosition m_elementPlace;
    const cSourceColumns* m_columns = nullptr;
    // A callback may keep the pointers that it was given until the next name comes or the compile ends.
    cWString m_className;
    cWString m_methodName;
};

}  // namespace gelvan
