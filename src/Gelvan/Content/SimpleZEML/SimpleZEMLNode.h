#pragma once

#include <atomic>
#include <set>

#include "SimpleZEML/GeneratedClass.h"

namespace gelvan {

// The base of the simple elements, which are what the editor writes. Such an element has no compiled form of its own:
// at its start tag it expands into the nodes that an author would have written by hand, and owns them. They are
//   - the template class of its kind, unless an earlier element of the document has brought it;
//   - whatever its class needs (the bitmaps and the view of an image);
//   - a class that derives from the template class, whose OnCreate sets the attributes;
//   - one object of that class, with the element's name.
// Each SCRIPT child then overrides an event of that class, and each STATE child adds a member with two accessors.
class cSimpleZEMLNode : public cXmlNode, public tVersionInfo {
public:
    bool Implements(InterfaceId id) const override;

    void Parse(const tAttributeList& attributes) override;
    cXmlNode& CreateChild(cWStringView element, const tAttributeList& attributes) final;
    void AddText(cWStringView text, tTextOrigins origins) final;
    void EndElement(cWStringView element) final;
    void WriteTo(cBitWriter& writer) final;
    std::uint64_t GetCodeSize() const final;
    void ReleaseStream() final;

protected:
    // How many nodes of one kind the process has made, in both markup versions.
    using InstanceCounter = std::atomic<std::uint32_t>;

    cSimpleZEMLNode(const tElementKind& kind, Markup markup, InstanceCounter& instances);

    const tElementKind& GetKind() const { return m_kind; }
    const cWString& GetName() const { return m_name; }
    void AppendChild(tInterfacePtr<cXmlNode> child) { m_children.push_back(std::move(child)); }

private:
    // The SCRIPT whose text is awaited.
    struct tScript {
        const tEventRow* event;
        std::optional<std::int32_t> at;
    };

    // For an element that has none. The name is not checked.
    virtual cWString MakeInstanceName(std::uint32_t instance) const;
    // The last chance to refuse the element; nothing has been declared yet.
    virtual void CheckAttributes(const tAttributeList& attributes);
    // Appends the nodes that go before the element's class.
    virtual void ExpandResources(const tAttributeList& attributes);
    // Begins with "super();".
    virtual cWString GetOnCreateText(const tAttributeList& attributes) const = 0;
    // What the report of an unknown event calls the element.
    virtual cWStringView GetEventOwner() const { return m_name; }

    void ParseName(cWStringView name);
    // The class's text stands at `place`.
    cClassDeclaration& DeclareTemplateClass(tSourcePosition place);
    void ExpandClass(cClassDeclaration& templateClass, const tAttributeList& attributes);
    void ExpandObject();

    void OpenScript(const tAttributeList& attributes);
    std::optional<std::int32_t> ParseAt(const tEventRow& event, cWStringView text) const;
    void AddState(const tAttributeList& attributes);
    bool CheckStateValue(cWStringView state, Type type, cWStringView value) const;
    void AddStateAccessors(cWStringView state, tSourcePosition place);
    bool CheckChildName(cWStringView name) const;

    const tElementKind& m_kind;
    const std::uint32_t m_instance;  // counted from 1
    cWString m_name;
    std::vector<tInterfacePtr<cXmlNode>> m_children;
    std::optional<cGeneratedClass> m_class;  // from Parse on
    std::optional<tScript> m_script;
    std::set<const tEventRow*> m_definedEvents;  // those that take no further SCRIPT without "at"
};

// The form that a simple element has in markup 1.2.
template <class Node>
class TMarkup12 final : public Node {
public:
    TMarkup12() : Node(Markup::V12) {}
};

}  // namespace gelvan
