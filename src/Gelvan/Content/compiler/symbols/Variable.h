#pragma once

#include <cstddef>
#include <cstdint>

namespace gelvan {

class cBitWriter;
class cInstruction;
class cMemberDeclaration;

// The stream has eight bits for the index of a variable.
inline constexpr std::uint32_t kMaxVariableIndex = 255;

// A name of a script, resolved.
struct tVariable {
    enum class Kind { Local, Parameter, Member };

    Kind kind;
    // Members count from 0 over the chain of inheritance, parameters from 1, and locals go on behind the parameters.
    std::uint32_t index;
    const cMemberDeclaration* declaration;  // never null; owned by the class or the method
};

enum class Access { Load, Store };

// Writes the instruction that reads or assigns a variable.
void WriteVariableReference(cBitWriter& writer, const tVariable& variable, Access access);
// The same, left open for the index of an element.
cInstruction BeginVariableReference(cBitWriter& writer, const tVariable& variable, Access access);
// The number of bits that WriteVariableReference writes.
std::size_t GetVariableReferenceSize(const tVariable& variable);

}  // namespace gelvan
