// The whole compile, from the document's file to the stream, through the library's exports.
#include <Gelvan/Gelvan.h>
#include <platform/Files.h>
#include <platform/Text.h>

#include <benchmark/benchmark.h>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Documents.h"
#include "PeakMemory.h"
#include "Ratio.h"

namespace {

constexpr int kClasses = 2000;
constexpr int kStatements = 130'000;
constexpr int kObjects = 4000;

void Require(bool condition, const std::string& problem) {
    if (!condition) throw std::runtime_error(problem);
}

// Writes each document once.
std::string FileOf(const char* name, std::string (*generate)(int), int size) {
    static const platform::TemporaryFolder folder;
    std::string path = folder / (name + std::to_string(size));
    if (!std::filesystem::exists(path)) std::ofstream(path) << generate(size);
    return path;
}

class Listener final : public TUncounted<ZSProgressNotificationCB> {
public:
    std::string problem;

    void OnError(ICompilerError* error) override { problem = platform::ToUtf8(error->GetText()); }
    void OnWarning(ICompilerError* warning) override { OnError(warning); }
    void OnZEMLParsingBegin() override {}
    void OnZEMLParsingEnd() override {}
    void OnCompileBegin() override {}
    void OnCompileClassBegin(const char16_t*) override {}
    void OnCompileMethodBegin(const char16_t*) override {}
    void OnCompileMethodEnd() override {}
    void OnCompileClassEnd() override {}
    void OnCompileEnd() override {}
    void OnGrabbingBegin(std::uint32_t) override {}
    void OnGrabbingEnd() override {}
    void OnLinkBegin() override {}
    void OnLinkEnd() override {}
};

class Library {
public:
    Library() {
        Require(!Failed(m_exports.Load()) && !Failed(m_exports.Initialize(kGelvanSettingsKey)), "no compiler");
    }
    ~Library() { m_exports.UnInitialize(); }

    void Compile(const std::string& path) const {
        TComPtr<Gelvan> compiler;
        Require(!Failed(m_exports.CreateCompilerObject(CLSID_Gelvan, IID_Gelvan, compiler.PutVoid())), "no compiler");
        Listener listener;
        const HRESULT result = compiler->Compile(platform::ToUtf16(path).c_str(), &listener, u"" CORVATH_EXAMPLES);
        Require(!Failed(result) && listener.problem.empty(), "the compile failed: " + listener.problem);
    }

private:
    GelvanExports m_exports;
};

void Time(benchmark::State& state, const std::string& path) {
    const Library library;
    for ([[maybe_unused]] auto round : state) library.Compile(path);
}

void Classes(benchmark::State& state) {
    Time(state, FileOf("Classes", bench::DocumentOfClasses, static_cast<int>(state.range())));
}

void OneMethod(benchmark::State& state) {
    Time(state, FileOf("Method", bench::DocumentOfOneMethod, static_cast<int>(state.range())));
}

void Scene(benchmark::State& state) {
    Time(state, FileOf("Scene", bench::SceneOfObjects, static_cast<int>(state.range())));
}

// The objects whose scripts and comments hold characters beyond ASCII, or as many bytes of ASCII.
std::string WritingFile(bool beyondAscii) {
    std::string (*generate)(int) = beyondAscii ? +[](int size) { return bench::SceneOfWriting(size, true); }
                                               : +[](int size) { return bench::SceneOfWriting(size, false); };
    return FileOf(beyondAscii ? "Wide" : "Ascii", generate, kObjects);
}

void Writing(benchmark::State& state) {
    Time(state, WritingFile(state.range() != 0));
}

// What the compile cannot do without: a validating parse whose handler does nothing.
void BareParse(benchmark::State& state) {
    const std::string path = FileOf("Classes", bench::DocumentOfClasses, kClasses);
    xercesc::XMLPlatformUtils::Initialize();
    for ([[maybe_unused]] auto round : state) {
        xercesc::HandlerBase handler;
        xercesc::SAXParser parser;
        parser.setValidationScheme(xercesc::SAXParser::Val_Always);
        parser.setDocumentHandler(&handler);
        parser.setErrorHandler(&handler);
        parser.parse(path.c_str());
        Require(parser.getErrorCount() == 0, "the document is not valid");
    }
    xercesc::XMLPlatformUtils::Terminate();
}

// The most that a compile of the document adds to what the process held before, against the document's size.
void Peak(benchmark::State& state, const std::string& path) {
    const Library library;
    bench::ResetPeakMemory();
    const double before = bench::PeakMemory();
    for ([[maybe_unused]] auto round : state) library.Compile(path);
    state.counters["peak"] = bench::PeakMemory() - before;
    state.counters["file"] = static_cast<double>(std::filesystem::file_size(path));
}

void MemoryOfClasses(benchmark::State& state) {
    Peak(state, FileOf("Classes", bench::DocumentOfClasses, kClasses));
}

void MemoryOfObjects(benchmark::State& state) {
    Peak(state, WritingFile(true));
}

// A linear compile gives 4 where 5 is allowed, so each case gets many chances to run undisturbed. Both sides of a ratio
// are timed for about as long, or the shorter one would find a quiet moment more often.
constexpr int kRepetitions = 21;

void LongCase(benchmark::internal::Benchmark* timed) {
    timed->Iterations(1)->Repetitions(kRepetitions);
}

void ShortCase(benchmark::internal::Benchmark* timed) {
    timed->Iterations(4)->Repetitions(kRepetitions);
}

BENCHMARK(BareParse)->Apply(ShortCase);
BENCHMARK(Classes)->Arg(kClasses / 4)->Apply(ShortCase);
BENCHMARK(Classes)->Arg(kClasses)->Apply(LongCase);
BENCHMARK(OneMethod)->Arg(kStatements / 4)->Apply(ShortCase);
BENCHMARK(OneMethod)->Arg(kStatements)->Apply(LongCase);
BENCHMARK(Scene)->Arg(kObjects / 4)->Apply(ShortCase);
BENCHMARK(Scene)->Arg(kObjects)->Apply(LongCase);
BENCHMARK(Writing)->Arg(0)->Arg(1)->Apply(LongCase);
BENCHMARK(MemoryOfClasses)->Iterations(1);
BENCHMARK(MemoryOfObjects)->Iterations(1);

const bench::Ratio kTargets[] = {
    {"Compiling 2,000 classes against a bare validating parse", "Classes/2000", "BareParse", 5},
    {"Compiling four times the classes", "Classes/2000", "Classes/500", 5},
    {"Compiling four times the statements in one method", "OneMethod/130000", "OneMethod/32500", 5},
    // The same work for each object at any size. What lies above 4 is the larger scene outgrowing the processor's
    // cache.
    {"Compiling a scene of four times the objects", "Scene/4000", "Scene/1000", 5},
    // Columns are counted only for the places that diagnostics report.
    {"Compiling a scene whose scripts and comments hold characters beyond ASCII against one of as many bytes in ASCII",
     "Writing/1", "Writing/0", 1.1},
    {"Peak memory of compiling 2,000 classes against the file's size", "MemoryOfClasses:peak", "MemoryOfClasses:file",
     20},
    {"Peak memory of compiling 4,000 objects beyond ASCII against the file's size", "MemoryOfObjects:peak",
     "MemoryOfObjects:file", 20},
};

}  // namespace
