#include <Mordane/Exception.h>
#include <Tavrel/GlobalSettings.h>
#include <helpers/RegistryManager.h>
#include <platform/Desktop.h>
#include <platform/Registry.h>

#include <variant>

namespace {

constexpr std::string_view kGeneral = "Settings\\General";
constexpr std::string_view kAppearance = "Settings\\BgAppearance";
constexpr std::string_view kRulers = "Settings\\RulersAndGuides";
constexpr std::string_view kPreview = "Settings\\Preview";

constexpr std::string_view kEditorValue = "ExternalEditor";
constexpr std::string_view kDefaultEditor = CGlobalSettings::kShippedEditor;
constexpr std::string_view kPageValue = "HTMLFile";

using Number = DWORD CGlobalSettings::*;
using Flag = bool CGlobalSettings::*;
constexpr std::optional<DWORD> kButtonFace;  // as it is at the time of loading

struct tField {
    std::string_view key;
    std::string_view name;
    std::variant<Number, Flag> member;
    std::optional<DWORD> defaultValue;
};

// clang-format off
constexpr tField kFields[] = {
    {kGeneral,    "SelMaskColor",         &CGlobalSettings::SelMaskColor,         0x004000},
    {kGeneral,    "SelMaskColorBg",       &CGlobalSettings::SelMaskColorBg,       0x0000FF},
    {kGeneral,    "ShowAttrDlg",          &CGlobalSettings::ShowAttrDlg,          true},
    {kGeneral,    "WarnReadOnly",         &CGlobalSettings::WarnReadOnly,         true},
    {kGeneral,    "ExternalSynchro",      &CGlobalSettings::ExternalSynchro,      true},
    {kAppearance, "GridColor1",           &CGlobalSettings::GridColor1,           0xFFFFFF},
    {kAppearance, "GridColor2",           &CGlobalSettings::GridColor2,           0xC0C0C0},
    {kAppearance, "GridSize",             &CGlobalSettings::GridSize,             2},
    {kAppearance, "SceneAreaColor",       &CGlobalSettings::SceneAreaColor,       kButtonFace},
    {kAppearance, "SceneAreaCustomColor", &CGlobalSettings::SceneAreaCustomColor, false},
    {kRulers,     "RulersBgColor",        &CGlobalSettings::RulersBgColor,        0xFFFFFF},
    {kRulers,     "RulersTxtColor",       &CGlobalSettings::RulersTxtColor,       0x000000},
    {kRulers,     "GuidesColor",          &CGlobalSettings::GuidesColor,          0xFF844A},
    {kRulers,     "SelRectShadowColor",   &CGlobalSettings::SelRectShadowColor,   0x0000FF},
};
// clang-format on

}  // namespace

int CGlobalSettings::GridPixels() const {
    constexpr int kPixels[] = {0, 5, 10, 20};
    return GridSize < std::size(kPixels) ? kPixels[GridSize] : 0;
}

void CGlobalSettings::Load() {
    const CRegistryManager registry = OpenApplicationKey();
    for (const tField& field : kFields) {
        DWORD value = field.defaultValue.value_or(platform::GetSysColor(platform::SysColor::ButtonFace));
        registry.GetKeyAndValue(field.key, field.name, value);
        if (const Flag* flag = std::get_if<Flag>(&field.member)) {
            this->*(*flag) = static_cast<std::uint8_t>(value) != 0;
        } else {
            this->*std::get<Number>(field.member) = value;
        }
    }

    if (Failed(registry.GetKeyAndValue(kGeneral, kEditorValue, ExternalEditor)) || ExternalEditor.empty()) {
        ExternalEditor = kDefaultEditor;
    }
    HTMLFile.clear();
    if (Failed(registry.GetKeyAndValue(kPreview, kPageValue, HTMLFile))) {
        OpenApplicationKey(HKEY_LOCAL_MACHINE).GetKeyAndValue("Preview", "HTML", HTMLFile);
    }
}

void CGlobalSettings::Save() const {
    CRegistryManager registry;
    try {
        registry.Create(true, HKEY_CURRENT_USER, kApplicationKey);
    } catch (const CWmxException& reason) {
        throw SettingsNotSaved(reason);
    }
    // Every value is tried, and the first that could not be written is the reason given.
    HRESULT first = S_OK;
    const auto write = [&](std::string_view key, std::string_view name, const auto& value) {
        if (const HRESULT result = registry.SetKeyAndValue(key, name, value); Succeeded(first)) first = result;
    };
    for (const tField& field : kFields) {
        write(field.key, field.name, std::visit([this](auto member) -> DWORD { return this->*member; }, field.member));
    }

    // The default is never stored, so it does not replace an editor that was stored before.
    if (!ExternalEditor.empty() && ExternalEditor != kDefaultEditor) write(kGeneral, kEditorValue, ExternalEditor);
    write(kPreview, kPageValue, HTMLFile);
    if (Failed(first)) throw SettingsNotSaved(CWmxException(first));
}

CWmxException SettingsNotSaved(const CWmxException& reason) {
    return CWmxException(u"The settings could not be saved in \"%1\".\r\n\r\n%2", reason.Code(),
                         {platform::UserRegistryFile(), reason.what()});
}

CGlobalSettings* CGlobalSettingsHolder::GetData() const {
    static CGlobalSettings record;
    return &record;
}
