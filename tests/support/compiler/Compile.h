// Runs the compiler as the editor does: loaded by name, through its exports.
#pragma once

#include <Gelvan/Gelvan.h>
#include <support/zrf/StreamReader.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct Diagnostic {
    bool isError = false;
    std::uint16_t number = 0;
    int line = 0;
    int column = 0;
    std::string text;
    std::string method;    // "Class.Method" while a script is compiled, else empty
    int documentLine = 0;  // the place in the compiled file
    int documentColumn = 0;

    // "A003 Unknown symbol 'gone'.", followed by " @1:10" when there is a position.
    std::string ToString() const;
};

struct Compilation {
    bool succeeded = false;
    std::vector<std::uint8_t> bytes;
    std::vector<Diagnostic> diagnostics;
    std::vector<std::string> phases;  // "ParsingBegin", "ClassBegin Name", "MethodEnd"...

    // Each diagnostic's ToString.
    std::vector<std::string> Reports() const;
    // Throws, quoting the diagnostics, when the compile failed; and when the stream is malformed.
    zrf::Stream Stream() const;
};

// The library between its Initialize and UnInitialize. There can be only one at a time; failures throw.
class CompilerLibrary {
public:
    CompilerLibrary();
    ~CompilerLibrary();
    CompilerLibrary(const CompilerLibrary&) = delete;
    CompilerLibrary& operator=(const CompilerLibrary&) = delete;

    TComPtr<Gelvan> CreateCompiler() const;

private:
    GelvanExports m_exports;
};

// Relative names are looked for in the document's folder.
Compilation CompileFile(Gelvan& compiler, const std::string& path);

// Compiles a document's text in the test's scratch folder, with a library of its own.
Compilation Compile(std::string_view document);

// A whole document of that markup version around the elements.
std::string Document(std::string_view version, std::string_view elements);

}  // namespace test
