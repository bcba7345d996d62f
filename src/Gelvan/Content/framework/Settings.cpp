#include "framework/Settings.h"

#include <platform/Registry.h>
#include <platform/Text.h>

namespace gelvan {
namespace {

struct tDeclaredText {
    const char16_t* subkey;
    const char16_t* name;
};

// In the order of the handles in namespace settings.
constexpr tDeclaredText kDeclaredTexts[] = {
    {u"", u"Version"},        {u"DTD", u"Path"},       {u"DTD", u"ZEMLFileName"},         {u"DTD", u"SystemFileName"},
    {u"SimpleZEML", u"Path"}, {u"Resources", u"Path"}, {u"Resources", u"HeaderFileName"},
};

cWString JoinKeys(const cWString& parent, const cWString& child) {
    return parent.empty() || child.empty() ? parent + child : parent + u'\\' + child;
}

platform::RegistryKey MachineKey(cWStringView path) {
    return platform::RegistryKey(HKEY_LOCAL_MACHINE, platform::ToUtf8(path));
}

// Empty for a value that is missing, or neither a text nor a number.
cValue ReadValue(const platform::RegistryKey& key, std::string_view name) {
    cValue value;
    if (const auto text = key.String(name)) value.SetString(platform::ToUtf16(*text));
    if (const auto number = key.Dword(name)) value.SetLong(static_cast<std::int32_t>(*number));
    return value;
}

}  // namespace

cRegistrySettings::cRegistrySettings() {
    for (const tDeclaredText& setting : kDeclaredTexts) Declare(setting.name, setting.subkey, cWString());
    DeclareKey(u"BitmapReaders", u"", 0);
}

ValueHandle cRegistrySettings::Declare(cWString name, cWString subkey, cWString defaultText) {
    cValue fallback;
    fallback.SetString(std::move(defaultText));
    return DeclareValue(std::move(name), std::move(subkey), fallback);
}

ValueHandle cRegistrySettings::Declare(cWString name, cWString subkey, std::int32_t defaultNumber) {
    cValue fallback;
    fallback.SetLong(defaultNumber);
    return DeclareValue(std::move(name), std::move(subkey), fallback);
}

ValueHandle cRegistrySettings::DeclareValue(cWString name, cWString subkey, const cValue& fallback) {
    const std::scoped_lock lock(m_mutex);
    return ValueHandle{m_values.Add({std::move(name), std::move(subkey), fallback, fallback})};
}

KeyHandle cRegistrySettings::DeclareKey(cWString name, cWString subkey, unsigned depth) {
    const std::scoped_lock lock(m_mutex);
    return m_declaredKeys.emplace_back(KeyHandle{m_keys.Add({std::move(name), std::move(subkey), depth})});
}

void cRegistrySettings::SetRootKeyPath(cWString path) {
    const std::scoped_lock lock(m_mutex);
    m_root = std::move(path);
    Reload();
}

void cRegistrySettings::Reload() {
    const std::scoped_lock lock(m_mutex);
    for (const KeyHandle key : m_declaredKeys) ForgetTree(key);
    for (tHandle handle = 1; handle <= m_values.GetUsedSize(); ++handle) {
        tValueRecord* record = m_values.Get(handle);
        if (!record) continue;
        const cValue stored = ReadValue(MachineKey(JoinKeys(m_root, record->subkey)), platform::ToUtf8(record->name));
        record->current = stored.GetTag() == record->fallback.GetTag() ? stored : record->fallback;
    }
    for (const KeyHandle key : m_declaredKeys) ReadTree(key);
}

void cRegistrySettings::ReadTree(KeyHandle handle) {
    // A copy, since adding its children moves the records.
    tKeyRecord record = KeyRecord(handle);
    const cWString path = JoinKeys(record.path, record.name);
    const cWString fullPath = JoinKeys(m_root, path);
    const platform::RegistryKey key = MachineKey(fullPath);
    for (const std::string& name : key.ValueNames()) {
        record.values.push_back(ValueHandle{m_values.Add({platform::ToUtf16(name), fullPath, ReadValue(key, name)})});
    }
    if (record.depth != 0) {
        for (const std::string& name : key.SubKeys()) {
            record.children.push_back(KeyHandle{m_keys.Add({platform::ToUtf16(name), path, record.depth - 1})});
            ReadTree(record.children.back());
        }
    }
    *m_keys.Get(static_cast<tHandle>(handle)) = std::move(record);
}

void cRegistrySettings::ForgetTree(KeyHandle handle) {
    tKeyRecord& record = *m_keys.Get(static_cast<tHandle>(handle));
    for (const ValueHandle value : std::exchange(record.values, {})) m_values.Remove(static_cast<tHandle>(value));
    for (const KeyHandle child : std::exchange(record.children, {})) {
        ForgetTree(child);
        m_keys.Remove(static_cast<tHandle>(child));
    }
}

void cRegistrySettings::SetValue(ValueHandle handle, cValue value) {
    const std::scoped_lock lock(m_mutex);
    if (tValueRecord* record = m_values.Get(static_cast<tHandle>(handle))) record->current = std::move(value);
}

void cRegistrySettings::SetValueString(ValueHandle handle, cWString text) {
    cValue value;
    value.SetString(std::move(text));
    SetValue(handle, std::move(value));
}

void cRegistrySettings::SetValueLong(ValueHandle handle, std::int32_t number) {
    cValue value;
    value.SetLong(number);
    SetValue(handle, std::move(value));
}

cRegistrySettings::tValueRecord cRegistrySettings::ValueRecord(ValueHandle handle) const {
    const std::scoped_lock lock(m_mutex);
    const tValueRecord* record = m_values.Get(static_cast<tHandle>(handle));
    return record ? *record : tValueRecord{};
}

cRegistrySettings::tKeyRecord cRegistrySettings::KeyRecord(KeyHandle handle) const {
    const std::scoped_lock lock(m_mutex);
    const tKeyRecord* record = m_keys.Get(static_cast<tHandle>(handle));
    return record ? *record : tKeyRecord{};
}

cRegistrySettings& GetSettings() {
    static cRegistrySettings settings;
    return settings;
}

}  // namespace gelvan
