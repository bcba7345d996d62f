#pragma once

#include <vector>

#include "framework/objects/Mutex.h"
#include "framework/values/Containers.h"
#include "framework/values/Value.h"

namespace gelvan {

enum class ValueHandle : tHandle {};
enum class KeyHandle : tHandle {};

// The settings that every cRegistrySettings declares. The folder of the document being compiled is no setting, since
// compiles run side by side: see GetCompilePath.
namespace settings {
inline constexpr ValueHandle Version{1};
inline constexpr ValueHandle DtdPath{2};
inline constexpr ValueHandle DtdZemlFileName{3};
inline constexpr ValueHandle DtdSystemFileName{4};
inline constexpr ValueHandle SimpleZemlPath{5};
inline constexpr ValueHandle ResourcesPath{6};
inline constexpr ValueHandle ResourcesHeaderFileName{7};
inline constexpr KeyHandle BitmapReaders{1};
}  // namespace settings

// The compiler's configuration, read from the machine's registry below a root key and never written back. A missing
// value gives its default; a handle that names nothing gives an empty text, 0 or nothing. Safe between threads.
class cRegistrySettings {
public:
    cRegistrySettings();

    ValueHandle Declare(cWString name, cWString subkey, cWString defaultText);
    ValueHandle Declare(cWString name, cWString subkey, std::int32_t defaultNumber);
    // A key whose values are all read, with its subkeys down to `depth` further levels.
    KeyHandle DeclareKey(cWString name, cWString subkey, unsigned depth);

    // Keeps the path and reloads.
    void SetRootKeyPath(cWString path);
    // Reads everything again. The handles of values and keys found by enumeration do not survive it.
    void Reload();

    cWString GetValueName(ValueHandle handle) const { return ValueRecord(handle).name; }
    cWString GetValueSubkey(ValueHandle handle) const { return ValueRecord(handle).subkey; }
    cValue GetValue(ValueHandle handle) const { return ValueRecord(handle).current; }
    cWString GetValueString(ValueHandle handle) const { return GetValue(handle).GetString(); }
    std::int32_t GetValueLong(ValueHandle handle) const { return GetValue(handle).GetLong(); }

    void SetValue(ValueHandle handle, cValue value);
    void SetValueString(ValueHandle handle, cWString text);
    void SetValueLong(ValueHandle handle, std::int32_t number);

    cWString GetKeyName(KeyHandle handle) const { return KeyRecord(handle).name; }
    cWString GetKeyPath(KeyHandle handle) const { return KeyRecord(handle).path; }
    std::vector<KeyHandle> GetChildKeys(KeyHandle handle) const { return KeyRecord(handle).children; }
    std::vector<ValueHandle> GetKeyValues(KeyHandle handle) const { return KeyRecord(handle).values; }

private:
    struct tValueRecord {
        cWString name;
        cWString subkey;
        cValue current;
        cValue fallback;
    };
    struct tKeyRecord {
        cWString name;
        cWString path;
        unsigned depth = 0;
        std::vector<KeyHandle> children;
        std::vector<ValueHandle> values;
    };

    tValueRecord ValueRecord(ValueHandle handle) const;
    tKeyRecord KeyRecord(KeyHandle handle) const;
    ValueHandle DeclareValue(cWString name, cWString subkey, const cValue& fallback);
    void ReadTree(KeyHandle handle);
    void ForgetTree(KeyHandle handle);

    mutable cMutex m_mutex;
    cWString m_root;
    TList<tValueRecord> m_values;
    TList<tKeyRecord> m_keys;
    std::vector<KeyHandle> m_declaredKeys;
};

// The library's one instance.
cRegistrySettings& GetSettings();

}  // namespace gelvan
