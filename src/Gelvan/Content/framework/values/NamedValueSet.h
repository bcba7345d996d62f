#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "framework/objects/Object.h"
#include "framework/values/Containers.h"
#include "framework/values/WString.h"

namespace gelvan {

struct cNamedValue {
    cWString name;
    cWString value;
    std::uint8_t flag = 0;
};

// The form of the text that cNamedValueSet::ResolveValues reads.
enum class NamedValueFormat : std::uint32_t { None = 0, UrlQuery = 3, Unsupported = 4 };

// The named values of one compile. A handle or name without an entry gives errors::EntityNotFound.
class cNamedValueSet : public TObject<InterfaceId::NamedValueSet, InterfaceId::NamedValueSetLock> {
public:
    static constexpr ClassId kClassId = ClassId::NamedValueSet;

    // Changes the entry of that name, or adds one.
    tHandle Set(cWStringView name, cWString value, std::uint8_t flag);
    tResult<cWString> GetName(tHandle handle) const { return Field(handle, &cNamedValue::name); }
    tResult<cWString> GetValue(tHandle handle) const { return Field(handle, &cNamedValue::value); }
    tResult<std::uint8_t> GetFlag(tHandle handle) const { return Field(handle, &cNamedValue::flag); }
    tErrorID SetValue(tHandle handle, cWString value);
    tResult<tHandle> FindHandle(cWStringView name) const;
    // The entry of that name, or null.
    const cNamedValue* Find(cWStringView name) const;
    bool IsEmpty() const { return m_entries.GetCount() == 0; }

    // The value of every handle in order, replaced by what the text gives for its name.
    tResult<std::vector<cWString>> ResolveValues(cWStringView text) const;
    void SetFormat(NamedValueFormat format) { m_format = format; }
    NamedValueFormat GetFormat() const { return m_format; }

    // Notes which entries there are, and answers the key for Unlock.
    tResult<std::uint32_t> Lock();
    // Without `keep`, drops the entries added since Lock. Changed values stay changed, and the handles come back in
    // reverse order.
    tErrorID Unlock(std::uint32_t key, bool keep);

private:
    using tEntries = TList<std::shared_ptr<cNamedValue>>;

    template <class T>
    tResult<T> Field(tHandle handle, T cNamedValue::*field) const {
        if (const auto* entry = m_entries.Get(handle)) return (**entry).*field;
        return errors::EntityNotFound;
    }
    tHandle HandleOf(cWStringView name) const;

    tEntries m_entries;
    NamedValueFormat m_format = NamedValueFormat::None;
    std::mutex m_lockMutex;
    std::optional<tEntries> m_snapshot;
    std::uint32_t m_key = 0;
};

}  // namespace gelvan
