#pragma once

#include <memory>

#include "compiler/job/CompileErrors.h"
#include "compiler/script/ScriptPlaces.h"
#include "framework/objects/Object.h"
#include "framework/streams/Archive.h"
#include "framework/streams/BitWriter.h"
#include "framework/values/Containers.h"

namespace gelvan {

class cDeclaration;
class cScope;
class cSymbolTable;

// The attributes of one start tag, with the defaults of the DTD filled in.
class tAttributeList {
public:
    // Empty for a missing attribute. Valid while the start tag is handled.
    virtual cWStringView Get(const char16_t* name) const = 0;
    // Whether the tag, or the DTD for it, gives the attribute at all, if only an empty value.
    virtual bool Has(const char16_t* name) const { return !Get(name).empty(); }
    // Where the start tag begins in the document; no place for an element that stands in none.
    virtual tSourcePosition GetPlace() const { return {}; }

protected:
    ~tAttributeList() = default;
};

// The base of the nodes that the elements of a document become. The document handler has the open element create each
// child, which parses its attributes and declares what it stands for; when the whole document has compiled, each node
// writes its part of the stream. A node owns its children, and must not outlive its compile.
//
// An element that refuses itself reports why and throws errors::SkipPushedNode. One that is asked for a child it does
// not hold throws errors::SkipUnpushedNode. Either way the handler drops the child with all that is inside it.
class cXmlNode : public TObject<InterfaceId::XmlNode> {
public:
    virtual void Parse(const tAttributeList& attributes);
    // Instead of Parse, for a node that stands in no document: takes over a finished record. NotImplemented for an
    // element that cannot; InterfaceNotFound for a record of another kind.
    [[nodiscard]] virtual tErrorID Attach(cDeclaration& record);
    // Gives the node that receives the child's content and its end tag. An element that reads its children itself
    // answers with itself.
    virtual cXmlNode& CreateChild(cWStringView element, const tAttributeList& attributes);
    // The character data between two tags, in one piece and never empty, and where its stretches stand in the
    // document: at least one, the first at index 0. Most elements ignore it.
    virtual void AddText(cWStringView text, tTextOrigins origins);
    virtual void EndElement(cWStringView element);
    // Binds an attribute to one of the compile's named values. Most elements have none that can be bound.
    virtual void SetAttribute(cWStringView attribute, tHandle namedValue);

    // Appends the node's part of the compiled stream. Most parts are only right when the compile had no errors.
    virtual void WriteTo(cBitWriter& writer);
    // The size of that part in bits, for the elements whose size a parent has to know beforehand; else 0.
    virtual std::uint64_t GetCodeSize() const { return 0; }
    // Writes the part into a stream of the node's own. Null once that stream is released.
    virtual cStreamHandle* Write();
    virtual bool HasNoStream() const { return m_released; }
    // From here on the node is left out of the compiled stream.
    virtual void ReleaseStream();
    void DiscardStream() { ReleaseStream(); }

    // Writes the element as markup. Not every element has a text form.
    virtual void WriteText(tTextSink& sink, unsigned depth) const;
    std::size_t GetTextLength() const;

    std::uintptr_t GetUserData() const { return m_userData; }
    void SetUserData(std::uintptr_t value) { m_userData = value; }

protected:
    // What an element makes of an empty name.
    enum class EmptyName { InvalidValue, ReservedWord };

    cXmlNode();

    // The scope of the document.
    cScope& GetScope() const;

    // Refuses the element unless `name` is one that a document may declare.
    void CheckName(cWStringView name, cWStringView element, EmptyName empty = EmptyName::InvalidValue) const;
    // Reports the error and has the element skipped.
    template <class... Insertions>
    [[noreturn]] void Refuse(tErrorID error, const Insertions&... insertions) const {
        RefuseList(error, {tFormatArgument(insertions)...});
    }
    // Reports an internal error at a place, which is only text for the message, and ends the parse.
    [[noreturn]] void FailInternally(cWStringView source, std::uint32_t line) const;

    // The node of a child element, of the class that the markup version calls for, with its attributes parsed.
    template <class Node>
    tInterfacePtr<Node> ParseChild(cWStringView element, const tAttributeList& attributes) const {
        return ObjectCast<Node>(ParseChildNode(element, attributes));
    }

    cSymbolTable& m_symbols;
    cCompileErrors& m_diagnostics;

private:
    [[noreturn]] void RefuseList(tErrorID error, tFormatArguments insertions) const;
    tInterfacePtr<cXmlNode> ParseChildNode(cWStringView element, const tAttributeList& attributes) const;

    std::unique_ptr<cStreamHandle> m_stream;  // made by the first Write
    bool m_released = false;
    std::uintptr_t m_userData = 0;
};

// A line with a tag, for a text form. Attributes with an empty value are left out; `close` is ">" or "/>".
void WriteStartTag(tTextSink& sink, cWStringView element,
                   std::initializer_list<std::pair<cWStringView, cWStringView>> attributes, cWStringView close);
void WriteEndTag(tTextSink& sink, cWStringView element);

}  // namespace gelvan
