#include "DiagnosticPrinter.h"

#include <platform/Numbers.h>
#include <platform/Text.h>

#include <algorithm>
#include <iostream>

namespace zemlc {
namespace {

constexpr int kNumberDigits = 4;

}  // namespace

void DiagnosticPrinter::OnError(ICompilerError* error) {
    m_printedError = true;
    Print("error", *error);
}

void DiagnosticPrinter::Print(std::string_view kind, ICompilerError& diagnostic) const {
    using platform::Concat, platform::ToUtf8;
    std::string line = m_scene;
    if (diagnostic.GetLine() != 0) {
        line += Concat(":", std::to_string(diagnostic.GetLine()), ":", std::to_string(diagnostic.GetColumn()));
    }
    line += Concat(": ", kind, " ", platform::ToHex(diagnostic.GetNumber(), kNumberDigits), ": ",
                   ToUtf8(diagnostic.GetText()));
    if (!m_className.empty()) {
        line +=
            Concat(" [class ", ToUtf8(m_className), m_methodName.empty() ? "" : ", method ", ToUtf8(m_methodName), "]");
    }
    // A message may quote the document, line breaks and all.
    std::ranges::replace_if(
        line, [](unsigned char c) { return c < ' '; }, ' ');
    std::cerr << line + '\n';
}

}  // namespace zemlc
