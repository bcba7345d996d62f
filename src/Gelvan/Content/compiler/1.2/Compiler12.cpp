// The statements of markup 1.2.
#include "compiler/1.2/Compiler12.h"

#include "compiler/1.2/StatementNodes12.h"
#include "compiler/1.2/TermNodes12.h"
#include "compiler/symbols/ClassLibrary.h"
#include "compiler/symbols/Constant.h"
#include "framework/objects/Services.h"

namespace gelvan {
namespace {

constexpr cWStringView kSourceName = u"Content\\compiler\\1.2\\cCompiler12";
// Tells the places apart that report an internal error.
constexpr int kPlaceForWithoutBody = 470;

constexpr cWStringView kCase = u"case";
constexpr cWStringView kDefault = u"default";

}  // namespace

const cCompiler::tDialect cCompiler12::kDialect12 = {
    .markup = Markup::V12,
    .lexer = ClassId::Lexer,
    .library = ClassId::ClassLibraryProxy,
    .types = ClassId::Symbol,
    .argumentList = {.secondWord = errors::CommaExpected, .skipsEmptyPositions = false},
    .checksMethodFirst = true,
    .exactMatchesClash = true,
};

cCompiler12::cCompiler12() : cCompiler(kDialect12), m_types(GetService<cSymbol>(kDialect12.types)) {}

bool cCompiler12::CompileKeywordStatement(StatementList& parent) {
    static constexpr std::pair<cWStringView, void (cCompiler12::*)(StatementList&)> kStatements[] = {
        {u"for", &cCompiler12::CompileFor},
        {u"do", &cCompiler12::CompileDoWhile},
        {u"switch", &cCompiler12::CompileSwitch},
        {u"redim", &cCompiler12::CompileRedim},
    };
    return DispatchKeyword(*this, kStatements, parent) || cCompiler::CompileKeywordStatement(parent);
}

void cCompiler12::CompileWordStatement(StatementList& parent, cWStringView word) {
    if (m_tokens.At(token::Blank) &&
        (cConstant::TypeFromName(word) != Type::None || m_types.TypeOfIdentifier(word) == Type::Class)) {
        CompileLocalDefinition(parent, word);
    } else if (m_tokens.At(u'[')) {
        CompileAssignment(parent, word);
    } else {
        CompileUsageStatement(parent, word);
    }
}

void cCompiler12::CompileAssignment(StatementList& parent, cWStringView name) {
    if (!m_tokens.At(u'[')) {
        TermPtr target = MakeTermOfText(name);
        if (target->IsArray()) m_tokens.Fail(errors::ArrayInitialized);
        CompileAssignedValue(parent, std::move(target), name);
        return;
    }
    auto element = MakeArrayItem(name);
    element->SetIndex(CompileIndex());
    m_tokens.NextWord();
    m_tokens.Require(u'=', errors::UnexpectedCharacter);
    CompileAssignedValue(parent, std::move(element), name);
}

void cCompiler12::CompileLocalDefinition(StatementList& parent, cWStringView typeName) {
    m_tokens.NextWord();
    const cWStringView name = m_tokens.TakeWord();
    const bool isArray = m_tokens.At(u'[');
    if (isArray) {
        m_tokens.NextWord();
        m_tokens.Require(u']', errors::ClosingBracketExpected);
        m_tokens.NextWord();
    }
    CheckLocalName(name);
    const Type type = cSymbol::ElementType(m_types.ResolveTypeName(typeName));
    const tVariable local = DefineLocal(name, type, type == Type::Object ? typeName : cWStringView(), isArray);

    if (!isArray) parent.push_back(CompileLocalInitialiser(local));
    if (m_tokens.At(u'=')) {
        if (isArray) m_tokens.Fail(errors::ArrayInitialized);
        CompileAssignedValue(parent, MakeTermOfVariable(local), name);
        return;
    }
    if (!isArray) m_tokens.Report(errors::LocalDefaulted);
    CompileTerminator(u';', errors::SemicolonExpected);
}

void cCompiler12::CheckLocalName(cWStringView name) {
    const tNameCheck check = m_services.library.CheckDeclaredName(name);
    if (!check.status.Failed()) return;
    const tErrorID error =
        check.status == errors::InvalidName ? errors::MalformedScriptSymbol : errors::ReservedWordInScript;
    m_tokens.Report(error, name, check.character);
    m_tokens.StepOver();
    throw error;
}

// A variant has no literal of its own; the empty text reads as 0.
NodePtr cCompiler12::CompileLocalInitialiser(const tVariable& local) {
    auto assignment = m_nodes.Make<cCodeNode_ASSIGN>();
    assignment->AddPart(MakeTermOfVariable(local), Part::Left);
    assignment->AddPart(MakeTermOfText(m_types.DefaultLiteral(local.declaration->GetType())), Part::Right);
    return assignment;
}

// The player has no for loop: the first statement goes ahead of a while loop, and the step at the end of its body.
void cCompiler12::CompileFor(StatementList& parent) {
    m_tokens.Require(u'(', errors::OpeningParenthesisMissing);
    m_tokens.NextWord();
    CompileStatement(parent);
    m_tokens.RequireMore();

    auto loop = m_nodes.Make<cCodeNode_LOOP>();
    loop->AddPart(CompileValue(), Part::Condition);
    const GetterRecords getters = AttachPendingNodes(parent);
    m_tokens.Require(u';', errors::SemicolonExpected);
    m_tokens.NextWord();
    NodePtr step = CompileForStep();

    m_tokens.NextWord();
    if (m_tokens.Word().empty() && !m_tokens.At(u'{')) FailInternally(kSourceName, kPlaceForWithoutBody);
    auto body = CompileBodyStatement();
    body->GetStatements().push_back(std::move(step));
    AppendMemberCalls(body->GetStatements(), getters);
    loop->AddPart(std::move(body), Part::Body);
    parent.push_back(std::move(loop));
}

NodePtr cCompiler12::CompileForStep() {
    auto step = m_nodes.Make<cCodeNode_BLOCK>();
    m_noTerminator = true;
    CompileStatement(step->GetStatements());
    m_noTerminator = false;
    m_tokens.Require(u')', errors::ClosingParenthesisMissing);
    return step;
}

void cCompiler12::CompileDoWhile(StatementList& parent) {
    m_tokens.SkipKeyword();
    auto body = CompileBodyStatement();
    m_tokens.RequireMore();
    if (m_tokens.TakeWord() != u"while") m_tokens.Fail(errors::WhileExpected);

    auto loop = m_nodes.Make<cCodeNode_DOWHILE>();
    loop->AddPart(CompileCondition(), Part::Condition);
    AttachPendingNodes(body->GetStatements());
    loop->AddPart(std::move(body), Part::Body);
    m_tokens.NextWord();
    FinishStatement(parent, std::move(loop));
}

void cCompiler12::CompileRedim(StatementList& parent) {
    m_tokens.Require(token::Blank, errors::BadDeclarationFormat);
    m_tokens.NextWord();
    auto redim = m_nodes.Make<cCodeNode_REDIM>();
    redim->SetArray(*MakeArrayItem(m_tokens.TakeWord())->GetVariable());
    m_tokens.Require(u'[', errors::OpeningBracketExpected);
    redim->SetSize(CompileIndex());
    m_tokens.NextWord();
    FinishStatement(parent, std::move(redim));
}

void cCompiler12::CompileSwitch(StatementList& parent) {
    auto choice = m_nodes.Make<cCodeNode_SWITCH>();
    choice->SetSelector(CompileCondition());
    AttachPendingNodes(parent);
    m_tokens.NextWord();
    m_tokens.Require(u'{', errors::OpeningBraceExpected);

    // There is no going on inside a switch: a fault abandons it as a whole.
    try {
        CompileSwitchBody(parent, *choice);
    } catch (const tErrorID&) {
        if (m_tokens.Delimiter() == u'}') throw;
        m_tokens.Fail(errors::ClosingBraceExpected);
    }
    parent.push_back(std::move(choice));
    CompileTerminator(u'}', errors::ClosingBraceExpected);
}

void cCompiler12::CompileSwitchBody(StatementList& parent, cCodeNode_SWITCH& choice) {
    StatementList* statements = nullptr;
    for (m_tokens.NextWord(); !m_tokens.At(u'}'); m_tokens.RequireMore()) {
        const cWStringView word = m_tokens.Word();
        if (word == kCase || word == kDefault) {
            statements = &CompileLabel(parent, choice);
        } else if (statements) {
            CompileStatement(*statements);
        } else {
            m_tokens.Fail(errors::CaseExpected, word);
        }
    }
}

// Answers where the statements behind the label go. The getters of all labels run ahead of the switch.
StatementList& cCompiler12::CompileLabel(StatementList& parent, cCodeNode_SWITCH& choice) {
    if (m_tokens.Word() == kDefault) {
        // Any delimiter does for the colon.
        m_tokens.TakeWord();
        if (!m_tokens.At(u'}')) StepOverColon();
        return choice.GetDefaultStatements();
    }
    m_tokens.SkipKeyword();
    ExpressionPtr label = CompileValue(Terminator::Colon);
    m_tokens.Require(u':', errors::ColonExpected);
    AttachPendingNodes(parent);
    StepOverColon();
    return choice.AddCase(std::move(label));
}

// A label needs a statement or another label behind it.
void cCompiler12::StepOverColon() {
    m_tokens.NextWord();
    if (m_tokens.At(u'}')) m_tokens.Fail(errors::UnexpectedCharacter, m_tokens.Delimiter());
}

}  // namespace gelvan
