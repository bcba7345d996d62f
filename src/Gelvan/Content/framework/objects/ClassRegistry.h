#pragma once

#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "framework/objects/Object.h"

namespace gelvan {

enum class InstancePolicy : std::uint32_t {
    PerRequest = 0x1,    // A new object each time; only the caller keeps it.
    PerContext = 0x10,   // One for each compile, kept by its context.
    PerProcess = 0x100,  // One for all compiles, kept by the class registry; must be safe between threads.
};

// Makes one object. A constructor that cannot do its work throws a tErrorID, which becomes the factory's status.
using tCreateFunction = tInterfacePtr<cObject> (*)();

// The creator of a default-constructible class, for its row of the class table.
template <class T>
tInterfacePtr<cObject> Create() {
    return MakeObject<T>();
}

struct tClassInfo {
    ClassId id;
    std::string_view name;
    InstancePolicy policy;
    tCreateFunction create;
};

// Every class of the compiler (Content/ClassTable.cpp).
std::span<const tClassInfo> ClassTable();

// The single instances of some classes, each held by one reference. Safe between threads; no object is destroyed
// under the lock, so a destructor may call back.
class cInstanceMap {
public:
    ~cInstanceMap() { ReleaseAll(); }

    // Keeps the object unless the class already has one, and answers the one that is kept.
    cObject& Register(ClassId id, const tInterfacePtr<cObject>& object);
    // errors::ObjectNotRegistered when the class has no instance.
    tErrorID Unregister(ClassId id);
    cObject* Get(ClassId id) const;
    bool Has(const cObject* object) const;
    // Newest first: an object may go on using the ones that it fetched while it was constructed.
    void ReleaseAll();

    // Counts the instances that any map has let go. An instance is counted before it is destroyed.
    static std::uint32_t GetRemovalCount() { return s_removals; }

private:
    struct tEntry {
        ClassId id;
        tInterfacePtr<cObject> object;
    };

    static inline std::atomic<std::uint32_t> s_removals = 0;

    mutable std::mutex m_mutex;
    std::vector<tEntry> m_entries;  // A dozen or so, oldest first.
};

// Looks classes up in the class table and keeps the process-wide instances. Owned by the kernel.
class cClassRegistry : public TObject<InterfaceId::ClassRegistry> {
public:
    // Null for an id that the table lacks.
    static const tClassInfo* FindClassInfo(ClassId id);
    static tCreateFunction GetCreateFunction(ClassId id);
    // PerRequest for an id that the table lacks.
    static InstancePolicy GetClassFlags(ClassId id);
    // Builds the index of the table on first use; errors::KeyAlreadyExists when the table holds an id twice.
    static tErrorID BuildClassMap();

    cInstanceMap& Instances() { return m_instances; }

private:
    cInstanceMap m_instances;
};

}  // namespace gelvan
