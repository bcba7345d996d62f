#pragma once

#include "framework/streams/BitWriter.h"

namespace gelvan {

// The finished code of one script. It keeps the bits and not the tree of nodes, which is some twenty times their size.
class cCompiledScript {
public:
    // No code at all, not even an empty block.
    cCompiledScript() = default;
    explicit cCompiledScript(cStreamHandle bits) : m_bits(std::move(bits)) {}

    tBitCount GetSize() const { return m_bits.GetSizeInBits(); }
    void Write(cBitWriter& writer) const { writer.WriteStream(m_bits); }

private:
    cStreamHandle m_bits;
};

}  // namespace gelvan
