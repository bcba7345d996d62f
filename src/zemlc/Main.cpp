// zemlc: the compiler library, run from a shell.
#include <Gelvan/Gelvan.h>
#include <platform/ErrorInfo.h>
#include <platform/Files.h>
#include <platform/Messages.h>
#include <platform/Numbers.h>
#include <platform/Paths.h>
#include <platform/ScopeExit.h>
#include <platform/Text.h>

#include <iostream>

#include "CommandLine.h"
#include "DiagnosticPrinter.h"

namespace zemlc {
namespace {

enum ExitCode { kSuccess = 0, kCompileFailed = 1, kBadUsageOrOutput = 2 };

std::string Describe(HRESULT result) {
    if (const auto info = platform::TakeErrorInfo()) return platform::ToUtf8(info->description);
    if (const auto text = platform::SystemMessage(result)) return std::string(*text);
    return "error " + platform::ToHex(static_cast<std::uint32_t>(result));
}

void Complain(std::string_view what, HRESULT result) {
    std::cerr << "zemlc: " << what << ": " << platform::Trim(Describe(result)) << '\n';
}

ExitCode Compile(Gelvan& compiler, const CommandLine& line) {
    const std::u16string folder = platform::ToUtf16(platform::FolderOf(platform::ResolvePath(line.scene)));
    DiagnosticPrinter printer(line.scene);
    const std::uint8_t* stream = nullptr;
    DWORD size = 0;
    HRESULT result = compiler.Compile(platform::ToUtf16(line.scene).c_str(), &printer, folder.c_str());
    if (Succeeded(result)) result = compiler.GetOutput(&stream, &size);
    if (Failed(result)) {
        if (!printer.PrintedError()) Complain("cannot compile " + line.scene, result);
        return kCompileFailed;
    }
    result = platform::ReplaceFile(line.output, {stream, size});
    if (Failed(result)) {
        Complain("cannot write " + line.output, result);
        return kBadUsageOrOutput;
    }
    return kSuccess;
}

ExitCode Run(const CommandLine& line) {
    if (line.help) {
        std::cout << kUsage << kHelp;
        return kSuccess;
    }
    if (!line.mistake.empty()) {
        std::cerr << "zemlc: " << line.mistake << '\n' << kUsage;
        return kBadUsageOrOutput;
    }

    GelvanExports library;
    HRESULT result = library.Load();
    if (Succeeded(result)) result = library.Initialize(kGelvanSettingsKey);
    if (Failed(result)) {
        Complain("cannot start the compiler", result);
        return kCompileFailed;
    }
    const platform::ScopeExit stop([&] { library.UnInitialize(); });

    TComPtr<Gelvan> compiler;
    result = library.CreateCompilerObject(CLSID_Gelvan, IID_Gelvan, compiler.PutVoid());
    if (Failed(result)) {
        Complain("cannot create the compiler", result);
        return kCompileFailed;
    }
    return Compile(*compiler, line);
}

}  // namespace
}  // namespace zemlc

int main(int count, char** arguments) {
    const std::span<const char* const> all(arguments, count);
    return zemlc::Run(zemlc::ParseCommandLine(all.empty() ? all : all.subspan(1)));
}
