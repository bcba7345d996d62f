// The script as a whole, and its statements.
#include "compiler/script/Compiler.h"

#include "compiler/script/Nesting.h"
#include "compiler/symbols/ClassLibrary.h"
#include "compiler/symbols/Constant.h"
#include "compiler/symbols/MethodScope.h"
#include "compiler/symbols/SymbolTable.h"
#include "framework/objects/Services.h"
#include "framework/values/NamedValueSet.h"

namespace gelvan {
namespace {

constexpr cWStringView kSourceName = u"Content\\compiler\\cCompiler";
// Tells the places apart that report an internal error.
constexpr int kPlaceStatementLoop = 1;

// Internal errors and those of the framework have none of these bits.
constexpr std::uint32_t kScriptErrorBits = 0x7000;

}  // namespace

const cCompiler::tDialect cCompiler::kDialect = {
    .markup = Markup::V11,
    .lexer = ClassId::ScriptLexer,
    .library = ClassId::ClassLibrary,
    .types = ClassId::Constant,
    .argumentList = {.secondWord = errors::UnexpectedEndOfScript, .skipsEmptyPositions = true},
    .checksMethodFirst = false,
    .exactMatchesClash = false,
};

cCompiler::cCompiler() : cCompiler(kDialect) {}

cCompiler::cCompiler(const tDialect& dialect)
    : tVersionInfo(dialect.markup),
      m_services{GetService<cSymbolTable>(), GetService<cClassLibrary>(dialect.library),
                 GetService<cConstant>(dialect.types), GetService<cNamedValueSet>()},
      m_tokens(GetService<cScriptLexer>(dialect.lexer), GetService<cCompileErrors>()),
      m_dialect(dialect) {}

cCompiledScript cCompiler::CompileScript() {
    m_noTerminator = false;
    m_pendingGetters.clear();
    m_code.SetSizeInBits(0);
    cBitWriter writer(m_code);
    cBlockWriter root(writer);
    try {
        CompileStatementList(root);
        m_tokens.ReportEndSignal();
    } catch (tEndOfScript) {
        m_tokens.ReportEndSignal();
    } catch (tFatalFault) {
        m_tokens.Report(errors::FatalScriptError);
    } catch (const tErrorID&) {
        m_tokens.Report(errors::InternalCompilerError, kSourceName, kPlaceStatementLoop);
        return {};
    }
    root.End();
    return cCompiledScript(cStreamHandle::CreateCopy(m_code));
}

// Each statement is written and let go at once, so a long script needs no more nodes than a short one.
void cCompiler::CompileStatementList(cBlockWriter& root) {
    StatementList statements;
    for (m_tokens.StepOver(); !m_tokens.AtEnd(); statements.clear()) {
        m_nodes.Reset();
        CompileStatementOrRecover(statements);
        root.Append(statements);
    }
}

void cCompiler::CompileStatementOrRecover(StatementList& parent) {
    try {
        CompileStatement(parent);
    } catch (const tErrorID& error) {
        if ((error.Code() & kScriptErrorBits) == 0) throw;
        m_noTerminator = false;
        m_pendingGetters.clear();
        m_tokens.StepOver();
    }
}

void cCompiler::CompileStatement(StatementList& parent) {
    const cNestingLevel level(m_statementDepth);
    if (m_tokens.Word().empty()) {
        m_tokens.Require(u'{', errors::UnexpectedCharacter);
        parent.push_back(CompileBodyStatement());
    } else if (!CompileKeywordStatement(parent)) {
        CompileWordStatement(parent, m_tokens.TakeWord());
    }
}

bool cCompiler::CompileKeywordStatement(StatementList& parent) {
    static constexpr std::pair<cWStringView, void (cCompiler::*)(StatementList&)> kStatements[] = {
        {u"if", &cCompiler::CompileIf},       {u"while", &cCompiler::CompileWhile},
        {u"break", &cCompiler::CompileBreak}, {u"return", &cCompiler::CompileReturn},
        {u"super", &cCompiler::CompileSuper},
    };
    return DispatchKeyword(*this, kStatements, parent);
}

void cCompiler::CompileWordStatement(StatementList& parent, cWStringView word) {
    if (cConstant::TypeFromName(word) != Type::None) {
        CompileLocalDefinition(parent, word);
    } else {
        CompileUsageStatement(parent, word);
    }
}

void cCompiler::CompileUsageStatement(StatementList& parent, cWStringView word) {
    switch (m_tokens.Delimiter()) {
        case u'(': CompileOwnCall(parent, word); break;
        case u'.': CompileMemberStatement(parent, word); break;
        case u'=': CompileAssignment(parent, word); break;
        case token::Blank: m_tokens.Fail(errors::InvalidLocalType, word);
        default: m_tokens.Fail(errors::UnexpectedCharacter, m_tokens.Delimiter());
    }
}

tInterfacePtr<cCodeNode_BLOCK> cCompiler::CompileBodyStatement() {
    auto body = m_nodes.Make<cCodeNode_BLOCK>();
    if (m_tokens.At(u'{')) {
        CompileBlock(body->GetStatements());
    } else {
        CompileStatement(body->GetStatements());
    }
    return body;
}

void cCompiler::CompileBlock(StatementList& statements) {
    for (m_tokens.NextWord(); !m_tokens.At(u'}'); m_tokens.RequireMore()) CompileStatementOrRecover(statements);
    CompileTerminator(u'}', errors::ClosingBraceExpected);
}

void cCompiler::CompileBreak(StatementList& parent) {
    FinishStatement(parent, m_nodes.Make<cCodeNode_BREAK>());
}

void cCompiler::CompileReturn(StatementList& parent) {
    FinishStatement(parent, m_nodes.Make<cCodeNode_RETURN>());
}

ExpressionPtr cCompiler::CompileCondition() {
    m_tokens.Require(u'(', errors::OpeningParenthesisMissing);
    m_tokens.NextWord();
    ExpressionPtr condition = CompileValue();
    m_tokens.Require(u')', errors::ClosingParenthesisMissing);
    return condition;
}

void cCompiler::CompileIf(StatementList& parent) {
    auto branch = m_nodes.Make<cCodeNode_IF>();
    branch->AddPart(CompileCondition(), Part::Condition);
    AttachPendingNodes(parent);
    m_tokens.NextWord();
    branch->AddPart(CompileThenBranch(), Part::Then);
    if (m_tokens.Word() == u"else") {
        m_tokens.SkipKeyword();
        branch->AddPart(CompileBodyStatement(), Part::Else);
    }
    parent.push_back(std::move(branch));
}

// A branch whose first word has a brace behind it, "do {", is the one body that gets no block around it.
NodePtr cCompiler::CompileThenBranch() {
    const bool standsAlone = !m_tokens.Word().empty() && m_tokens.Delimiter() == u'{';
    auto body = CompileBodyStatement();
    if (standsAlone) return body->GetStatements().back();
    return body;
}

void cCompiler::CompileWhile(StatementList& parent) {
    auto loop = m_nodes.Make<cCodeNode_LOOP>();
    loop->AddPart(CompileCondition(), Part::Condition);
    const GetterRecords getters = AttachPendingNodes(parent);
    m_tokens.NextWord();
    auto body = CompileBodyStatement();
    AppendMemberCalls(body->GetStatements(), getters);
    loop->AddPart(std::move(body), Part::Body);
    parent.push_back(std::move(loop));
}

void cCompiler::CompileAssignment(StatementList& parent, cWStringView name) {
    CompileAssignedValue(parent, MakeTermOfText(name), name);
}

void cCompiler::CompileAssignedValue(StatementList& parent, ExpressionPtr target, cWStringView name) {
    const Type type = target->GetType();
    auto assignment = m_nodes.Make<cCodeNode_ASSIGN>();
    if (const tErrorID status = assignment->AddPart(std::move(target), Part::Left); status.Failed()) {
        m_tokens.Fail(status, name);
    }
    m_tokens.NextWord();
    ExpressionPtr value = CompileExpression();
    if (value->IsArray()) FailToConvert(value->GetType(), type, /*fromArray=*/true);
    assignment->AddPart(ConvertValue(std::move(value), type), Part::Right);
    FinishStatement(parent, std::move(assignment));
}

void cCompiler::CompileLocalDefinition(StatementList& parent, cWStringView typeName) {
    m_tokens.Require(token::Blank, errors::BadDeclarationFormat);
    m_tokens.NextWord();
    const cWStringView name = m_tokens.TakeWord();
    m_tokens.Require(u'=', errors::UninitializedLocal);
    DefineLocal(name, cConstant::TypeFromName(typeName));
    CompileAssignment(parent, name);
}

tVariable cCompiler::DefineLocal(cWStringView name, Type type, cWStringView className, bool isArray) {
    cMethodScope& method = *m_services.symbols.GetCurrentMethod();
    const std::optional<tVariable> local = method.AddLocal(name, type, className, isArray);
    if (!local) m_tokens.Fail(errors::LocalAlreadyDefined, name);
    if (method.HasParameter(name)) {
        m_tokens.Report(errors::SymbolIsParameter, name);
    } else if (m_services.symbols.GetCurrentClass()->FindMember(name)) {
        m_tokens.Report(errors::SymbolIsMember, name);
    }
    return *local;
}

void cCompiler::FinishStatement(StatementList& parent, NodePtr statement) {
    CompileTerminator(u';', errors::SemicolonExpected);
    AttachPendingNodes(parent);
    parent.push_back(std::move(statement));
}

void cCompiler::CompileTerminator(char16_t terminator, tErrorID error) {
    if (m_noTerminator) return;
    m_tokens.Require(terminator, error);
    m_tokens.StepOver();
}

void cCompiler::FailInternally(cWStringView source, int place) {
    m_tokens.Report(errors::InternalCompilerError, source, place);
    throw errors::InternalCompilerError;
}

}  // namespace gelvan
