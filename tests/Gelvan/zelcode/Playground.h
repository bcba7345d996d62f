#pragma once

#include <support/compiler/Compile.h>

#include <string>
#include <string_view>

namespace test {

// A script compiled as the body of Test.Run(long arg, byref long out), among the classes, objects and members that
// Playground.cpp lists.
struct ScriptOutcome {
    std::vector<std::string> reports;  // the script's own
    bool succeeded = false;
    std::string bits;
    std::string code;  // with the playground's names; parameters and locals stay v1, v2...
};

class Playground {
public:
    Playground();

    ScriptOutcome Run(std::string_view version, std::string_view script) const;

private:
    CompilerLibrary m_library;
    TComPtr<Gelvan> m_compiler = m_library.CreateCompiler();
};

}  // namespace test
