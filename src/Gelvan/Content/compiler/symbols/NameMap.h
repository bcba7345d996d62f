#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gelvan {

struct tNameHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
};

// A hash table by name that is searched without copying the name.
template <class Value>
using TNameMap = std::unordered_map<std::u16string, Value, tNameHash, std::equal_to<>>;

// The value stored under `name`, or null.
template <class Value>
const Value* Lookup(const TNameMap<Value>& map, std::u16string_view name) {
    const auto found = map.find(name);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace gelvan
