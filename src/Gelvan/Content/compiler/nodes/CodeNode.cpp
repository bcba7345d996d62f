#include "compiler/nodes/CodeNode.h"

namespace gelvan {

tBitCount cCodeNode::GetSize() const {
    cStreamHandle scratch;
    cBitWriter writer(scratch);
    Write(writer);
    return writer.GetBitCount();
}

}  // namespace gelvan
