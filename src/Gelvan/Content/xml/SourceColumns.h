#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "compiler/job/CompileErrors.h"

namespace gelvan {

// The parser counts columns in UTF-16 units, so a character beyond them, such as an emoji, takes two of its columns.
// This knows where a document has such characters, to give the parser's places in characters.
class cSourceColumns {
public:
    cSourceColumns() = default;
    // A document in UTF-8, UTF-16 or UCS-4. In any other encoding the parser's places stay as they are: in EBCDIC and
    // the single-byte ones they are already characters.
    // `xml11`: the document declares version 1.1, where NEL and the line separator end lines too.
    explicit cSourceColumns(std::span<const std::uint8_t> document, bool xml11 = false);

    tSourcePosition InCharacters(tSourcePosition parserPlace) const;

private:
    // Where each such character begins, as the parser counts: line, column.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_wide;
};

}  // namespace gelvan
