#pragma once

#include <Gelvan/ProgressNotification.h>

#include <string>

namespace zemlc {

// Writes each diagnostic of a compile as one line on standard error. It belongs to the scope that declares it, so
// references to it are not counted.
class DiagnosticPrinter final : public TUncounted<ZSProgressNotificationCB> {
public:
    explicit DiagnosticPrinter(std::string scene) : m_scene(std::move(scene)) {}

    bool PrintedError() const { return m_printedError; }

    void OnError(ICompilerError* error) override;
    void OnWarning(ICompilerError* warning) override { Print("warning", *warning); }

    void OnCompileClassBegin(const char16_t* className) override { m_className = className; }
    void OnCompileMethodBegin(const char16_t* methodName) override { m_methodName = methodName; }
    void OnCompileMethodEnd() override { m_methodName = {}; }
    void OnCompileClassEnd() override { m_className = {}; }

    void OnZEMLParsingBegin() override {}
    void OnZEMLParsingEnd() override {}
    void OnCompileBegin() override {}
    void OnCompileEnd() override {}
    void OnGrabbingBegin(std::uint32_t) override {}
    void OnGrabbingEnd() override {}
    void OnLinkBegin() override {}
    void OnLinkEnd() override {}

private:
    void Print(std::string_view kind, ICompilerError& diagnostic) const;

    std::string m_scene;
    std::u16string_view m_className;
    std::u16string_view m_methodName;
    bool m_printedError = false;
};

}  // namespace zemlc
