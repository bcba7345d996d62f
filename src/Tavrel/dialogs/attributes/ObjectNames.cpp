// The rules for the names of scene objects.
#include <Mordane/Exception.h>
#include <Mordane/ModuleState.h>
#include <Tavrel/dialogs/attributes/ObjectAttributeDlg.h>
#include <platform/Text.h>

#include <algorithm>
#include <unordered_set>

namespace {

namespace errors {
constexpr HRESULT NameExists = MakeResult(0xC0000200);
constexpr HRESULT NameInvalid = MakeResult(0xC0000201);
constexpr HRESULT NameReserved = MakeResult(0xC0000202);
}  // namespace errors

constexpr platform::TextEntry kMessages[] = {
    {errors::NameExists, "Object name already exists."},
    {errors::NameInvalid, "Object name is invalid."},
    {errors::NameReserved, "Object name already used by system."},
};
const CMessageTable g_messages(kMessages);

constexpr int kLastAutoNumber = 9999;

// clang-format off
constexpr std::string_view _SysNameTab[] = {
    "trajectory", "Objects", "Interface", "Background", "Browser", "Debug", "Document",

    "if", "else", "for", "do", "while", "switch", "case", "redim", "true", "false", "super", "null", "this",
    "bool", "float", "handle", "long", "string", "break", "return", "default",

    "trajectory", "Math", "Strings", "System",

    "c_ArrowCursor", "arrow",        "c_CrossCursor", "cross",     "c_ForbiddenCursor", "forbidden",
    "c_HandCursor", "hand",          "c_HelpCursor", "help",       "c_HiddenCursor", "none",
    "c_SizeAllCursor", "sizeall",    "c_SizeNESWCursor", "size_nesw", "c_SizeNSCursor", "size_ns",
    "c_SizeNWSECursor", "size_nwse", "c_SizeWECursor", "size_we",  "c_TextCursor", "text",
    "c_UpArrowCursor", "uparrow",    "c_WaitCursor", "wait",       "c_WorkingCursor", "working",

    "", "", "",
};
// clang-format on

std::unordered_set<std::string> NamesOfOthers(const IZDocScene& scene, ObjectHandle object) {
    std::unordered_set<std::string> names;
    for (ObjectHandle other = scene.GetFirstObject(); other; other = scene.GetNextObject(other)) {
        if (other != object) names.insert(scene.GetAttribute(other, kNameAttribute).GetTText());
    }
    return names;
}

}  // namespace

bool CObjectAttributeDlg::IsNameAlreadyDefine(const IZDocScene& scene, ObjectHandle object, std::string_view name) {
    return NamesOfOthers(scene, object).contains(std::string(name));
}

bool CObjectAttributeDlg::IsSystemName(std::string_view name) {
    return std::ranges::find(_SysNameTab, name) != std::end(_SysNameTab);
}

void CObjectAttributeDlg::SetAutoName(ObjectType type, const IZDocScene& scene, ObjectHandle object, std::string& name,
                                      bool& made) {
    tDefaultAttribute description;
    Check(scene.GetObjectDefaultAttributeFromType(type, kNameAttribute, description));
    if (!name.empty()) return;

    made = true;
    const std::string base = description.defaultValue.GetTText();
    const std::unordered_set<std::string> taken = NamesOfOthers(scene, object);
    for (int number = 1; number <= kLastAutoNumber; ++number) {
        name = base + std::to_string(number);
        if (!taken.contains(name)) return;
    }
}

void CObjectAttributeDlg::SetCompatibleName(std::string& name, bool image) {
    std::string kept;
    for (const unsigned char character : name) {
        if (platform::IsNameCharacter(character)) {
            kept += static_cast<char>(character);
        } else if (platform::IsSpace(character) && !kept.ends_with('_')) {
            kept += '_';
        }
    }
    const bool needsPrefix = !kept.empty() && platform::IsDigit(kept.front());
    name = needsPrefix ? (image ? "Image" : "Video") + kept : kept;
}

void CObjectAttributeDlg::CheckName() {
    const std::string name = Value(kNameAttribute).GetTSTR();
    if (name.empty() || platform::IsDigit(name.front())) WmxThrow(errors::NameInvalid);
    if (IsSystemName(name)) WmxThrow(errors::NameReserved);
    if (IsNameAlreadyDefine(*m_pScene, m_pObject, name)) WmxThrow(errors::NameExists);
}
