#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "XMLParsing/TagScanner.h"

// The other state of a node's text; tZEMLBuffer::UndoRedo exchanges the two.
struct tHistoInfo {
    std::u16string text;  // empty for the text that the node was read with
};

// An attribute as the editor writes it, with the blank before it.
std::u16string FormatAttribute(std::u16string_view name, std::u16string_view markup);

// One node of a document's tree. It holds one piece of the text: a markup with the white space round it, a run of
// text, or one script instruction. The pieces, joined in document order, are exactly the document.
//
// A closing tag is the next sibling of its opening tag, and what stands between them are the opening tag's children.
// A node owns its children. Everything hangs under a root without text.
class tZEMLBuffer {
public:
    enum class eTagType { Opening, Empty, Closing, Comment, Declaration, NoMarkup };

    // A root.
    tZEMLBuffer() = default;
    // With `findMarkup`, the first '<' of the text opens the node's markup.
    tZEMLBuffer(std::u16string text, bool findMarkup);
    // The same without a copy, for a piece of a document that outlives the node.
    struct tBorrowed {
        std::u16string_view piece;
    };
    tZEMLBuffer(tBorrowed text, bool findMarkup);
    tZEMLBuffer(const tZEMLBuffer&) = delete;
    tZEMLBuffer& operator=(const tZEMLBuffer&) = delete;
    ~tZEMLBuffer();

    // --- The tree ---

    const tZEMLBuffer& GetRoot() const { return m_parent ? m_parent->GetRoot() : *this; }
    tZEMLBuffer* GetParent() const { return m_parent; }
    tZEMLBuffer* GetFirstChild() const { return m_firstChild.get(); }
    tZEMLBuffer* GetLastChild() const { return m_lastChild; }
    tZEMLBuffer* GetPrevious() const { return m_previous; }
    tZEMLBuffer* GetNext() const { return m_next.get(); }
    // The closing tag of an opening tag; null for every other node.
    tZEMLBuffer* GetClosingTag() const;

    // These tell a new node where Add will put it. `indent` moves its lines in to one tab deeper than its parent.
    void PrepareAsFirstChild(tZEMLBuffer& parent, bool indent) { Prepare(parent, nullptr, indent); }
    void PrepareAsLastChild(tZEMLBuffer& parent, bool indent) { Prepare(parent, parent.m_lastChild, indent); }
    void PrepareAsNextSibling(tZEMLBuffer& previous, bool indent) { Prepare(*previous.m_parent, &previous, indent); }

    // Links a prepared or removed node into the tree, which owns it from then on.
    static void Add(std::unique_ptr<tZEMLBuffer> node) noexcept;
    // These prepare a node without indenting it, and add it.
    static void SetAsFirstChild(std::unique_ptr<tZEMLBuffer> node, tZEMLBuffer& parent);
    static void SetAsLastChild(std::unique_ptr<tZEMLBuffer> node, tZEMLBuffer& parent);
    static void SetAsNextSibling(std::unique_ptr<tZEMLBuffer> node, tZEMLBuffer& previous);
    // Unlinks the node and hands it over. It remembers its place, so that Add puts it back.
    std::unique_ptr<tZEMLBuffer> Remove() noexcept;

    // --- The text ---

    std::u16string_view GetText() const { return m_ownText.empty() ? m_piece : m_ownText; }
    // The length of the node's text and that of all nodes below it.
    std::size_t GetSize() const { return m_subtree.length; }
    // For an instruction: that of its whole script.
    std::size_t GetZEMLScriptSize() const { return m_parent->GetSize(); }
    // Appends the text of the node and of all below it.
    void SerializeText(std::u16string& out) const;
    // Where in the document the node's text begins. Lines count from 1.
    std::size_t GetOffset() const { return CountBefore().length; }
    std::size_t GetLineNumber() const { return CountBefore().lineBreaks + 1; }

    // --- The markup; all but the first four need a node that has some ---

    eTagType GetType() const { return m_type; }
    bool IsKindOf(std::u16string_view name) const;
    // An empty tag counts as opening.
    bool IsOpeningTag() const { return m_type == eTagType::Opening || m_type == eTagType::Empty; }
    bool IsOpeningTag(std::u16string_view name) const { return IsOpeningTag() && IsKindOf(name); }
    std::u16string_view GetNameTag() const { return ScanTag().GetName(); }
    std::size_t GetTagLineNumber() const;
    // The position in the node's text behind the '>'.
    std::size_t GetTagEnd() const { return GetText().rfind(u'>') + 1; }

    CTagScanner ScanTag() const { return {GetText(), m_tagPosition}; }
    std::optional<tDataInfo> SearchName(std::u16string_view name) const { return ScanTag().Find(name); }
    bool DataExists(std::u16string_view name) const { return SearchName(name).has_value(); }
    // A missing attribute raises SceneError::AttributeNotFound, here and in the edits.
    tDataInfo GetData(std::u16string_view name) const;

    // --- Edits: each works out the new text and changes nothing; UndoRedo installs it ---

    // `markup` is a value that went through EscapeAttribute.
    tHistoInfo AddData(std::u16string_view name, std::u16string_view markup) const;
    tHistoInfo SetData(std::u16string_view name, std::u16string_view markup) const;
    tHistoInfo SetData(std::u16string_view name, std::int32_t value) const;
    tHistoInfo SetData(std::u16string_view name, float value) const;
    // A template, or a string literal would count as a bool.
    tHistoInfo SetData(std::u16string_view name, std::same_as<bool> auto value) const {
        return SetData(name, value ? u"true" : u"false");
    }
    tHistoInfo AddOrSetData(std::u16string_view name, std::u16string_view markup) const;
    tHistoInfo RemoveData(std::u16string_view name) const;

    // Exchanges the text of a linked node with the record's. The markup must start at the same position in both.
    void UndoRedo(tHistoInfo& history) noexcept;

private:
    struct tCounts {
        std::size_t length = 0;
        std::size_t lineBreaks = 0;

        void Add(const tCounts& other);
        void Subtract(const tCounts& other);
    };

    void Create(bool findMarkup);
    void Prepare(tZEMLBuffer& parent, tZEMLBuffer* previous, bool indent);
    void FormatBuffer();
    std::size_t GetBeginningTabs() const;
    eTagType ReadType() const;
    tCounts CountOwnText() const;
    tCounts CountBefore() const;
    // The pointer that owns the node, or will once it is added.
    std::unique_ptr<tZEMLBuffer>& GetOwner() const;
    tHistoInfo Replace(std::size_t start, std::size_t end, std::u16string_view replacement) const;

    std::unique_ptr<tZEMLBuffer> m_next;
    std::unique_ptr<tZEMLBuffer> m_firstChild;
    tZEMLBuffer* m_lastChild = nullptr;
    tZEMLBuffer* m_previous = nullptr;
    tZEMLBuffer* m_parent = nullptr;
    tCounts m_subtree;  // kept up to date along the parents, so that sizes and lines need no full walk
    std::size_t m_tagPosition = std::u16string::npos;
    eTagType m_type = eTagType::NoMarkup;
    std::u16string_view m_piece;  // of the document as it was read
    std::u16string m_ownText;     // of a node that is new or edited
};
