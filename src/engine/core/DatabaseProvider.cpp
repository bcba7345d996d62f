#include "core/DatabaseProvider.h"

#include <engine/Error.h>
#include <engine/Paths.h>
#include <engine/Strings.h>

#include <algorithm>

#include "core/Installation.h"

namespace engine {
namespace {

using platform::RegistryKey;

constexpr std::size_t kMaxMagicBytes = 64;

RegistryKey RequiredKey(std::string_view name) {
    RegistryKey key = EngineKey() / name;
    if (!key.Exists()) Raise(errors::BrokenDatabase);
    return key;
}

std::vector<tComponent> ReadComponents() {
    const auto folder = EngineKey().String(names::kPath);
    if (!folder) Raise(errors::BrokenDatabase);
    const RegistryKey all = RequiredKey(names::kComponents);
    std::vector<tComponent> components;
    for (const std::string& name : all.SubKeys()) {
        const RegistryKey key = all / name;
        const std::string library = key.String(names::kLibrary).value_or("");
        components.push_back({
            .id = ObjectIdOf(key),
            .unique = key.Dword(names::kUniqueInstance).value_or(0) != 0,
            .name = name,
            .library = library.empty() ? library : PathCombine(*folder, library),
        });
    }
    return components;
}

// The subkeys "1", "2" and so on, up to the first gap.
std::vector<ObjectId> ReadProceduresProviders() {
    const RegistryKey all = RequiredKey(names::kStdProceduresProviders);
    std::vector<ObjectId> providers;
    while (true) {
        const RegistryKey key = all / std::to_string(providers.size() + 1);
        if (!key.Exists()) return providers;
        providers.push_back({kStdProceduresProviderClass, ObjectIdOf(key).componentId});
    }
}

platform::Bytes ReadMagic(const RegistryKey& key) {
    const auto value = key.Value(names::kMagicNumbers);
    platform::Bytes magic = value ? platform::RawBytes(*value) : platform::Bytes();
    magic.resize(
        std::min<std::size_t>({magic.size(), key.Dword(names::kMagicNumbersSize).value_or(0), kMaxMagicBytes}));
    return magic;
}

std::string ObjectName(const IEngineObject* object, std::optional<std::string_view> name) {
    return name ? std::string(*name) : "Object" + std::to_string(reinterpret_cast<std::uintptr_t>(object));
}

auto Holds(const IEngineObject* object) {
    return [object](const tObject& record) { return record.object == object; };
}

}  // namespace

cDatabaseProvider::cDatabaseProvider() {
    LoadRegistry();
    RegisterObject(kDatabaseProviderId, this, std::nullopt);
}

void cDatabaseProvider::LoadRegistry() {
    for (const tComponent& component : ReadComponents()) {
        if (component.id == kNoId || m_components.contains(component.id)) Raise(errors::BrokenDatabase);
        AddComponent(component);
    }
    m_readers = ReadCodecs(names::kBitmapReaders, kBitmapReaderClass);
    m_decoders = ReadCodecs(names::kVideoDecoders, kVideoDecoderClass);
    m_proceduresProviders = ReadProceduresProviders();
}

void cDatabaseProvider::UpdateRegistry(ObjectId id) {
    const std::scoped_lock lock(m_mutex);
    for (const tComponent& component : ReadComponents()) {
        if (component.id == id) AddComponent(component);
    }
    const auto refresh = [&](Codecs& codecs, std::string_view keyName) {
        std::erase_if(codecs, [&](const Codec& known) { return known.id == id; });
        for (Codec& codec : ReadCodecs(keyName, id.classId)) {
            if (codec.id != id) continue;
            std::erase_if(codecs, [&](const Codec& known) { return known.name == codec.name; });
            codecs.push_back(std::move(codec));
        }
    };
    if (id.classId == kBitmapReaderClass) refresh(m_readers, names::kBitmapReaders);
    if (id.classId == kVideoDecoderClass) refresh(m_decoders, names::kVideoDecoders);
    if (id.classId == kStdProceduresProviderClass) {
        const auto isIn = [&](const std::vector<ObjectId>& ids) { return std::count(ids.begin(), ids.end(), id) != 0; };
        if (isIn(ReadProceduresProviders()) && !isIn(m_proceduresProviders)) m_proceduresProviders.push_back(id);
    }
}

bool cDatabaseProvider::CleanRegistry() {
    return RegDeleteKeyRecurse(EngineKey());
}

cDatabaseProvider::Codecs cDatabaseProvider::ReadCodecs(std::string_view keyName, std::uint32_t classId) {
    const RegistryKey all = EngineKey() / keyName;
    Codecs codecs;
    for (const std::string& name : all.SubKeys()) {
        codecs.push_back({{{classId, ObjectIdOf(all / name).componentId}, StrLCase(name)}, ReadMagic(all / name)});
    }
    return codecs;
}

void cDatabaseProvider::AddComponent(const tComponent& component) {
    m_components[component.id] = component;
    if (component.unique) {
        m_uniqueObjects.try_emplace(component.id, tObject{.id = component.id});
    } else {
        m_uniqueObjects.erase(component.id);
    }
}

std::optional<tComponent> cDatabaseProvider::FindRegisteredComponent(ObjectId id) {
    const std::scoped_lock lock(m_mutex);
    const auto found = m_components.find(id);
    return found != m_components.end() ? std::optional(found->second) : std::nullopt;
}

std::optional<tComponent> cDatabaseProvider::FindRegisteredComponent(std::string_view name) {
    const std::scoped_lock lock(m_mutex);
    for (const auto& [id, component] : m_components) {
        if (component.name == name) return component;
    }
    return std::nullopt;
}

template <class Predicate>
tObject* cDatabaseProvider::FindObject(Predicate matches) {
    if (tObject* record = m_objects.Get(m_objects.Find(matches))) return record;
    for (auto& [id, record] : m_uniqueObjects) {
        if (record.object && matches(record)) return &record;
    }
    return nullptr;
}

void cDatabaseProvider::RegisterObject(ObjectId id, IEngineObject* object, std::optional<std::string_view> name) {
    const std::scoped_lock lock(m_mutex);
    if (id != kNoId && !m_components.contains(id)) Raise(errors::CannotCreateObject);
    tObject record{id, object, ObjectName(object, name)};
    if (m_uniqueObjects.contains(id)) {
        m_uniqueObjects[id] = std::move(record);
    } else if (m_objects.Find(Holds(object)) == 0) {
        m_objects.Add(std::move(record));
    }
}

IEngineObject* cDatabaseProvider::FindRegisteredObject(ObjectId id, std::string_view name) {
    if (id == kNoId) return FindRegisteredObject(tObject{.name = std::string(name)}).value_or(tObject{}).object;
    const std::scoped_lock lock(m_mutex);
    const auto found = m_uniqueObjects.find(id);
    return found != m_uniqueObjects.end() ? found->second.object : nullptr;
}

std::optional<tObject> cDatabaseProvider::FindRegisteredObject(const tObject& key) {
    const std::scoped_lock lock(m_mutex);
    const tObject* found = FindObject([&](const tObject& record) {
        if (key.id != kNoId) return record.id == key.id;
        return key.object ? record.object == key.object : record.name == key.name;
    });
    return found ? std::optional(*found) : std::nullopt;
}

void cDatabaseProvider::NameRegisteredObject(IEngineObject* object, std::optional<std::string_view> name) {
    const std::scoped_lock lock(m_mutex);
    if (tObject* record = FindObject(Holds(object))) record->name = ObjectName(object, name);
}

IEngineObject* cDatabaseProvider::UnregisterObject(ObjectId id) {
    const std::scoped_lock lock(m_mutex);
    if (!m_components.contains(id)) return nullptr;
    if (!m_uniqueObjects.contains(id)) Raise(errors::CannotCreateObject);
    return std::exchange(m_uniqueObjects[id].object, nullptr);
}

void cDatabaseProvider::UnregisterObject(IEngineObject* object) {
    const std::scoped_lock lock(m_mutex);
    if (m_objects.Remove(m_objects.Find(Holds(object)))) return;
    if (tObject* record = FindObject(Holds(object))) record->object = nullptr;
}

std::optional<ObjectId> cDatabaseProvider::FindRegisteredStdProceduresProvider(std::size_t position) {
    const std::scoped_lock lock(m_mutex);
    if (position == 0 || position > m_proceduresProviders.size()) return std::nullopt;
    return m_proceduresProviders[position - 1];
}

std::optional<ObjectId> cDatabaseProvider::FindRegisteredMagicBitmapReader(std::span<const std::uint8_t> header) {
    const std::scoped_lock lock(m_mutex);
    for (const Codec& reader : m_readers) {
        if (!reader.magic.empty() && platform::AsText(header).starts_with(platform::AsText(reader.magic))) {
            return reader.id;
        }
    }
    return std::nullopt;
}

std::optional<tCodec> cDatabaseProvider::Find(const Codecs& codecs, std::string_view name) {
    const std::scoped_lock lock(m_mutex);
    const std::string wanted = StrLCase(name);
    for (const tCodec& codec : codecs) {
        if (codec.name == wanted) return codec;
    }
    return std::nullopt;
}

std::optional<tCodec> cDatabaseProvider::Find(const Codecs& codecs, ObjectId id) {
    const std::scoped_lock lock(m_mutex);
    for (const tCodec& codec : codecs) {
        if (codec.id.componentId == id.componentId) return codec;
    }
    return std::nullopt;
}

std::size_t cDatabaseProvider::Count(const Codecs& codecs) {
    const std::scoped_lock lock(m_mutex);
    return codecs.size();
}

std::optional<tCodec> cDatabaseProvider::At(const Codecs& codecs, std::size_t position) {
    const std::scoped_lock lock(m_mutex);
    if (position == 0 || position > codecs.size()) return std::nullopt;
    return codecs[position - 1];
}

}  // namespace engine
