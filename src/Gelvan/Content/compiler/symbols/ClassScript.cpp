#include "compiler/symbols/ClassScript.h"

#include "compiler/job/CompileErrors.h"
#include "compiler/script/ScriptLexer.h"
#include "compiler/script/ScriptPlaces.h"
#include "compiler/symbols/Constant.h"
#include "compiler/symbols/SymbolTable.h"
#include "framework/objects/Services.h"
#include "xml/catalogs/ObjectCatalogs.h"
#include "xml/declarations/CodeBody.h"

namespace gelvan {
namespace {

constexpr cWStringView kConstructor = u"OnCreate";
constexpr cWStringView kSuper = u"super";

bool IsToken(const cScriptLexer& lexer, cWStringView word, char16_t code) {
    return lexer.GetRawText() == word && lexer.GetTokenCode() == code;
}

// Reads past "super();" when that is the first statement, and gives where it ends.
std::optional<std::size_t> SkipLeadingSuperCall(cScriptLexer& lexer) {
    do {
        if (!lexer.NextToken()) return std::nullopt;
    } while (lexer.GetRawText().empty());

    const bool isCall = IsToken(lexer, kSuper, u'(') && lexer.NextToken() && IsToken(lexer, {}, u')') &&
                        lexer.NextToken() && IsToken(lexer, {}, u';');
    return isCall ? std::optional(lexer.GetReadIndex()) : std::nullopt;
}

}  // namespace

cClassScript::cClassScript(Markup markup)
    : tVersionInfo(markup),
      m_diagnostics(GetService<cCompileErrors>()),
      m_types(cCompilerObjectCatalog::GetTypeService()),
      m_lexer(cCompilerObjectCatalog::GetLexer()) {}

void cClassScript::CheckConstructor() {
    const bool declared = m_class->HasOwnMessage(kConstructor);
    tCodeBody* constructor = declared ? m_class->GetMessage(kConstructor, 1)->GetCodeBody() : nullptr;
    if (!constructor) {
        if (m_class->GetOwnMemberCount() != 0) m_diagnostics.Report(errors::NoConstructor, m_class->GetName());
        return;
    }

    if (const auto start = CheckSuperCall(*constructor)) CheckMembersInitialized(*constructor, *start);
    m_unassigned.clear();
}

// Notes the members that the script leaves unassigned, and gives the place where their assignments belong. Nothing when
// the script ends in a comment or a string: its compile will say so.
std::optional<std::size_t> cClassScript::CheckSuperCall(tCodeBody& constructor) {
    const cWStringView script = constructor.GetText();
    m_lexer.SetText(script);
    const std::optional<std::size_t> behindSuperCall = SkipLeadingSuperCall(m_lexer);
    if (!behindSuperCall) m_lexer.SetText(script);
    CollectMembers(!behindSuperCall);

    while (m_lexer.NextToken()) {
        if (m_lexer.GetTokenCode() == u'=' || m_lexer.GetTokenCode() == token::Equal) {
            m_unassigned.erase(m_lexer.GetRawText());
        } else if (IsToken(m_lexer, kSuper, u'(')) {
            const tSourcePosition place{m_lexer.GetLine(), m_lexer.GetColumn()};
            m_diagnostics.Report({place, constructor.GetPlaces().Locate(script, {}, m_lexer.GetReadIndex(), place)},
                                 errors::InvalidSuperCall);
        }
    }
    if (m_lexer.GetEndSignal() != EndSignal::EndOfText) return std::nullopt;
    return behindSuperCall.value_or(0);
}

void cClassScript::CollectMembers(bool includeParents) {
    for (const cClassDeclaration* owner = m_class; owner; owner = includeParents ? owner->GetParent() : nullptr) {
        for (const auto& member : owner->GetOwnMembers()) {
            // An array starts out empty, and hides an inherited member of its name like any other.
            const cMemberDeclaration& visible = *m_class->FindMember(member->GetName())->declaration;
            if (!visible.IsArray()) m_unassigned.emplace(visible.GetName(), visible.GetType());
        }
    }
}

// The assignments go in front, or they would wipe what the script sets through a call.
void cClassScript::CheckMembersInitialized(tCodeBody& constructor, std::size_t insertAt) {
    cWString assignments;
    for (const auto& [name, type] : m_unassigned) {
        const cWStringView literal = m_types.DefaultLiteral(type);
        if (!literal.empty()) assignments.append(name).append(u"=").append(literal).append(u";");
        m_diagnostics.Report(errors::MemberNotInitialized, name, m_class->GetName());
    }
    constructor.InsertGenerated(insertAt, assignments);
}

void cClassScript12::CheckClass() {
    CheckMemberClasses();
    cClassScript::CheckClass();
}

void cClassScript12::CheckMemberClasses() {
    const cScope& scope = *GetService<cSymbolTable>().GetCurrentScope();
    for (const auto& member : m_class->GetOwnMembers()) {
        if (member->GetType() == Type::Object && !scope.FindClass(member->GetClassName())) {
            m_diagnostics.Report(errors::UndefinedSymbolInClass, member->GetClassName(), m_class->GetName());
        }
    }
}

}  // namespace gelvan
