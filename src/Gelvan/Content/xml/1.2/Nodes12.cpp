#include "xml/1.2/Nodes12.h"

namespace gelvan {
namespace {

// The place that the message about a member without a name gives.
constexpr cWStringView kMemberSource = u"Content\\xml\\1.2\\cXmlNode_MEMBER12";
constexpr std::uint32_t kMemberSourceLine = 1;

}  // namespace

void cXmlNode_MEMBER12::CheckVariableName(cWStringView name) const {
    if (name.empty()) FailInternally(kMemberSource, kMemberSourceLine);
    CheckName(name, u"MEMBER");
}

void cXmlNode_PARAMETER12::CheckVariableName(cWStringView name) const {
    CheckName(name, u"PARAMETER", EmptyName::ReservedWord);
}

tErrorID cXmlNode_FILE12::Load() {
    LoadContent();  // which reports its own failure, and leaves nothing to recognise
    tResult<FileType> type = GetFileTypeFromExtension(GetDeclaration()->GetPath());
    if (!type) type = GetFileTypeFromContent(GetContent());
    if (!type) RefuseType(type.Status());
    GetDeclaration()->SetType(type.Value());
    return errors::NoError;
}

}  // namespace gelvan
