#pragma once

#include "compiler/symbols/Scope.h"
#include "xml/XmlNode.h"

namespace gelvan {

// The base of the elements that declare a class, an object, a view or a bitmap. The name stands in the document's scope
// for as long as the node lives.
template <class Record>
class TDeclaringNode : public cXmlNode {
public:
    ~TDeclaringNode() override {
        if (m_scope) m_scope->Unregister(*m_record);
    }

    // Only for a node that has parsed its attributes or was given a record.
    Record& GetDeclaration() const { return *m_record; }

protected:
    // Keeps the record, and fails with KeyAlreadyExists when its name is taken.
    [[nodiscard]] tErrorID Declare(Record& record) {
        m_record = tInterfacePtr(&record);
        m_scope = tInterfacePtr(&GetScope());
        return m_scope->Declare(record);
    }

    // A node of the derived class around a finished record.
    template <class Node>
    static tResult<tInterfacePtr<Node>> CreateDeclared(Record& record) {
        auto node = MakeObject<Node>();
        const tErrorID status = node->Declare(record);
        if (status.Failed()) return status;
        return node;
    }

private:
    tInterfacePtr<Record> m_record;
    tInterfacePtr<cScope> m_scope;
};

}  // namespace gelvan
