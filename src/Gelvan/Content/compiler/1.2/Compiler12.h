#pragma once

#include "compiler/script/Compiler.h"

namespace gelvan {

class cCodeNode_ARRAYITEM;
class cCodeNode_SWITCH;
class cSymbol;

// The Zelcode compiler of markup 1.2. It adds for, do, switch and redim, arrays, variables of a class, locals that
// start from a default, and conversions where a value has another type than its place.
class cCompiler12 final : public cCompiler {
public:
    static constexpr ClassId kClassId = ClassId::Compiler12;

    cCompiler12();

private:
    bool CompileKeywordStatement(StatementList& parent) override;
    void CompileWordStatement(StatementList& parent, cWStringView word) override;
    void CompileAssignment(StatementList& parent, cWStringView name) override;
    void CompileLocalDefinition(StatementList& parent, cWStringView typeName) override;
    void CheckLocalName(cWStringView name);
    NodePtr CompileLocalInitialiser(const tVariable& local);
    void CompileFor(StatementList& parent);
    NodePtr CompileForStep();
    void CompileDoWhile(StatementList& parent);
    void CompileRedim(StatementList& parent);
    void CompileSwitch(StatementList& parent);
    void CompileSwitchBody(StatementList& parent, cCodeNode_SWITCH& choice);
    StatementList& CompileLabel(StatementList& parent, cCodeNode_SWITCH& choice);
    void StepOverColon();

    ExpressionPtr CompileTerm() override;
    tInterfacePtr<cCodeNode_ARRAYITEM> MakeArrayItem(cWStringView name);
    // From the '[' on; it stays on the ']'.
    ExpressionPtr CompileIndex();
    ExpressionPtr ConvertValue(ExpressionPtr value, Type type) override;
    ExpressionPtr MakeConversion(ExpressionPtr value, Type type);

    tCallTarget GetTargetOfVariable(const tVariable& variable) override;
    ExpressionPtr ConvertArgument(ExpressionPtr argument, const cMemberDeclaration& parameter) override;
    std::optional<unsigned> GetArgumentCost(const tArgumentInfo& argument,
                                            const cMemberDeclaration& parameter) const override;
    bool FitsForm(const tArgumentInfo& argument, const cMemberDeclaration& parameter) const;
    bool FitsClass(const tArgumentInfo& argument, const cMemberDeclaration& parameter) const;

    TermPtr MakeTerm() override;
    OperatorPtr MakePrefixOperator() override;
    OperatorPtr MakeBinaryOperator() override;
    tInterfacePtr<cCodeNode_CALL> MakeCall(const tCallTarget& target) override;

    static const tDialect kDialect12;

    const cSymbol& m_types;
    unsigned m_indexDepth = 0;
};

}  // namespace gelvan
