#include "DiagnosticPrinter.h"

#include <platform/Numbers.h>
#include <platform/Text.h>

#include <algorithm>
#include <iostream>

namespace zemlc {
namespace {

constexpr int kNumberDigits = 4;

// The place in the scene's file. A diagnostic of another kind only has its own.
std::pair<LONG, LONG> PlaceOf(ICompilerError& diagnostic) {
    if (const auto place = Query<ICompilerErrorPlace>(&diagnostic)) {
        return {place->GetDocumentLine(), place->GetDocumentColumn()};
    }
    return {diagnostic.GetLine(), diagnostic.GetColumn()};
}

}  // namespace

void DiagnosticPrinter::OnError(ICompilerError* error) {
    m_printedError = true;
    Print("error", *error);
}

void DiagnosticPrinter::Print(std::string_view kind, ICompilerError& diagnostic) const {
    using platform::Concat, platform::ToUtf8;
    std::string line = m_scene;
    if (const auto [lineNumber, column] = PlaceOf(diagnostic); lineNumber != 0) {
        line += Concat(":", std::to_string(lineNumber), ":", std::to_string(column));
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
