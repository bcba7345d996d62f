// Expressions, and the getter calls that they need.
#include <platform/Text.h>

#include "compiler/script/Compiler.h"
#include "compiler/script/OperatorStack.h"
#include "compiler/symbols/Constant.h"
#include "compiler/symbols/MethodScope.h"
#include "compiler/symbols/SymbolTable.h"

namespace gelvan {
namespace {

// No declared name has an '@', so this one is free.
cWString JoinQualifiedName(cWStringView object, cWStringView member) {
    cWString name;
    name.reserve(object.size() + 1 + member.size());
    name.append(object).append(1, u'@').append(member);
    return name;
}

cWStringView FirstUnstorableCharacter(cWStringView text) {
    text.remove_prefix(static_cast<std::size_t>(std::ranges::find_if_not(text, IsStorableInString) - text.begin()));
    cWStringView rest = text;
    if (!rest.empty()) platform::TakeCodePoint(rest);
    return text.substr(0, text.size() - rest.size());
}

bool IsGetter(const cMessageDeclaration* method) {
    return method->GetParameterCount() == 1 && method->GetParameters().front()->IsByReference();
}

}  // namespace

// An expression with member reads is read twice: first with each read as a 0, so that every fault of its syntax
// comes before any fault of the objects that it reads, and then for good.
ExpressionPtr cCompiler::CompileExpression(Terminator terminator) {
    if (m_inExpression) return ParseExpression(terminator);
    struct tOutside {
        cCompiler& compiler;
        ~tOutside() {
            compiler.m_inExpression = false;
            compiler.m_memberReads = MemberReads::Compile;
            compiler.m_tokens.ForgetMarks();
        }
    } const outside{*this};
    m_inExpression = true;
    const cTokenReader::tMark start = m_tokens.Mark();
    m_memberReads = MemberReads::Watch;
    ExpressionPtr expression = ParseExpression(terminator);
    if (m_memberReads == MemberReads::Watch) return expression;
    m_tokens.Return(start);
    m_memberReads = MemberReads::Compile;
    return ParseExpression(terminator);
}

ExpressionPtr cCompiler::CompileValue(Terminator terminator) {
    ExpressionPtr value = CompileExpression(terminator);
    if (value->IsArray()) FailOnWholeArray(*value);
    return value;
}

void cCompiler::FailOnWholeArray(const cExpressionNode& array) {
    m_tokens.Fail(errors::InvalidTerminalExpression, array.GetName());
}

// A whole array can only be the whole expression, an argument.
ExpressionPtr cCompiler::ParseExpression(Terminator terminator) {
    cOperatorStack stack(m_waitingOperators);
    for (;; m_tokens.NextWord()) {
        ExpressionPtr operand = ParseOperand(stack);
        if (operand->IsArray() && !stack.IsEmpty()) FailOnWholeArray(*operand);
        while (m_tokens.At(u')') && stack.HasOpenParenthesis()) {
            operand = stack.CloseParenthesis(std::move(operand));
            StepOverCloser();
        }

        const char16_t next = m_tokens.Delimiter();
        if (next == u';' || next == u',' || next == u')' || next == token::Blank ||
            next == static_cast<char16_t>(terminator)) {
            if (stack.HasOpenParenthesis()) m_tokens.Fail(errors::ClosingParenthesisMissing);
            return stack.Finish(std::move(operand));
        }

        const tOperator* row = FindBinaryOperator(next, GetMarkup());
        if (!row) m_tokens.Fail(errors::UnknownOperator, next);
        if (operand->IsArray()) FailOnWholeArray(*operand);
        OperatorPtr binary = MakeBinaryOperator();
        binary->SetOperator(*row);
        stack.PushBinary(std::move(operand), std::move(binary));
    }
}

// Stacks the prefixes and parentheses ahead of a term, and answers the term.
ExpressionPtr cCompiler::ParseOperand(cOperatorStack& stack) {
    for (;; m_tokens.NextWord()) {
        if (m_tokens.Delimiter() == u'.') return CompileMemberRead();
        if (m_tokens.At(u'(')) {
            stack.OpenParenthesis();
        } else if (m_tokens.Word().empty()) {
            ParsePrefix(stack, FindPrefixOperator(m_tokens.Delimiter(), GetMarkup()));
        } else if (const tOperator* conversion =
                       FindConversion(cConstant::TypeFromName(m_tokens.Word()), GetMarkup())) {
            m_tokens.TakeWord();
            m_tokens.Require(u'(', errors::OpeningParenthesisMissing);
            ParsePrefix(stack, conversion);
            stack.OpenParenthesis();
        } else {
            return CompileTerm();
        }
    }
}

void cCompiler::ParsePrefix(cOperatorStack& stack, const tOperator* prefix) {
    if (!prefix) m_tokens.Fail(errors::UnknownOperator, m_tokens.Delimiter());
    OperatorPtr node = MakePrefixOperator();
    node->SetOperator(*prefix);
    stack.PushPrefix(std::move(node));
}

void cCompiler::StepOverCloser() {
    m_tokens.NextWord();
    if (!m_tokens.Word().empty()) m_tokens.Fail(errors::OperatorExpected);
}

ExpressionPtr cCompiler::CompileTerm() {
    return m_tokens.Word().front() == u'"' ? MakeTermOfText(m_tokens.TakeString())
                                           : MakeTermOfText(m_tokens.TakeWord());
}

TermPtr cCompiler::MakeTermOfText(cWStringView text) {
    TermPtr term = MakeTerm();
    BindTerm(*term, text);
    return term;
}

TermPtr cCompiler::MakeTermOfVariable(const tVariable& variable) {
    TermPtr term = MakeTerm();
    term->SetVariable(variable);
    return term;
}

void cCompiler::BindTerm(cCodeNode_TERM& term, cWStringView text) {
    const tErrorID status = term.SetText(text, m_services);
    if (!status.Failed()) return;
    if (status == errors::UnterminatedString) {
        m_tokens.Report(status);
        throw tFatalFault{};
    }
    m_tokens.Fail(status, status == errors::UnexpectedCharacter ? FirstUnstorableCharacter(text) : text);
}

ExpressionPtr cCompiler::ConvertValue(ExpressionPtr value, Type type) {
    const Type from = value->GetType();
    if (m_services.types.CheckConversion(from, type).Failed()) FailToConvert(from, type);
    return value;
}

void cCompiler::FailToConvert(Type from, Type to, bool fromArray) {
    const cWString fromText = cWString(m_services.types.TypeName(from)).append(fromArray ? u"[]" : u"");
    m_tokens.Fail(errors::NoConversion, fromText, m_services.types.TypeName(to));
}

ExpressionPtr cCompiler::CompileMemberRead() {
    if (m_memberReads == MemberReads::Watch) m_memberReads = MemberReads::Skip;
    const cWStringView object = m_tokens.TakeWord();
    const std::optional<tCallTarget> target =
        m_memberReads == MemberReads::Compile ? std::optional(CompileMemberObject(object)) : std::nullopt;
    m_tokens.NextWord();
    const cWStringView member = m_tokens.TakeWord();
    if (member.empty()) m_tokens.Fail(errors::UnexpectedCharacter, m_tokens.Delimiter());
    if (!target) return MakeTermOfText(u"0");

    const cMessageDeclaration& getter = FindGetter(*target->objectClass, member);
    const tVariable temporary = GetTemporary(JoinQualifiedName(object, member), *getter.GetParameters().front());
    m_pendingGetters.push_back({temporary, &getter, *target});
    return MakeTermOfVariable(temporary);
}

const cMessageDeclaration& cCompiler::FindGetter(const cClassDeclaration& objectClass, cWStringView member) {
    const cWString name = cWString(u"Get").append(member);
    const OverloadList overloads = objectClass.GetOverloads(name);
    const auto getter = std::ranges::find_if(overloads, IsGetter);
    if (getter == overloads.end()) m_tokens.Fail(errors::MemberNotFound, member, objectClass.GetName());
    if (std::any_of(getter + 1, overloads.end(), IsGetter)) m_tokens.Fail(errors::AmbiguousCall, name);
    return **getter;
}

tVariable cCompiler::GetTemporary(const cWString& name, const cMemberDeclaration& result) {
    cMethodScope& method = *m_services.symbols.GetCurrentMethod();
    if (const std::optional<tVariable> known = method.FindLocal(name)) {
        // They differ when a local of another class has hidden the object since the last read.
        const cMemberDeclaration& held = *known->declaration;
        if (held.GetType() != result.GetType() || held.IsArray() != result.IsArray() ||
            held.GetClassName() != result.GetClassName()) {
            FailToConvert(result.GetType(), held.GetType());
        }
        return *known;
    }
    return method.AddLocal(name, result.GetType(), result.GetClassName(), result.IsArray()).value();
}

void cCompiler::AppendMemberCalls(StatementList& parent, const GetterRecords& getters) {
    for (const tGetterRecord& record : getters) {
        auto call = MakeCall(record.target);
        call->SetMethod(*record.getter);
        call->AddArgument(MakeTermOfVariable(record.temporary));
        parent.push_back(std::move(call));
    }
}

cCompiler::GetterRecords cCompiler::AttachPendingNodes(StatementList& parent) {
    AppendMemberCalls(parent, m_pendingGetters);
    return ReleasePendingNodes();
}

TermPtr cCompiler::MakeTerm() {
    return m_nodes.Make<cCodeNode_TERM>();
}

OperatorPtr cCompiler::MakePrefixOperator() {
    return m_nodes.Make<cCodeNode_UNARY>();
}

OperatorPtr cCompiler::MakeBinaryOperator() {
    return m_nodes.Make<cCodeNode_OPERATOR>();
}

}  // namespace gelvan
