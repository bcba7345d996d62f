#pragma once

#include <optional>

#include "compiler/symbols/Version.h"
#include "framework/values/Containers.h"
#include "framework/values/WString.h"
#include "xml/declarations/ClassDeclaration.h"

namespace gelvan {

class cCompileErrors;
class cConstant;
class cScriptLexer;

// The class checker of markup 1.1, one for each compile. Before a class's scripts are compiled it sees to it that the
// constructor calls its parent's first or not at all, and that it assigns every member. It reports what it finds.
class cClassScript : public cObject, public tVersionInfo {
public:
    static constexpr ClassId kClassId = ClassId::ClassScript;

    cClassScript() : cClassScript(Markup::V11) {}

    void SetClass(const cClassDeclaration& checked) { m_class = &checked; }
    // May add statements to the script of the constructor.
    virtual void CheckClass() { CheckConstructor(); }

protected:
    explicit cClassScript(Markup markup);

    cCompileErrors& m_diagnostics;
    const cClassDeclaration* m_class = nullptr;

private:
    void CheckConstructor();
    std::optional<std::size_t> CheckSuperCall(tCodeBody& constructor);
    void CollectMembers(bool includeParents);
    void CheckMembersInitialized(tCodeBody& constructor, std::size_t insertAt);

    const cConstant& m_types;
    cScriptLexer& m_lexer;
    TMap<cWStringView, Type> m_unassigned;  // the names belong to the members' records
};

// Markup 1.2 also checks that the classes of the members exist.
class cClassScript12 final : public cClassScript {
public:
    static constexpr ClassId kClassId = ClassId::ClassScript12;

    cClassScript12() : cClassScript(Markup::V12) {}

    void CheckClass() override;

private:
    void CheckMemberClasses();
};

}  // namespace gelvan
