// For work that goes in steps, each of which is traced, and whose failure is logged with the step that was running:
//
//     return WmxTraced(__FILE__, [&](CStepTrace& trace) {
//         trace.Step(__LINE__, "Opening file %1", {path});
//         ...
//     });
#pragma once

#include <Mordane/ErrorLog.h>

// The texts are not copied.
class CStepTrace {
public:
    explicit CStepTrace(std::string_view file) : m_file(file) {}

    void Step(unsigned line, std::string_view text, const platform::Inserts& inserts = {}) {
        m_line = line;
        m_text = text;
        WmxTrace(line, m_file, text, inserts);
    }

    [[noreturn]] void LogAndRaise(const CWmxException& error) const { WmxCatchHelper(error, m_line, m_file, m_text); }

private:
    std::string_view m_file;
    unsigned m_line = 0;
    std::string_view m_text;
};

template <class Body>
decltype(auto) WmxTraced(std::string_view file, Body&& body) {
    CStepTrace trace(file);
    try {
        return body(trace);
    } catch (const CWmxException& error) {
        trace.LogAndRaise(error);
    }
}
