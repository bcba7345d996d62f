#include <platform/Numbers.h>
#include <platform/Text.h>
#include <support/Files.h>
#include <support/compiler/Compile.h>
#include <support/compiler/Recorder.h>

#include <filesystem>
#include <stdexcept>

namespace test {
namespace {

using platform::Concat;
using platform::ToUtf16;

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
    for (const Diagnostic& diagnostic : diagnostics) {
        problem += Concat('\n', diagnostic.method, ' ', diagnostic.ToString());
    }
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
