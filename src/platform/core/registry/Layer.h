// The registry's data in memory, and its form in a file.
#pragma once

#include <platform/Registry.h>
#include <platform/Text.h>

#include <functional>
#include <map>

namespace platform::registry {

inline constexpr std::size_t kDeepestPath = 512;

bool IsTooDeep(std::string_view path);

// A key with everything below it.
struct Key {
    struct Value {
        std::string name;
        RegistryValue data;
    };

    const Key* Find(std::string_view path) const;
    Key* Find(std::string_view path);
    Key& Create(std::string_view path);
    void Delete(std::string_view path);

    const RegistryValue* FindValue(std::string_view name) const;
    void SetValue(std::string_view name, RegistryValue data);
    void DeleteValue(std::string_view name);

    // Rewrites every text value, here and below.
    void MapTexts(const std::function<std::string(std::string_view)>& map);

    std::vector<Value> values;
    std::map<std::string, Key, LessNoCase> children;
};

// What one file says: entries to hide in the layers below it, then entries of its own.
struct Layer {
    // Nothing for a damaged file.
    static std::optional<Layer> Parse(std::string_view json);
    std::string Serialize() const;

    void ApplyTo(Key& below) const;

    Key root;
    std::vector<std::string> removedKeys;
    std::vector<std::pair<std::string, std::string>> removedValues;  // key and name
};

}  // namespace platform::registry
