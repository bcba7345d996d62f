#include "framework/values/NamedValueSet.h"

#include <platform/Numbers.h>
#include <platform/Text.h>

namespace gelvan {
namespace {

// A '%' without two hexadecimal digits behind it stands for itself.
cWString DecodeEscapes(cWStringView text) {
    constexpr std::size_t kDigits = 2;
    constexpr int kHexadecimal = 16;
    cWString decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const cWStringView digits = text.substr(i + 1, kDigits);
        if (text[i] == u'%' && digits.size() == kDigits && std::ranges::all_of(digits, platform::IsHexDigit)) {
            decoded += static_cast<char16_t>(platform::ParseInteger(platform::ToUtf8(digits), kHexadecimal).value());
            i += kDigits;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

struct tQueryPair {
    cWStringView name;
    cWStringView value;
};

tQueryPair TakePair(cWStringView& query) {
    const std::size_t equals = query.find(u'=');
    const cWStringView name = query.substr(0, equals);
    if (equals != cWStringView::npos) query.remove_prefix(equals + 1);
    cWStringView value = query.substr(0, query.find(u'&'));
    query.remove_prefix(std::min(value.size() + 1, query.size()));
    if (value.size() > 1 && value.front() == u'"') value = value.substr(1, value.size() - 2);
    return {name, value};
}

}  // namespace

tHandle cNamedValueSet::Set(cWStringView name, cWString value, std::uint8_t flag) {
    cNamedValue entry{cWString(name), std::move(value), flag};
    const tHandle handle = HandleOf(name);
    if (handle == kNoHandle) return m_entries.Add(std::make_shared<cNamedValue>(std::move(entry)));
    **m_entries.Get(handle) = std::move(entry);
    return handle;
}

tErrorID cNamedValueSet::SetValue(tHandle handle, cWString value) {
    const auto* entry = m_entries.Get(handle);
    if (!entry) return errors::EntityNotFound;
    (*entry)->value = std::move(value);
    return errors::NoError;
}

tResult<tHandle> cNamedValueSet::FindHandle(cWStringView name) const {
    if (const tHandle handle = HandleOf(name); handle != kNoHandle) return handle;
    return errors::EntityNotFound;
}

const cNamedValue* cNamedValueSet::Find(cWStringView name) const {
    const auto* entry = m_entries.Get(HandleOf(name));
    return entry ? entry->get() : nullptr;
}

tResult<std::vector<cWString>> cNamedValueSet::ResolveValues(cWStringView text) const {
    if (m_format == NamedValueFormat::Unsupported) return errors::NotImplemented;
    std::vector<cWString> values;
    for (tHandle handle = 1; handle <= m_entries.GetUsedSize(); ++handle) values.push_back(GetValue(handle).Value());
    if (m_format != NamedValueFormat::UrlQuery) return values;

    const cWString decoded = DecodeEscapes(text);
    for (cWStringView query = decoded; !query.empty();) {
        const tQueryPair pair = TakePair(query);
        if (const tHandle handle = HandleOf(pair.name); handle != kNoHandle) values[handle - 1] = pair.value;
    }
    return values;
}

tResult<std::uint32_t> cNamedValueSet::Lock() {
    const std::scoped_lock lock(m_lockMutex);
    if (m_snapshot) return errors::TemplateManagerLocked;
    tEntries snapshot;
    for (tHandle handle = m_entries.GetUsedSize(); handle != kNoHandle; --handle) snapshot.Add(*m_entries.Get(handle));
    m_snapshot = std::move(snapshot);
    if (++m_key == 0) ++m_key;
    return m_key;
}

tErrorID cNamedValueSet::Unlock(std::uint32_t key, bool keep) {
    const std::scoped_lock lock(m_lockMutex);
    if (!m_snapshot || key != m_key) return errors::InvalidUnlockKey;
    if (!keep) m_entries = std::move(*m_snapshot);
    m_snapshot.reset();
    return errors::NoError;
}

tHandle cNamedValueSet::HandleOf(cWStringView name) const {
    return m_entries.FindIf([&](const auto& entry) { return entry->name == name; });
}

}  // namespace gelvan
