#pragma once

#include <optional>

#include "SimpleZEML/ElementKinds.h"
#include "framework/values/Containers.h"
#include "xml/catalogs/NodeCatalogs.h"
#include "xml/elements/classes/ClassNode.h"

namespace gelvan {

// What follows the name of an element, or of a kind of element, in the name of its class.
inline constexpr cWStringView kClassSuffix = u"@Class";

// The node of the running markup version around a finished record. Throws the status when there is none.
template <class Node>
tInterfacePtr<Node> CreateNodeFor(cWStringView element, cDeclaration& record) {
    return ObjectCast<Node>(cXmlNodeInfoService::GetCatalog().CreateNodeFor(element, record).Value());
}

// Builds a class that stands in no document, out of the same nodes as one that does. The class is declared at once and
// stays so while its node lives. A node that cannot be made throws its status; nothing here reports.
class cGeneratedClass {
public:
    // The class is called `name` + "@Class". `parent` may be null. The text that it makes stands at `place`.
    cGeneratedClass(cWStringView name, cClassDeclaration* parent, tSourcePosition place = {});

    const tInterfacePtr<cXmlNode_CLASS_DECLARE>& GetNode() const { return m_node; }
    cClassDeclaration& GetDeclaration() const { return m_node->GetDeclaration(); }

    // Fails as cClassDeclaration::AddMember does.
    [[nodiscard]] tErrorID AddMember(cWStringView name, Type type);
    // The body stands at `place`, or with no place at the class's.
    void AddMessage(cWStringView name, cWStringView body, std::span<const tParameterRow> parameters = {},
                    tSourcePosition place = {});

    // Also has OnCreate, which must begin with "super();", assign the value right behind that call. An empty value
    // stands for the type's default. What this adds stands at `place`, the start tag of the element that asks for it.
    [[nodiscard]] tErrorID AddInitialisedMember(cWStringView name, Type type, cWStringView value,
                                                tSourcePosition place);
    // "Set" and "Get" followed by the name of a member; they stand at `place`, as above.
    void AddAccessors(cWStringView member, tSourcePosition place);

    // Gives the class its own message of that name, or appends to the one that it has. The code's stretches stand
    // at `origins` in the document.
    void AddEventCode(cWStringView message, cWStringView code, tTextOrigins origins);
    // Code with `at` becomes a message of its own, which the event's handler calls once the movie has come that far.
    // These run in the order in which they were added, one for each call of the handler. Code without `at` goes in
    // front of the handler, and runs every time.
    void AddCountedEventCode(cWStringView event, cWStringView code, std::optional<std::int32_t> at,
                             tTextOrigins origins);

private:
    // Null unless the class itself has a message of that name.
    tCodeBody* FindOwnCode(cWStringView message) const;

    tInterfacePtr<cXmlNode_CLASS_DECLARE> m_node;
    TMap<cWString, std::uint32_t> m_handlerCounts;  // of each counted event, its messages with `at`
    tSourcePosition m_place;
};

}  // namespace gelvan
