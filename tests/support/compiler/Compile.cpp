#include "support/compiler/Compile.h"

#include <platform/Numbers.h>
#include <platform/Text.h>

#include <filesystem>
#include <stdexcept>

#include "support/Files.h"

namespace test {
namespace {

using platform::Concat;
using platform::ToUtf16;
using platform::ToUtf8;

// Lives on the stack of one compile, so references to it are not counted.
class Recorder final : public ZSProgressNotificationCB {
public:
    explicit Recorder(Compilation& compilation) : m_compilation(compilation) {}

    HRESULT QueryInterface(const IID& iid, void** out) override {
        *out = iid == kId || iid == IID_IUnknown ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }

    void OnError(ICompilerError* error) override { Record(true, *error); }
    void OnWarning(ICompilerError* warning) override { Record(false, *warning); }

    void OnZEMLParsingBegin() override { Hear("ParsingBegin"); }
    void OnZEMLParsingEnd() override { Hear("ParsingEnd"); }
    void OnCompileBegin() override { Hear("CompileBegin"); }
    void OnCompileClassBegin(const char16_t* className) override {
        m_class = ToUtf8(className);
        Hear("ClassBegin " + m_class);
    }
    void OnCompileMethodBegin(const char16_t* methodName) override {
        m_method = Concat(m_class, '.', ToUtf8(methodName));
        Hear("MethodBegin " + ToUtf8(methodName));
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
        m_compilation.diagnostics.push_back(
            {isError, report.GetNumber(), report.GetLine(), report.GetColumn(), ToUtf8(report.GetText()), m_method});
    }

    Compilation& m_compilation;
    std::string m_class;
    std::string m_method;
};

void Require(HRESULT result, const char* step) {
    if (Failed(result)) throw std::runtime_error(Concat("the compiler library failed to ", step));
}

}  // namespace

std::string Diagnostic::ToString() const {
    const std::string report = Concat(platform::ToHex(number, 4), ' ', text);
    return line == 0 ? report : Concat(report, " @", std::to_string(line), ':', std::to_string(column));
}

std::vector<std::string> Compilation::Reports() const {
    std::vector<std::string> reports;
    for (const Diagnostic& diagnostic : diagnostics) reports.push_back(diagnostic.ToString());
    return reports;
}

zrf::Stream Compilation::Stream() const {
    if (succeeded) return zrf::ReadStream(bytes);
    std::string problem = "the compile failed";
    for (const Diagnostic& diagnostic : diagnostics)
        problem += Concat('\n', diagnostic.method, ' ', diagnostic.ToString());
    throw std::runtime_error(problem);
}

CompilerLibrary::CompilerLibrary() {
    Require(m_exports.Load(), "load");
    Require(m_exports.Initialize(kGelvanSettingsKey), "start");
}

CompilerLibrary::~CompilerLibrary() {
    m_exports.UnInitialize();
}

TComPtr<Gelvan> CompilerLibrary::CreateCompiler() const {
    TComPtr<Gelvan> compiler;
    Require(m_exports.CreateCompilerObject(CLSID_Gelvan, IID_Gelvan, compiler.PutVoid()), "make a compiler");
    return compiler;
}

Compilation CompileFile(Gelvan& compiler, const std::string& path) {
    Compilation compilation;
    Recorder recorder(compilation);
    const std::string folder = std::filesystem::path(path).parent_path();
    compilation.succeeded = !Failed(compiler.Compile(ToUtf16(path).c_str(), &recorder, ToUtf16(folder).c_str()));

    const std::uint8_t* bytes = nullptr;
    DWORD size = 0;
    if (!Failed(compiler.GetOutput(&bytes, &size))) compilation.bytes.assign(bytes, bytes + size);
    return compilation;
}

Compilation Compile(std::string_view document) {
    const CompilerLibrary library;
    return CompileFile(*library.CreateCompiler(), WriteFile(ScratchPath("Scene.zeml"), document));
}

std::string Document(std::string_view version, std::string_view elements) {
    return Concat(R"(<?xml version="1.0" encoding="UTF-8"?>)",
                  R"(<!DOCTYPE ZEML PUBLIC "+//Vellastrom//Vellastrom Stream Markup Language//US" "zeml.dtd">)",
                  "\n<ZEML><BEGIN_STREAM version=\"", version, "\"/>\n", elements, "\n<END_STREAM/></ZEML>\n");
}

}  // namespace test
