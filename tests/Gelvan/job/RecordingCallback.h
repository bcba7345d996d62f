#pragma once

#include <Gelvan/ProgressNotification.h>
#include <platform/Numbers.h>
#include <platform/Text.h>

#include <string>
#include <vector>

namespace test {

// Writes down all that a compile tells its caller, one line for each call.
class RecordingCallback final : public ZSProgressNotificationCB {
public:
    using Lines = std::vector<std::string>;

    Lines heard;
    TComPtr<ICompilerError> lastDiagnostic;

    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }

    void OnError(ICompilerError* error) override { Note("error", error); }
    void OnWarning(ICompilerError* warning) override { Note("warning", warning); }
    void OnZEMLParsingBegin() override { heard.emplace_back("parsing"); }
    void OnZEMLParsingEnd() override { heard.emplace_back("/parsing"); }
    void OnCompileBegin() override { heard.emplace_back("compile"); }
    void OnCompileClassBegin(const char16_t* name) override { heard.push_back("class " + platform::ToUtf8(name)); }
    void OnCompileMethodBegin(const char16_t* name) override { heard.push_back("method " + platform::ToUtf8(name)); }
    void OnCompileMethodEnd() override { heard.emplace_back("/method"); }
    void OnCompileClassEnd() override { heard.emplace_back("/class"); }
    void OnCompileEnd() override { heard.emplace_back("/compile"); }
    void OnGrabbingBegin(std::uint32_t) override { heard.emplace_back("grabbing"); }
    void OnGrabbingEnd() override { heard.emplace_back("/grabbing"); }
    void OnLinkBegin() override { heard.emplace_back("link"); }
    void OnLinkEnd() override { heard.emplace_back("/link"); }

private:
    void Note(const char* kind, ICompilerError* diagnostic) {
        lastDiagnostic = diagnostic;
        heard.push_back(platform::Concat(
            kind, " ", platform::ToHex(diagnostic->GetNumber(), 4), " ", std::to_string(diagnostic->GetLine()), ":",
            std::to_string(diagnostic->GetColumn()), " ", platform::ToUtf8(diagnostic->GetText())));
    }
};

}  // namespace test
