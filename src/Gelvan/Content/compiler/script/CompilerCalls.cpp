// Calls: their targets, their arguments, and the choice among overloads.
#include "compiler/script/Compiler.h"
#include "compiler/symbols/Constant.h"
#include "compiler/symbols/MethodScope.h"
#include "compiler/symbols/Scope.h"
#include "compiler/symbols/SymbolTable.h"
#include "xml/declarations/ObjectDeclaration.h"

namespace gelvan {
namespace {

constexpr cWStringView kThis = u"this";

}  // namespace

cCompiler::tArgumentInfo::tArgumentInfo(const cExpressionNode& argument)
    : type(argument.GetType()),
      isLValue(argument.IsLValue()),
      isArray(argument.IsArray()),
      className(argument.GetClassName()) {}

void cCompiler::CompileSuper(StatementList& parent) {
    const cClassDeclaration& ownClass = *m_services.symbols.GetCurrentClass();
    const cMessageDeclaration& method = m_services.symbols.GetCurrentMethod()->GetDeclaration();
    if (!ownClass.HasParent()) m_tokens.Fail(errors::NoBaseClass);
    if (ownClass.GetMethodStatus(method.GetName()) != errors::MethodOverridden) {
        m_tokens.Fail(errors::MethodNotInParent, method.GetName());
    }
    m_tokens.Require(u'(', errors::OpeningParenthesisMissing);
    auto call = m_nodes.Make<cCodeNode_SUPER>();
    CompileArguments(*call, method, ArgumentList::Parenthesised);
    FinishStatement(parent, std::move(call));
}

void cCompiler::CompileOwnCall(StatementList& parent, cWStringView name) {
    const tCallTarget target = CompileMemberObject(kThis);
    const OverloadList overloads = target.objectClass->GetOverloads(name);
    if (overloads.empty()) m_tokens.Fail(errors::UnknownScriptSymbol, name);
    CompileCall(parent, target, overloads, ArgumentList::Parenthesised);
}

void cCompiler::CompileMemberStatement(StatementList& parent, cWStringView object) {
    const tCallTarget target = CompileMemberObject(object);
    m_tokens.NextWord();
    const cWStringView member = m_tokens.TakeWord();
    if (m_tokens.At(u'=')) {
        const OverloadList setters = target.objectClass->GetOverloads(cWString(u"Set").append(member));
        if (member.empty() || setters.empty()) {
            m_tokens.Fail(errors::MemberNotFound, member, target.objectClass->GetName());
        }
        CompileCall(parent, target, setters, ArgumentList::PropertyValue);
        return;
    }

    const OverloadList overloads = target.objectClass->GetOverloads(member);
    if (overloads.empty() && (m_dialect.checksMethodFirst || m_tokens.At(u'('))) {
        m_tokens.Fail(errors::UnknownScriptSymbol, member);
    }
    m_tokens.Require(u'(', errors::OpeningParenthesisMissing);
    CompileCall(parent, target, overloads, ArgumentList::Parenthesised);
}

cCompiler::tCallTarget cCompiler::CompileMemberObject(cWStringView object) {
    const cSymbolTable& symbols = m_services.symbols;
    if (object == kThis) return {symbols.GetCurrentClass(), cCodeNode_CALL::kRunningObject, std::nullopt};
    if (const std::optional<tVariable> variable = symbols.FindVariable(object)) return GetTargetOfVariable(*variable);
    const cObjectDeclaration* declared = symbols.GetCurrentScope()->FindObject(object);
    if (!declared) m_tokens.Fail(errors::UnknownScriptSymbol, object);
    return {declared->GetClass(), declared->GetId(), std::nullopt};
}

// No variable of markup 1.1 has a class.
cCompiler::tCallTarget cCompiler::GetTargetOfVariable(const tVariable& variable) {
    m_tokens.Fail(errors::ObjectHasNoClass, variable.declaration->GetName());
}

tInterfacePtr<cCodeNode_CALL> cCompiler::MakeCall(const tCallTarget& target) {
    auto call = m_nodes.Make<cCodeNode_CALL>();
    call->SetTarget(target.number);
    return call;
}

void cCompiler::CompileCall(StatementList& parent, const tCallTarget& target, OverloadList overloads,
                            ArgumentList list) {
    auto call = MakeCall(target);
    if (overloads.size() == 1) {
        const cMessageDeclaration& method = *overloads.front();
        if (m_dialect.checksMethodFirst) WarnIfDeprecated(method);
        CompileArguments(*call, method, list);
        if (!m_dialect.checksMethodFirst) WarnIfDeprecated(method);
    } else {
        CompileOverloadedArguments(*call, overloads, list);
    }
    FinishStatement(parent, std::move(call));
}

// Begins on the '(' or '=', and calls `compileArgument` on the first token of each argument.
template <class CompileArgument>
void cCompiler::ReadArgumentList(const tListSyntax& syntax, ArgumentList list, CompileArgument compileArgument) {
    do {
        m_tokens.NextWord();
        const char16_t delimiter = m_tokens.Delimiter();
        if (delimiter == token::Blank) m_tokens.Fail(syntax.secondWord);
        if (!m_tokens.Word().empty() || delimiter == u'(' || FindPrefixOperator(delimiter, GetMarkup())) {
            compileArgument();
        } else if (!syntax.skipsEmptyPositions) {
            return;
        }
    } while (m_tokens.At(u','));
    m_tokens.Require(GetClosingCharacter(list), errors::CommaExpected);
}

char16_t cCompiler::GetClosingCharacter(ArgumentList list) const {
    return list == ArgumentList::Parenthesised || m_noTerminator ? u')' : u';';
}

// What ends a property's value also ends the statement, and is left to that.
void cCompiler::CloseArgumentList(ArgumentList list) {
    m_tokens.Require(GetClosingCharacter(list), errors::CommaExpected);
    if (list == ArgumentList::Parenthesised) m_tokens.NextWord();
}

void cCompiler::CompileArguments(cCallNode& call, const cMessageDeclaration& method, ArgumentList list) {
    call.SetMethod(method);
    ParameterList open = method.GetParameters();
    ReadArgumentList(m_dialect.argumentList, list, [&] {
        if (open.empty()) m_tokens.Fail(errors::TooManyArguments, m_tokens.Word(), method.GetName());
        call.AddArgument(ConvertArgument(CompileExpression(), *open.front()));
        open = open.subspan(1);
    });
    if (!open.empty()) m_tokens.Fail(errors::TooFewArguments, method.GetName());
    CloseArgumentList(list);
}

ExpressionPtr cCompiler::ConvertArgument(ExpressionPtr argument, const cMemberDeclaration& parameter) {
    if (parameter.IsByReference() && !argument->IsLValue()) FailToConvert(argument->GetType(), parameter.GetType());
    return ConvertValue(std::move(argument), parameter.GetType());
}

// Markup 1.2 reads these lists as markup 1.1 does.
void cCompiler::CompileOverloadedArguments(cCallNode& call, OverloadList overloads, ArgumentList list) {
    std::vector<ExpressionPtr> arguments;
    ReadArgumentList(kDialect.argumentList, list, [&] { arguments.push_back(CompileExpression()); });
    ResolveOverloadFromArguments(call, overloads, arguments);
    CloseArgumentList(list);
}

void cCompiler::ResolveOverloadFromArguments(cCallNode& call, OverloadList overloads,
                                             std::span<ExpressionPtr> arguments) {
    std::vector<tArgumentInfo> infos;
    infos.reserve(arguments.size());
    for (const ExpressionPtr& argument : arguments) infos.emplace_back(*argument);

    const cMessageDeclaration& method = ChooseOverload(overloads, infos);
    WarnIfDeprecated(method);
    call.SetMethod(method);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        call.AddArgument(ConvertArgument(std::move(arguments[i]), *method.GetParameters()[i]));
    }
}

