#pragma once

#include <platform/Text.h>
#include <support/compiler/Compile.h>

namespace test {

// Writes down what a compile tells its caller. Lives on the stack of one compile, so references to it are not counted.
class Recorder final : public TUncounted<ZSProgressNotificationCB> {
public:
    explicit Recorder(Compilation& compilation) : m_compilation(compilation) {}

    void OnError(ICompilerError* error) override { Record(true, *error); }
    void OnWarning(ICompilerError* warning) override { Record(false, *warning); }

    void OnZEMLParsingBegin() override { Hear("ParsingBegin"); }
    void OnZEMLParsingEnd() override { Hear("ParsingEnd"); }
    void OnCompileBegin() override { Hear("CompileBegin"); }
    void OnCompileClassBegin(const char16_t* className) override {
        m_class = platform::ToUtf8(className);
        Hear("ClassBegin " + m_class);
    }
    void OnCompileMethodBegin(const char16_t* methodName) override {
        m_method = platform::Concat(m_class, '.', platform::ToUtf8(methodName));
        Hear("MethodBegin " + platform::ToUtf8(methodName));
    }
    void OnCompileMethodEnd() override {
        m_method.clear();
        Hear("MethodEnd");
    }
    void OnCompileClassEnd() override { Hear("ClassEnd"); }
    void OnCompileEnd() override { Hear("CompileEnd"); }
    void OnGrabbingBegin(std::uint32_t) override { Hear("GrabbingBegin"); }
    void OnGrabbingEnd() override { Hear("GrabbingEnd"); }
    void OnLinkBegin() override { Hear("LinkBegin"); }
    void OnLinkEnd() override { Hear("LinkEnd"); }

private:
    void Hear(std::string phase) { m_compilation.phases.push_back(std::move(phase)); }

    void Record(bool isError, ICompilerError& report) {
        const auto place = Query<ICompilerErrorPlace>(&report);
        m_compilation.diagnostics.push_back(
            {isError, report.GetNumber(), report.GetLine(), report.GetColumn(), platform::ToUtf8(report.GetText()),
             m_method, place ? place->GetDocumentLine() : 0, place ? place->GetDocumentColumn() : 0});
    }

    Compilation& m_compilation;
    std::string m_class;
    std::string m_method;
};

}  // namespace test
