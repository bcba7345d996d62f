// zemlc: the compiler library, run from a shell.
#include <Gelvan/Gelvan.h>
#include <platform/ErrorInfo.h>
#include <platform/Files.h>
#include <platform/Messages.h>
#include <platform/Numbers.h>
#include <platform/Paths.h>
#include <platform/ScopeExit.h>
#include <platform/Text.h>

#include <csignal>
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

ExitCode Refuse(std::string_view mistake) {
    std::cerr << "zemlc: " << mistake << '\n' << kUsage;
    return kBadUsageOrOutput;
}

// A file that cannot be made is told by its folder.
std::string WhyNotWritten(const platform::OutputFile& output, HRESULT result) {
    switch (output.GetFolderFault()) {
        case platform::OutputFile::FolderFault::Missing: return "there is no folder " + output.Folder();
        case platform::OutputFile::FolderFault::NotWritable:
            return "the folder " + output.Folder() + " cannot be written to";
        case platform::OutputFile::FolderFault::None: return std::string(platform::Trim(Describe(result)));
    }
    return {};
}

ExitCode Compile(Gelvan& compiler, const CommandLine& line, platform::OutputFile& output,
                 const platform::FilesRead& read) {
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
    if (const auto identity = output.Identity()) {
        if (const platform::FilesRead::tFile* file = read.Find(*identity)) {
            return Refuse("the output would replace " + file->path + ", which the compile reads");
        }
    }
    result = output.Write({stream, size});
    if (Failed(result)) {
        std::cerr << "zemlc: cannot write " << line.output << ": " << WhyNotWritten(output, result) << '\n';
        return kBadUsageOrOutput;
    }
    return kSuccess;
}

ExitCode Run(const CommandLine& line) {
    if (line.help) {
        std::cout << kUsage << kHelp;
        return kSuccess;
    }
    if (!line.mistake.empty()) return Refuse(line.mistake);

    // Before anything else is opened, which could take the number of a descriptor that the output names.
    platform::OutputFile output(line.output);
    if (const HRESULT opened = output.Open(); Failed(opened)) {
        Complain("cannot write " + line.output, opened);
        return kBadUsageOrOutput;
    }
    // From the start, which reads the DTD.
    const platform::FilesRead read;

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
    return Compile(*compiler, line, output, read);
}

}  // namespace
}  // namespace zemlc

int main(int count, char** arguments) {
    // Diagnostics that nobody reads any more are no reason to lose the compile.
    std::signal(SIGPIPE, SIG_IGN);
    const std::span<const char* const> all(arguments, count);
    return zemlc::Run(zemlc::ParseCommandLine(all.empty() ? all : all.subspan(1)));
}
