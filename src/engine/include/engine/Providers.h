#pragma once

#include <engine/Types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The two halves of an engine, the collection that holds engines, and what a component library exports.

namespace engine {

// Only passed through to components.
class IConstructionFile;

struct tComponent {
    ObjectId id;
    bool unique = false;  // one shared instance for each engine
    std::string name;
    std::string library;  // full path; empty when the component is built into the client
};

struct tObject {
    ObjectId id;
    IEngineObject* object = nullptr;
    std::string name;
};

// A bitmap reader or video decoder under its lower-case name: an extension, or a protocol with its colon.
struct tCodec {
    ObjectId id;
    std::string name;
};

// What an engine knows of its installed components and of its live objects, which it does not own.
// Positions are 1-based. Safe between threads.
class IDatabaseProvider : public IEngineObject {
public:
    virtual std::optional<tComponent> FindRegisteredComponent(ObjectId id) = 0;
    virtual std::optional<tComponent> FindRegisteredComponent(std::string_view name) = 0;

    // An object without a name is called "Object" and its address. Raises error 6 for an unknown component.
    virtual void RegisterObject(ObjectId id, IEngineObject* object, std::optional<std::string_view> name) = 0;
    // The shared instance of a unique component or, for `kNoId`, the first object of that name.
    virtual IEngineObject* FindRegisteredObject(ObjectId id, std::string_view name) = 0;
    // The whole record, by the first of id, object and name that `key` gives.
    virtual std::optional<tObject> FindRegisteredObject(const tObject& key) = 0;
    virtual void NameRegisteredObject(IEngineObject* object, std::optional<std::string_view> name) = 0;
    // Forgets and returns the shared instance. Null for an unknown id; error 6 for a component that is not unique.
    virtual IEngineObject* UnregisterObject(ObjectId id) = 0;
    virtual void UnregisterObject(IEngineObject* object) = 0;

    virtual std::optional<tCodec> FindRegisteredBitmapReader(std::string_view name) = 0;
    virtual std::optional<tCodec> FindRegisteredBitmapReader(ObjectId id) = 0;
    virtual std::size_t GetRegisteredBitmapReaderCount() = 0;
    virtual std::optional<tCodec> GetRegisteredBitmapReader(std::size_t position) = 0;

    virtual std::optional<tCodec> FindRegisteredVideoDecoder(std::string_view name) = 0;
    virtual std::optional<tCodec> FindRegisteredVideoDecoder(ObjectId id) = 0;
    virtual std::size_t GetRegisteredVideoDecoderCount() = 0;
    virtual std::optional<tCodec> GetRegisteredVideoDecoder(std::size_t position) = 0;

    virtual std::optional<ObjectId> FindRegisteredStdProceduresProvider(std::size_t position) = 0;
    // The first reader whose identifying bytes begin `header`.
    virtual std::optional<ObjectId> FindRegisteredMagicBitmapReader(std::span<const std::uint8_t> header) = 0;
};

// Makes component objects, and installs a component that is missing. Safe between threads.
class IObjectProvider : public IEngineObject {
public:
    // Never null: failures raise engine errors. The caller owns the object, unless the component is unique: its one
    // instance stays with the engine until somebody releases and deletes it. No object may outlive its engine.
    virtual IEngineObject* CreateObject(ObjectId id, std::uint16_t value, IConstructionFile* file) = 0;
    IEngineObject* CreateObject(ObjectId id, IConstructionFile* file = nullptr) { return CreateObject(id, 1, file); }

    // Unregisters a unique component's instance and hands it to the caller to delete; null when there is none.
    virtual IEngineObject* ReleaseObject(ObjectId id) = 0;
    virtual IEngineObject* ReleaseObject(IEngineObject* object) = 0;
};

// An engine's 1-based position in its collection.
using EngineHandle = std::uint32_t;
inline constexpr EngineHandle kCurrentEngine = 0;

// The engines of a process. Each thread has its own current engine.
class IEngineCollection {
public:
    virtual ~IEngineCollection() = default;

    // Makes an engine from the registry and makes it current. Either pointer may be null.
    virtual EngineHandle CreateEngine(IDatabaseProvider** database, IObjectProvider** objects) = 0;
    // Deleting the last engine destroys the collection.
    virtual void DeleteEngine(EngineHandle handle) = 0;
    // Makes an engine current on the calling thread.
    virtual void CheckEngine(EngineHandle handle) = 0;
    // The engine that has exactly these providers, or 0; with both null, the current engine.
    virtual EngineHandle GetEngine(IDatabaseProvider* database, IObjectProvider* objects) = 0;
    // Null when there is no such engine.
    virtual IDatabaseProvider* GetDatabaseProvider(EngineHandle handle) = 0;
    virtual IObjectProvider* GetObjectProvider(EngineHandle handle) = 0;
    // The thread-local slot that holds each thread's current engine.
    virtual std::uint32_t GetLocalStorage() = 0;
};

// A component library's export "Init", called on the creating thread right before every "CreateObject".
using ComponentInit = void(IEngineCollection* engines);
// Its export "CreateObject": answers 0 and stores an `IEngineObject*` in `object`, or fails with any other value.
using ComponentCreateObject = int(std::uint32_t classId, std::uint32_t componentId, std::uint16_t value,
                                  IConstructionFile* file, void** object);

}  // namespace engine
