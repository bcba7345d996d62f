#pragma once

#include <optional>
#include <span>
#include <vector>

#include "compiler/nodes/CallNodes.h"
#include "compiler/nodes/NodeArena.h"
#include "compiler/nodes/OperatorNodes.h"
#include "compiler/nodes/StatementNodes.h"
#include "compiler/nodes/TermNode.h"
#include "compiler/script/CompiledScript.h"
#include "compiler/script/ScriptServices.h"
#include "compiler/script/TokenReader.h"
#include "compiler/symbols/Version.h"
#include "xml/declarations/ClassDeclaration.h"

namespace gelvan {

class cOperatorStack;

// The Zelcode compiler of markup 1.1, and all that markup 1.2 has in common with it. One serves every script of a
// compile, each as the body of the symbol table's current method, to which it adds the locals.
//
// A fault in a statement is reported and thrown; the enclosing block catches it and goes on behind the next semicolon,
// so one run reports every bad statement.
class cCompiler : public TObject<InterfaceId::Compiler, InterfaceId::VersionInfo>, public tVersionInfo {
public:
    static constexpr ClassId kClassId = ClassId::Compiler;

    cCompiler();

    // The text and its places must stay as they are until CompileScript has returned.
    void SetScript(cWStringView text, tGeneratedText generated = {}, const tScriptPlaces* places = nullptr) {
        m_tokens.SetText(text, generated, places);
    }
    // Only the diagnostics tell whether there were errors; the code then lacks the statements that had them.
    cCompiledScript CompileScript();

protected:
    // How the versions differ in what they take as an argument list.
    struct tListSyntax {
        tErrorID secondWord;       // the error for "f(a b)"
        bool skipsEmptyPositions;  // "f(,a)" is "f(a)"; else an empty position ends the list
    };

    // What a markup version is made of, as far as it is data.
    struct tDialect {
        Markup markup;
        ClassId lexer;
        ClassId library;
        ClassId types;
        tListSyntax argumentList;  // of a method without overloads
        bool checksMethodFirst;    // faults of the method are reported ahead of those of its arguments
        bool exactMatchesClash;    // two overloads that both fit exactly are ambiguous
    };

    // The object in front of a '.'.
    struct tCallTarget {
        const cClassDeclaration* objectClass = nullptr;
        ItemId number = cCodeNode_CALL::kRunningObject;
        std::optional<tVariable> variable;  // holds the object, in place of the number
    };

    // An expression reads "object.member" from a local, which a call of the getter fills ahead of the statement.
    struct tGetterRecord {
        tVariable temporary;
        const cMessageDeclaration* getter;
        tCallTarget target;
    };
    using GetterRecords = std::vector<tGetterRecord>;

    // What the choice of an overload knows of an argument.
    struct tArgumentInfo {
        explicit tArgumentInfo(const cExpressionNode& argument);

        Type type;
        bool isLValue;
        bool isArray;
        cWStringView className;
    };

    // Every expression also ends at ';', ',', a ')' that is not its own, and a second word.
    enum class Terminator : char16_t { Usual = u';', Bracket = u']', Colon = u':' };

    explicit cCompiler(const tDialect& dialect);

    // Statements. Each begins on its first token, appends what it makes to `parent`, and ends behind its last token.
    void CompileStatement(StatementList& parent);
    // False when the statement does not begin with a keyword.
    virtual bool CompileKeywordStatement(StatementList& parent);
    // Takes the keyword and compiles its statement, if the table has a row for the current word.
    template <class Compiler, class Table>
    bool DispatchKeyword(Compiler& compiler, const Table& statements, StatementList& parent) {
        for (const auto& [keyword, compile] : statements) {
            if (keyword != m_tokens.Word()) continue;
            m_tokens.TakeWord();
            (compiler.*compile)(parent);
            return true;
        }
        return false;
    }
    // These are handed the first word, which has been taken.
    virtual void CompileWordStatement(StatementList& parent, cWStringView word);
    virtual void CompileAssignment(StatementList& parent, cWStringView name);
    virtual void CompileLocalDefinition(StatementList& parent, cWStringView typeName);
    // A call or an assignment.
    void CompileUsageStatement(StatementList& parent, cWStringView word);
    // From the '=' on.
    void CompileAssignedValue(StatementList& parent, ExpressionPtr target, cWStringView name);
    // A block of the statements in braces, or of one statement.
    tInterfacePtr<cCodeNode_BLOCK> CompileBodyStatement();
    // From the '(' on; it stays on the ')'.
    ExpressionPtr CompileCondition();
    tVariable DefineLocal(cWStringView name, Type type, cWStringView className = {}, bool isArray = false);
    // Appends the statement behind the getter calls that it needs, and steps over its semicolon.
    void FinishStatement(StatementList& parent, NodePtr statement);
    void CompileTerminator(char16_t terminator, tErrorID error);
    [[noreturn]] void FailInternally(cWStringView source, int place);

