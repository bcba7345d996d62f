#include "registry/Layer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace platform::registry {
namespace {

using Json = nlohmann::ordered_json;

// JSON strings are Unicode, but a path on this system may be any bytes.
constexpr const char* kRawText = "textBytes";

// Copying a JSON value recurses, so a damaged file could overflow the stack at every start.
bool RefuseDeepNesting(int depth, Json::parse_event_t, const Json&) {
    constexpr int kDeepestNesting = 16;
    if (depth > kDeepestNesting) throw std::invalid_argument("nested too deeply");
    return true;
}

template <class Number>
Number ReadNumber(const Json& json) {
    if (!json.is_number_unsigned() || !std::in_range<Number>(json.get<std::uint64_t>())) {
        throw std::invalid_argument("not a number in range");
    }
    return json.get<Number>();
}

Bytes ReadBytes(const Json& json) {
    Bytes bytes;
    for (const Json& byte : json.get_ref<const Json::array_t&>()) bytes.push_back(ReadNumber<std::uint8_t>(byte));
    return bytes;
}

RegistryValue ReadValue(const Json& json) {
    if (json.is_string()) return json.get<std::string>();
    if (json.is_array()) return ReadBytes(json);
    if (json.is_object()) return std::string(AsText(ReadBytes(json.at(kRawText))));
    return ReadNumber<DWORD>(json);
}

Json WriteValue(const RegistryValue& value) {
    if (const auto* text = std::get_if<std::string>(&value); text && !IsValidUtf8(*text)) {
        return {{kRawText, Bytes(text->begin(), text->end())}};
    }
    return std::visit([](const auto& data) { return Json(data); }, value);
}

void WriteChildren(const Key& parent, const std::string& prefix, Json& keys) {
    for (const auto& [name, key] : parent.children) {
        // A key that only leads to others is implied by their paths.
        if (!key.values.empty() || key.children.empty()) {
            Json& values = keys[prefix + name] = Json::object();
            for (const Key::Value& value : key.values) values[value.name] = WriteValue(value.data);
        }
        WriteChildren(key, prefix + name + '\\', keys);
    }
}

void Merge(const Key& from, Key& into) {
    for (const Key::Value& value : from.values) into.SetValue(value.name, value.data);
    for (const auto& [name, child] : from.children) Merge(child, into.children[name]);
}

auto Named(std::string_view name) {
    return [name](const Key::Value& value) { return EqualsNoCase(value.name, name); };
}

}  // namespace

bool IsTooDeep(std::string_view path) {
    return std::cmp_greater(std::ranges::count(path, '\\'), kDeepestPath);
}

const Key* Key::Find(std::string_view path) const {
    const Key* key = this;
    for (const std::string_view name : Split(path, '\\')) {
        const auto child = key->children.find(name);
        if (child == key->children.end()) return nullptr;
        key = &child->second;
    }
    return key;
}

Key* Key::Find(std::string_view path) {
    return const_cast<Key*>(std::as_const(*this).Find(path));
}

Key& Key::Create(std::string_view path) {
    Key* key = this;
    for (const std::string_view name : Split(path, '\\')) key = &key->children[std::string(name)];
    return *key;
}

void Key::Delete(std::string_view path) {
    const auto separator = path.rfind('\\');
    Key* parent = separator == std::string_view::npos ? this : Find(path.substr(0, separator));
    if (parent) parent->children.erase(std::string(path.substr(separator + 1)));
}

const RegistryValue* Key::FindValue(std::string_view name) const {
    const auto value = std::ranges::find_if(values, Named(name));
    return value == values.end() ? nullptr : &value->data;
}

void Key::SetValue(std::string_view name, RegistryValue data) {
    if (const auto value = std::ranges::find_if(values, Named(name)); value != values.end()) {
        value->data = std::move(data);
    } else {
        values.push_back({std::string(name), std::move(data)});
    }
}

void Key::DeleteValue(std::string_view name) {
    std::erase_if(values, Named(name));
}

void Key::MapTexts(const std::function<std::string(std::string_view)>& map) {
    for (Value& value : values) {
        if (auto* text = std::get_if<std::string>(&value.data)) *text = map(*text);
    }
    for (auto& [name, child] : children) child.MapTexts(map);
}

std::optional<Layer> Layer::Parse(std::string_view json) {
    try {
        const Json file = Json::parse(json, RefuseDeepNesting);
        Layer layer;
        for (const auto& [path, values] : file.at("keys").get_ref<const Json::object_t&>()) {
            if (IsTooDeep(path)) return std::nullopt;
            Key& key = layer.root.Create(path);
            for (const auto& [name, value] : values.get_ref<const Json::object_t&>()) {
                key.SetValue(name, ReadValue(value));
            }
        }
        layer.removedKeys = file.value("removedKeys", layer.removedKeys);
        layer.removedValues = file.value("removedValues", layer.removedValues);
        return layer;
    } catch (const Json::exception&) {
        return std::nullopt;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::string Layer::Serialize() const {
    Json file;
    WriteChildren(root, "", file["keys"] = Json::object());
    if (!removedKeys.empty()) file["removedKeys"] = removedKeys;
    if (!removedValues.empty()) file["removedValues"] = removedValues;
    return file.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

void Layer::ApplyTo(Key& below) const {
    for (const std::string& path : removedKeys) below.Delete(path);
    for (const auto& [path, name] : removedValues) {
        if (Key* key = below.Find(path)) key->DeleteValue(name);
    }
    Merge(root, below);
}

}  // namespace platform::registry
