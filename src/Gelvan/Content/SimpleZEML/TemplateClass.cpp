#include "SimpleZEML/TemplateClass.h"

#include "SimpleZEML/GeneratedClass.h"
#include "compiler/symbols/Constant.h"
#include "framework/Settings.h"
#include "framework/files/FileMapping.h"
#include "framework/files/PathResolver.h"

namespace gelvan {
namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

// The name of the method, and from markup 1.2 on the letters of its parameters: "GetString@LvSr".
cWString GetTemplateName(const tMethodRow& method, Markup markup) {
    cWString name(method.name);
    if (markup == Markup::V11 || method.parameters.empty()) return name;
    name += u'@';
    for (const tParameterRow& row : method.parameters) name += cSymbol::SignatureCode(row.type, false, row.byReference);
    return name;
}

// Little-endian UTF-16, with or without a byte order mark, up to the first null unit.
cWString DecodeTemplate(std::span<const std::uint8_t> bytes) {
    cWString text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += sizeof(char16_t)) {
        const auto unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << kBitsPerByte);
        if (unit == 0) break;
        if (i != 0 || unit != kByteOrderMark) text += unit;
    }
    return text;
}

cWString LoadTemplate(cWStringView path) {
    cFileMapping file;
    const tErrorID status = file.Open(path);
    if (!status.Failed()) return DecodeTemplate(file.Content());

    // A mapping takes an empty file for a missing one, but a method may well do nothing.
    if (!file.WasEmpty()) throw status;
    return {};
}

}  // namespace

tInterfacePtr<cXmlNode_CLASS_DECLARE> BuildTemplateClass(const tElementKind& kind, Markup markup,
                                                         tSourcePosition place) {
    cGeneratedClass built(kind.GetClassName(markup), nullptr, place);
    for (const tMemberRow& member : kind.members) {
        if (IsIn(member.versions, markup)) ThrowIfFailed(built.AddMember(member.name, member.type));
    }

    const cWString folder =
        JoinPath(GetSettings().GetValueString(settings::SimpleZemlPath), built.GetDeclaration().GetName());
    const auto addMethod = [&](const tMethodRow& method) {
        if (!IsIn(method.versions, markup)) return;
        const cWString body = LoadTemplate(JoinPath(folder, GetTemplateName(method, markup) + u".zsc"));
        built.AddMessage(method.name, body, method.parameters);
    };
    for (const tMethodRow& method : kind.methods) addMethod(method);
    for (const tEventRow& event : kind.events) addMethod({event.name, {}, event.versions});
    for (const tMethodRow& method : kind.methodsAfterEvents) addMethod(method);
    return built.GetNode();
}

}  // namespace gelvan
