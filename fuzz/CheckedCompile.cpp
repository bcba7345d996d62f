#include "CheckedCompile.h"

#include <support/Files.h>
#include <support/compiler/Compile.h>

#include <algorithm>

#include "Fuzz.h"

void CheckedCompile(std::string_view document) {
    // Never shut down, since the order in which statics of two libraries end at exit is not ours to choose.
    static const auto* const library = new test::CompilerLibrary;
    static const std::string picture = test::WriteFile(test::ScratchPath("a.png"), "\x89PNG picture");

    const std::string path = test::WriteFile(test::ScratchPath("Scene.zeml"), document);
    const test::Compilation compilation = test::CompileFile(*library->CreateCompiler(), path);
    const bool reportedError = std::ranges::any_of(compilation.diagnostics, &test::Diagnostic::isError);
    Require(compilation.succeeded != reportedError, "a compile fails exactly when it reports an error");
    Require(compilation.succeeded != compilation.bytes.empty(), "only a compile that succeeds has output");
    // The reader throws at any length or count that is not the real one.
    if (compilation.succeeded) compilation.Stream();
}
