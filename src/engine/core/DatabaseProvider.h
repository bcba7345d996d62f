#pragma once

#include <engine/List.h>
#include <engine/Providers.h>
#include <platform/Types.h>

#include <map>
#include <mutex>
#include <vector>

namespace engine {

// The component database of one engine, loaded from the engine's registry key.
class cDatabaseProvider final : public IDatabaseProvider {
public:
    // Raises error 13 when the key is missing or broken.
    cDatabaseProvider();

    std::optional<tComponent> FindRegisteredComponent(ObjectId id) override;
    std::optional<tComponent> FindRegisteredComponent(std::string_view name) override;

    void RegisterObject(ObjectId id, IEngineObject* object, std::optional<std::string_view> name) override;
    IEngineObject* FindRegisteredObject(ObjectId id, std::string_view name) override;
    std::optional<tObject> FindRegisteredObject(const tObject& key) override;
    void NameRegisteredObject(IEngineObject* object, std::optional<std::string_view> name) override;
    IEngineObject* UnregisterObject(ObjectId id) override;
    void UnregisterObject(IEngineObject* object) override;

    std::optional<tCodec> FindRegisteredBitmapReader(std::string_view name) override { return Find(m_readers, name); }
    std::optional<tCodec> FindRegisteredBitmapReader(ObjectId id) override { return Find(m_readers, id); }
    std::size_t GetRegisteredBitmapReaderCount() override { return Count(m_readers); }
    std::optional<tCodec> GetRegisteredBitmapReader(std::size_t position) override { return At(m_readers, position); }

    std::optional<tCodec> FindRegisteredVideoDecoder(std::string_view name) override { return Find(m_decoders, name); }
    std::optional<tCodec> FindRegisteredVideoDecoder(ObjectId id) override { return Find(m_decoders, id); }
    std::size_t GetRegisteredVideoDecoderCount() override { return Count(m_decoders); }
    std::optional<tCodec> GetRegisteredVideoDecoder(std::size_t position) override { return At(m_decoders, position); }

    std::optional<ObjectId> FindRegisteredStdProceduresProvider(std::size_t position) override;
    std::optional<ObjectId> FindRegisteredMagicBitmapReader(std::span<const std::uint8_t> header) override;

    // Takes in a component that was installed after loading, in place of what was known under its id.
    void UpdateRegistry(ObjectId id);
    // Deletes the whole engine key.
    static bool CleanRegistry();

private:
    struct Codec : tCodec {
        platform::Bytes magic;  // the bytes with which files of the format begin
    };
    using Codecs = std::vector<Codec>;

    static Codecs ReadCodecs(std::string_view keyName, std::uint32_t classId);

    void LoadRegistry();
    void AddComponent(const tComponent& component);

    // The first live object that matches, those of unique components last.
    template <class Predicate>
    tObject* FindObject(Predicate matches);

    std::optional<tCodec> Find(const Codecs& codecs, std::string_view name);
    std::optional<tCodec> Find(const Codecs& codecs, ObjectId id);
    std::size_t Count(const Codecs& codecs);
    std::optional<tCodec> At(const Codecs& codecs, std::size_t position);

    std::mutex m_mutex;
    std::map<ObjectId, tComponent> m_components;
    std::map<ObjectId, tObject> m_uniqueObjects;  // a record for each unique component, with or without an object
    TList<tObject> m_objects;
    Codecs m_readers;
    Codecs m_decoders;
    std::vector<ObjectId> m_proceduresProviders;
};

}  // namespace engine
