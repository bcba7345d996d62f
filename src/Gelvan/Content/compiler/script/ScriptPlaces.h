#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "compiler/job/CompileErrors.h"
#include "compiler/script/GeneratedText.h"

namespace gelvan {

// Where a stretch of a text begins in the document, from `index` on to the next stretch. A comment or a processing
// instruction in the middle of a text leaves what follows it at a place of its own.
struct tTextOrigin {
    std::size_t index;
    tSourcePosition place;
};
using tTextOrigins = std::span<const tTextOrigin>;

// Where the text of one script stands in its document. A script is put together from pieces that an author wrote,
// each beginning at its own place in the file, and from text that an element made itself, which stands for the
// element's own place.
class tScriptPlaces {
public:
    void SetElementPlace(tSourcePosition place) { m_element = place; }
    tSourcePosition GetElementPlace() const { return m_element; }

    // The text has become `length` characters longer at `index`.
    void Shift(std::size_t index, std::size_t length) {
        for (tPiece& piece : m_pieces) {
            if (piece.index >= index) piece.index += length;
        }
    }
    // An author wrote the `length` characters at `index` at `origin`. No place leaves them to the element.
    void Add(std::size_t index, std::size_t length, tSourcePosition origin) {
        if (origin.line == 0 || length == 0) return;
        const tPiece piece{index, length, origin};
        m_pieces.insert(std::ranges::upper_bound(m_pieces, index, {}, &tPiece::index), piece);
    }
    // The same for a text of `length` characters in stretches.
    void Add(std::size_t index, std::size_t length, tTextOrigins origins) {
        for (std::size_t i = 0; i < origins.size(); ++i) {
            const std::size_t end = std::min(i + 1 < origins.size() ? origins[i + 1].index : length, length);
            if (origins[i].index < end) Add(index + origins[i].index, end - origins[i].index, origins[i].place);
        }
    }

    // The place in the file of the character at `index` of the script, which the compiler counts at `place` in the
    // script, less the generated characters there. Lines follow the file's; so do columns, but for the first line of
    // a piece, where the characters in front of it on that line are added.
    tSourcePosition Locate(std::u16string_view text, tGeneratedText generated, std::size_t index,
                           tSourcePosition place) const {
        std::size_t written = index;
        if (index >= generated.index + generated.length) {
            written -= generated.length;
        } else if (index > generated.index) {
            written = generated.index;
        }
        // Where one piece ends and the next begins, the place is behind the end of the first.
        auto after = std::ranges::lower_bound(m_pieces, written, {}, &tPiece::index);
        if (after == m_pieces.begin() || written > std::prev(after)->index + std::prev(after)->length) {
            after = std::ranges::upper_bound(m_pieces, written, {}, &tPiece::index);
        }
        if (after == m_pieces.begin()) return m_element;
        const tPiece& piece = *std::prev(after);
        if (written > piece.index + piece.length) return m_element;

        const std::size_t end = std::min(index, text.size());
        const std::size_t begin =
            std::min(piece.index < generated.index ? piece.index : piece.index + generated.length, end);
        const auto stretch = text.substr(begin, end - begin);
        const auto lineBreaks = static_cast<std::uint32_t>(std::ranges::count(stretch, u'\n'));
        if (lineBreaks != 0) return {piece.origin.line + lineBreaks, place.column};
        return {piece.origin.line, piece.origin.column + static_cast<std::uint32_t>(written - piece.index)};
    }

private:
    struct tPiece {
        std::size_t index;  // in the text without the generated stretch
        std::size_t length;
        tSourcePosition origin;
    };

    std::vector<tPiece> m_pieces;  // by index
    tSourcePosition m_element;
};

}  // namespace gelvan
