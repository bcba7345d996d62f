#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "compiler/job/CompileErrors.h"
#include "compiler/script/GeneratedText.h"

namespace gelvan {

// What a stretch of a text is in the file.
enum class TextKind {
    Written,      // lines and columns follow the file
    Replacement,  // a line break that a character reference such as `&#10;` stands for: on the line of the reference
    Entity,       // what an entity of the document's own stands for: behind its reference
};

// Where a stretch of a text begins in the document, from `index` on to the next stretch. A comment or a processing
// instruction in the middle of a text leaves what follows it at a place of its own, and so does a reference whose
// characters are none of the file's.
struct tTextOrigin {
    std::size_t index;
    tSourcePosition place;
    TextKind kind = TextKind::Written;
};
using tTextOrigins = std::span<const tTextOrigin>;

// Where the text of one script stands in its document. A script is put together from pieces that an author wrote,
// each beginning at its own place in the file, and from text that an element made itself, which stands at the start
// tag of the element that made it: the script's own element, unless a child made it.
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
        Insert({index, length, origin, Kind::Written});
    }
    // The same for a text of `length` characters in stretches.
    void Add(std::size_t index, std::size_t length, tTextOrigins origins) {
        for (std::size_t i = 0; i < origins.size(); ++i) {
            const std::size_t end = std::min(i + 1 < origins.size() ? origins[i + 1].index : length, length);
            if (origins[i].index >= end) continue;
            Insert({index + origins[i].index, end - origins[i].index, origins[i].place, KindOf(origins[i].kind)});
        }
    }
    // The element whose start tag is at `place` made the `length` characters at `index`.
    void AddGenerated(std::size_t index, std::size_t length, tSourcePosition place) {
        Insert({index, length, place, Kind::Generated});
    }

    // The place in the file of the character at `index` of the script, which the compiler counts at `place` in the
    // script, less the generated characters there. Lines follow the file's; so do columns, but for the first line of
    // a piece, where the characters in front of it on that line are added.
    tSourcePosition Locate(std::u16string_view text, tGeneratedText generated, std::size_t index,
                           tSourcePosition place) const {
        const std::size_t written = Unwritten(generated, index);
        const tPiece* found = Find(written);
        if (!found) return m_element;
        const tPiece& piece = *found;
        if (piece.kind == Kind::Generated || piece.kind == Kind::Entity) return piece.origin;

        const std::size_t end = std::min(index, text.size());
        const std::size_t begin =
            std::min(piece.index < generated.index ? piece.index : piece.index + generated.length, end);
        const auto stretch = text.substr(begin, end - begin);
        const auto lineBreaks = static_cast<std::uint32_t>(std::ranges::count(stretch, u'\n'));
        if (piece.kind == Kind::Written && lineBreaks != 0) {
            const tSourcePosition lineStart = piece.origin.LineStart(piece.origin.line + lineBreaks);
            return {lineStart.line, place.column, lineStart.parserColumn};
        }
        return {piece.origin.line,
                piece.origin.column + CountColumns(stretch) - generated.ColumnsBetween(text, begin, end),
                piece.origin.parserColumn};
    }

    // Whether an author wrote what stands at `index`, the generated characters there left out.
    bool IsWritten(tGeneratedText generated, std::size_t index) const {
        const tPiece* piece = Find(Unwritten(generated, index));
        return piece && piece->kind != Kind::Generated;
    }

private:
    enum class Kind {
        Written,      // lines and columns follow the file
        Replacement,  // all on the line of its reference in the file
        Entity,       // all behind its reference in the file
        Generated,    // all at the start tag of an element
    };
    struct tPiece {
        std::size_t index;  // in the text without the generated stretch
        std::size_t length;
        tSourcePosition origin;
        Kind kind;
    };

    static Kind KindOf(TextKind kind) {
        switch (kind) {
            case TextKind::Written: return Kind::Written;
            case TextKind::Replacement: return Kind::Replacement;
            case TextKind::Entity: return Kind::Entity;
        }
        return Kind::Written;
    }

    // The index in the text without the generated stretch.
    static std::size_t Unwritten(tGeneratedText generated, std::size_t index) {
        if (index >= generated.index + generated.length) return index - generated.length;
        return std::min(index, generated.index);
    }

    void Insert(const tPiece& piece) {
        if (piece.origin.line == 0 || piece.length == 0) return;
        m_pieces.insert(std::ranges::upper_bound(m_pieces, piece.index, {}, &tPiece::index), piece);
    }

    // Where one piece ends and the next begins, the place is behind the end of the first. Null outside every piece.
    const tPiece* Find(std::size_t written) const {
        auto after = std::ranges::lower_bound(m_pieces, written, {}, &tPiece::index);
        if (after == m_pieces.begin() || written > std::prev(after)->index + std::prev(after)->length) {
            after = std::ranges::upper_bound(m_pieces, written, {}, &tPiece::index);
        }
        if (after == m_pieces.begin()) return nullptr;
        const tPiece& piece = *std::prev(after);
        return written > piece.index + piece.length ? nullptr : &piece;
    }

    std::vector<tPiece> m_pieces;  // by index
    tSourcePosition m_element;
};

}  // namespace gelvan