// Every overload that was the best so far, or as good, stays in contention: an inexact match wins only when no other
// came ahead of it.
const cMessageDeclaration& cCompiler::ChooseOverload(OverloadList overloads, std::span<const tArgumentInfo> arguments) {
    const cMessageDeclaration* best = nullptr;
    unsigned bestCost = 0;
    unsigned contenders = 0;
    unsigned exactMatches = 0;
    for (const cMessageDeclaration* overload : overloads) {
        const std::optional<unsigned> cost = GetOverloadCost(*overload, arguments);
        if (!cost || (best && *cost > bestCost)) continue;
        ++contenders;
        if (*cost == 0) ++exactMatches;
        if (!best || *cost < bestCost) {
            best = overload;
            bestCost = *cost;
        }
    }

    const cWString& name = overloads.front()->GetName();
    if (!best) m_tokens.Fail(errors::NoMatchingOverload, name, overloads.size());
    const bool ambiguous = bestCost == 0 ? exactMatches > 1 && m_dialect.exactMatchesClash : contenders > 1;
    if (ambiguous) m_tokens.Fail(errors::AmbiguousCall, name);
    return *best;
}

std::optional<unsigned> cCompiler::GetOverloadCost(const cMessageDeclaration& overload,
                                                   std::span<const tArgumentInfo> arguments) const {
    const ParameterList parameters = overload.GetParameters();
    if (parameters.size() != arguments.size()) return std::nullopt;
    unsigned total = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::optional<unsigned> cost = GetArgumentCost(arguments[i], *parameters[i]);
        if (!cost) return std::nullopt;
        total += *cost;
    }
    return total;
}

std::optional<unsigned> cCompiler::GetArgumentCost(const tArgumentInfo& argument,
                                                   const cMemberDeclaration& parameter) const {
    if (parameter.IsByReference() && !argument.isLValue) return std::nullopt;
    if (m_services.types.CheckConversion(argument.type, parameter.GetType()).Failed()) return std::nullopt;
    return argument.type == parameter.GetType() ? 0 : 1;
}

void cCompiler::WarnIfDeprecated(const cMessageDeclaration& method) {
    if (method.IsDeprecatedIn(GetMarkup())) {
        m_tokens.Report(errors::MethodDeprecated, method.GetName(), method.GetDeprecatedSince());
    }
}

}  // namespace gelvan