    // Expressions. Each begins on its first token and stays on the delimiter that ends it.
    ExpressionPtr CompileExpression(Terminator terminator = Terminator::Usual);
    // The same for an expression that must be one value, and no whole array: a condition, a selector, a label.
    ExpressionPtr CompileValue(Terminator terminator = Terminator::Usual);
    virtual ExpressionPtr CompileTerm();
    // Moves behind a ')' or ']' inside an expression.
    void StepOverCloser();
    TermPtr MakeTermOfText(cWStringView text);
    TermPtr MakeTermOfVariable(const tVariable& variable);
    void BindTerm(cCodeNode_TERM& term, cWStringView text);
    // The value as it is stored into a variable of that type; fails when it cannot be.
    virtual ExpressionPtr ConvertValue(ExpressionPtr value, Type type);
    [[noreturn]] void FailToConvert(Type from, Type to, bool fromArray = false);

    // Getters. Those of the expressions that were compiled last are pending.
    void AppendMemberCalls(StatementList& parent, const GetterRecords& getters);
    // Both leave none pending, and answer those that were, for a loop that has to run them again.
    GetterRecords AttachPendingNodes(StatementList& parent);
    GetterRecords ReleasePendingNodes() { return std::exchange(m_pendingGetters, {}); }

    // Calls.
    virtual tCallTarget GetTargetOfVariable(const tVariable& variable);
    // The argument as it is passed; fails when it cannot be.
    virtual ExpressionPtr ConvertArgument(ExpressionPtr argument, const cMemberDeclaration& parameter);
    // 0 for an exact match, 1 for one that will do, and nothing when the argument does not fit.
    virtual std::optional<unsigned> GetArgumentCost(const tArgumentInfo& argument,
                                                    const cMemberDeclaration& parameter) const;

    // The nodes that differ between the versions.
    virtual TermPtr MakeTerm();
    virtual OperatorPtr MakePrefixOperator();
    virtual OperatorPtr MakeBinaryOperator();
    virtual tInterfacePtr<cCodeNode_CALL> MakeCall(const tCallTarget& target);

    const tScriptServices m_services;
    cTokenReader m_tokens;
    cNodeArena m_nodes;
    // Set for the step of a for loop, which ends at the loop's ')' and not at a semicolon of its own.
    bool m_noTerminator = false;

private:
    enum class ArgumentList { Parenthesised, PropertyValue };

    void CompileStatementList(cBlockWriter& root);
    void CompileStatementOrRecover(StatementList& parent);
    void CompileBlock(StatementList& statements);
    void CompileBreak(StatementList& parent);
    void CompileReturn(StatementList& parent);
    void CompileIf(StatementList& parent);
    NodePtr CompileThenBranch();
    void CompileWhile(StatementList& parent);
    void CompileSuper(StatementList& parent);

    // How an expression takes the reads of object members: the objects are looked up only once the syntax of the whole
    // expression has been checked.
    enum class MemberReads {
        Compile,  // as they come
        Watch,    // as Skip from the first on
        Skip,     // by reading over them, each as a 0, to check the syntax first
    };

    ExpressionPtr ParseExpression(Terminator terminator);
    ExpressionPtr ParseOperand(cOperatorStack& stack);
    [[noreturn]] void FailOnWholeArray(const cExpressionNode& array);
    void ParsePrefix(cOperatorStack& stack, const tOperator* prefix);
    ExpressionPtr CompileMemberRead();
    const cMessageDeclaration& FindGetter(const cClassDeclaration& objectClass, cWStringView member);
    tVariable GetTemporary(const cWString& name, const cMemberDeclaration& result);

    void CompileOwnCall(StatementList& parent, cWStringView name);
    void CompileMemberStatement(StatementList& parent, cWStringView object);
    tCallTarget CompileMemberObject(cWStringView object);
    void CompileCall(StatementList& parent, const tCallTarget& target, OverloadList overloads, ArgumentList list);
    void CompileArguments(cCallNode& call, const cMessageDeclaration& method, ArgumentList list);
    void CompileOverloadedArguments(cCallNode& call, OverloadList overloads, ArgumentList list);
    template <class CompileArgument>
    void ReadArgumentList(const tListSyntax& syntax, ArgumentList list, CompileArgument compileArgument);
    char16_t GetClosingCharacter(ArgumentList list) const;
    void CloseArgumentList(ArgumentList list);
    void ResolveOverloadFromArguments(cCallNode& call, OverloadList overloads, std::span<ExpressionPtr> arguments);
    const cMessageDeclaration& ChooseOverload(OverloadList overloads, std::span<const tArgumentInfo> arguments);
    std::optional<unsigned> GetOverloadCost(const cMessageDeclaration& overload,
                                            std::span<const tArgumentInfo> arguments) const;
    void WarnIfDeprecated(const cMessageDeclaration& method);

    static const tDialect kDialect;

    const tDialect& m_dialect;
    GetterRecords m_pendingGetters;
    MemberReads m_memberReads = MemberReads::Compile;
    bool m_inExpression = false;
    unsigned m_statementDepth = 0;
    // Both are kept from one use to the next for the sake of their memory.
    std::vector<OperatorPtr> m_waitingOperators;
    cStreamHandle m_code;
};

}  // namespace gelvan
