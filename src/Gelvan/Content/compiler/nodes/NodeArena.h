#pragma once

#include <array>
#include <cstddef>
#include <memory_resource>

#include "compiler/nodes/CodeNode.h"

namespace gelvan {

// The memory of one statement's nodes, which are many, small and short-lived. They are counted and destroyed like any
// other; only their memory is taken back all at once.
class cNodeArena {
public:
    template <class Node>
    tInterfacePtr<Node> Make() {
        Node* node = ::new (m_memory.allocate(sizeof(Node), alignof(Node))) Node;
        node->m_inArena = true;
        return tInterfacePtr<Node>::Adopt(node);
    }

    // No node of the arena may be left.
    void Reset() { m_memory.release(); }

private:
    // Enough for all but the longest statements, which get more from the heap.
    static constexpr std::size_t kFirstBlockSize = 16 * 1024;

    std::array<std::byte, kFirstBlockSize> m_firstBlock;
    std::pmr::monotonic_buffer_resource m_memory{m_firstBlock.data(), m_firstBlock.size()};
};

}  // namespace gelvan
