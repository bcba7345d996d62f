#pragma once

#include <new>
#include <vector>

#include "framework/objects/Object.h"
#include "framework/streams/BitWriter.h"
#include "framework/values/WString.h"

namespace gelvan {

// The role in which a node takes a child.
enum class Part { Then = 1, Condition = 2, Right = 3, Left = 4, Else = 7, Body = 8 };

// One statement or expression of a script. A node holds counted references to its children and no stream of its own:
// the whole tree writes into the one writer that its root is given. It must have all its parts by then.
class cCodeNode : public TObject<InterfaceId::CodeNode> {
public:
    virtual void Write(cBitWriter& writer) const = 0;
    // The number of bits that Write appends.
    tBitCount GetSize() const;

    // The text of a term, the method of a call, and otherwise empty.
    virtual cWString GetName() const { return {}; }

    // Kept for whoever holds the node; they do not change what it writes.
    bool GetFlag() const { return m_flag; }
    void SetFlag(bool flag) { m_flag = flag; }
    std::uint32_t GetOwner() const { return m_owner; }
    void SetOwner(std::uint32_t owner) { m_owner = owner; }

    // A node of a cNodeArena leaves its memory to that.
    void operator delete(cCodeNode* node, std::destroying_delete_t) {
        const bool inArena = node->m_inArena;
        node->~cCodeNode();
        if (!inArena) ::operator delete(node);
    }

private:
    friend class cNodeArena;

    std::uint32_t m_owner = 0;
    bool m_flag = true;
    bool m_inArena = false;
};

using NodePtr = tInterfacePtr<cCodeNode>;
// The statements of a block or of a label of a switch, in the order in which they run.
using StatementList = std::vector<NodePtr>;

}  // namespace gelvan
