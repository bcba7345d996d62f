#include "compiler/symbols/Variable.h"

#include "compiler/nodes/Instruction.h"

namespace gelvan {

cInstruction BeginVariableReference(cBitWriter& writer, const tVariable& variable, Access access) {
    const bool isMember = variable.kind == tVariable::Kind::Member;
    const tInstructionCode load = isMember ? code::LoadMember : code::LoadLocal;
    const tInstructionCode store = isMember ? code::StoreMember : code::StoreLocal;
    cInstruction reference(writer, access == Access::Load ? load : store, MarkerWidth::Wide);
    reference.Numbered(marker::InlineValue, variable.index);
    return reference;
}

void WriteVariableReference(cBitWriter& writer, const tVariable& variable, Access access) {
    BeginVariableReference(writer, variable, access).End();
}

std::size_t GetVariableReferenceSize(const tVariable& variable) {
    cStreamHandle scratch;
    cBitWriter writer(scratch);
    WriteVariableReference(writer, variable, Access::Load);
    return writer.GetBitCount();
}

}  // namespace gelvan
