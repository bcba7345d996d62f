#include "compiler/nodes/CallNodes.h"

#include "compiler/nodes/Literals.h"

namespace gelvan {
namespace {

constexpr Marker kByValue{-1};
constexpr Marker kByReference{-2};
constexpr Marker kTarget{-3};
constexpr Marker kMethod{-4};

}  // namespace

void cCallNode::SetMethod(const cMessageDeclaration& method) {
    m_method = &method;
    m_arguments.reserve(method.GetParameterCount());
}

void cCallNode::WriteArguments(cBitWriter& writer, cInstruction& call) const {
    auto argument = m_arguments.begin();
    for (const auto& parameter : m_method->GetParameters()) {
        if (parameter->IsByReference()) {
            call.Open(kByReference);
            (*argument)->WriteLValue(writer);
        } else {
            call.Child(kByValue, **argument);
        }
        ++argument;
    }
}

void cCodeNode_CALL::Write(cBitWriter& writer) const {
    cInstruction call(writer, code::Call, MarkerWidth::Wide);
    call.Open(kTarget);
    WriteTarget(writer);
    call.Open(kMethod);
    WriteLiteral(writer, LiteralType::Method, GetMethod().GetId());
    WriteArguments(writer, call);
    call.End();
}

void cCodeNode_CALL::WriteTarget(cBitWriter& writer) const {
    if (m_target == kRunningObject) {
        WriteThis(writer);
    } else {
        WriteLiteral(writer, LiteralType::Object, m_target);
    }
}

void cCodeNode_CALL12::WriteTarget(cBitWriter& writer) const {
    if (m_targetExpression) {
        m_targetExpression->Write(writer);
    } else {
        cCodeNode_CALL::WriteTarget(writer);
    }
}

void cCodeNode_SUPER::Write(cBitWriter& writer) const {
    cInstruction call(writer, code::Super, MarkerWidth::Narrow);
    WriteArguments(writer, call);
    call.End();
}

}  // namespace gelvan
