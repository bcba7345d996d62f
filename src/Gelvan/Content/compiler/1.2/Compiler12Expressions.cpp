// The expressions and arguments of markup 1.2.
#include "compiler/1.2/Compiler12.h"
#include "compiler/1.2/TermNodes12.h"
#include "compiler/script/Nesting.h"
#include "compiler/symbols/Constant.h"
#include "compiler/symbols/Scope.h"
#include "compiler/symbols/SymbolTable.h"

namespace gelvan {
namespace {

bool NeedsCast(tErrorID conversion) {
    return conversion.GetSeverity() == Severity::Warning;
}

// A variant may hold a number.
bool CanCount(const cExpressionNode& index) {
    const Type type = index.GetType();
    return !index.IsArray() && (type == Type::Long || type == Type::Float || type == Type::Variant);
}

}  // namespace

ExpressionPtr cCompiler12::CompileTerm() {
    if (m_tokens.Delimiter() != u'[') return cCompiler::CompileTerm();
    auto element = MakeArrayItem(m_tokens.TakeWord());
    element->SetIndex(CompileIndex());
    StepOverCloser();
    return element;
}

tInterfacePtr<cCodeNode_ARRAYITEM> cCompiler12::MakeArrayItem(cWStringView name) {
    auto element = m_nodes.Make<cCodeNode_ARRAYITEM>();
    BindTerm(*element, name);
    return element;
}

ExpressionPtr cCompiler12::CompileIndex() {
    const cNestingLevel level(m_indexDepth);
    m_tokens.NextWord();
    ExpressionPtr index = CompileExpression(Terminator::Bracket);
    m_tokens.Require(u']', errors::ClosingBracketExpected);
    if (!CanCount(*index)) {
        m_tokens.Fail(errors::NoConversion, m_types.TypeText(index->GetType(), false, index->IsArray()),
                      m_types.TypeName(Type::Long));
    }
    return index;
}

ExpressionPtr cCompiler12::ConvertValue(ExpressionPtr value, Type type) {
    const Type from = value->GetType();
    const tErrorID conversion = m_types.CheckConversion(from, type);
    if (conversion.Failed()) FailToConvert(from, type);
    if (!NeedsCast(conversion)) return value;
    if (conversion == errors::PrecisionLoss) {
        m_tokens.Report(conversion, m_types.TypeName(from), m_types.TypeName(type));
    }
    return MakeConversion(std::move(value), type);
}

// Only base types need a cast, and each of those has its conversion.
ExpressionPtr cCompiler12::MakeConversion(ExpressionPtr value, Type type) {
    OperatorPtr conversion = MakePrefixOperator();
    conversion->SetOperator(*FindConversion(type, GetMarkup()));
    conversion->AddPart(std::move(value), Part::Right);
    return conversion;
}

cCompiler::tCallTarget cCompiler12::GetTargetOfVariable(const tVariable& variable) {
    const cMemberDeclaration& declaration = *variable.declaration;
    if (declaration.GetType() != Type::Object) {
        m_tokens.Fail(errors::ClassTypeNeeded, declaration.GetName(), m_types.TypeName(declaration.GetType()));
    }
    const cClassDeclaration* objectClass = m_services.symbols.GetCurrentScope()->FindClass(declaration.GetClassName());
    if (!objectClass) m_tokens.Fail(errors::ObjectHasNoClass, declaration.GetName());
    if (declaration.IsArray()) m_tokens.Fail(errors::MethodCallOnArray, declaration.GetName());
    return {objectClass, cCodeNode_CALL::kRunningObject, variable};
}

ExpressionPtr cCompiler12::ConvertArgument(ExpressionPtr argument, const cMemberDeclaration& parameter) {
    const tArgumentInfo info(*argument);
    if (!FitsForm(info, parameter)) {
        m_tokens.Fail(errors::NoConversion, m_types.TypeText(info.type, false, info.isArray),
                      m_types.TypeText(parameter.GetType(), parameter.IsByReference(), parameter.IsArray()));
    }
    if (!FitsClass(info, parameter)) FailToConvert(info.type, parameter.GetType());
    return ConvertValue(std::move(argument), parameter.GetType());
}

std::optional<unsigned> cCompiler12::GetArgumentCost(const tArgumentInfo& argument,
                                                     const cMemberDeclaration& parameter) const {
    if (!FitsForm(argument, parameter) || !FitsClass(argument, parameter)) return std::nullopt;
    if (argument.type == Type::Object && argument.className != parameter.GetClassName()) {
        if (parameter.GetType() == Type::Object) return 1;
    }
    return cCompiler::GetArgumentCost(argument, parameter);
}

// A cast yields one value: there is nothing to store into through it, and it does not convert an array.
bool cCompiler12::FitsForm(const tArgumentInfo& argument, const cMemberDeclaration& parameter) const {
    if (parameter.IsByReference() && !argument.isLValue) return false;
    // Not even a variant takes a whole array.
    if (parameter.IsArray() != argument.isArray) return false;
    if (!parameter.IsByReference() && !parameter.IsArray()) return true;
    return !NeedsCast(m_types.CheckConversion(argument.type, parameter.GetType()));
}

bool cCompiler12::FitsClass(const tArgumentInfo& argument, const cMemberDeclaration& parameter) const {
    if (argument.type != Type::Object || parameter.GetType() != Type::Object) return true;
    const cScope& scope = *m_services.symbols.GetCurrentScope();
    const cClassDeclaration* given = scope.FindClass(argument.className);
    const cClassDeclaration* wanted = scope.FindClass(parameter.GetClassName());
    return given && wanted ? given->IsKindOf(*wanted) : argument.className == parameter.GetClassName();
}

TermPtr cCompiler12::MakeTerm() {
    return m_nodes.Make<cCodeNode_TERM12>();
}

OperatorPtr cCompiler12::MakePrefixOperator() {
    return m_nodes.Make<cCodeNode_UNARY12>();
}

OperatorPtr cCompiler12::MakeBinaryOperator() {
    return m_nodes.Make<cCodeNode_OPERATOR12>();
}

tInterfacePtr<cCodeNode_CALL> cCompiler12::MakeCall(const tCallTarget& target) {
    auto call = m_nodes.Make<cCodeNode_CALL12>();
    call->SetTarget(target.number);
    if (target.variable) call->SetTargetExpression(MakeTermOfVariable(*target.variable));
    return call;
}

}  // namespace gelvan
