#pragma once

#include <mutex>

#include "framework/objects/Object.h"
#include "framework/values/Containers.h"

namespace gelvan {

// An object that can stand in the object list.
class cListedObject : public cObject {
public:
    // Whether this is the object to ask for things of that interface.
    virtual bool HandlesId(InterfaceId id) const = 0;
};

// The process-wide list of started services, each held by one reference. Safe between threads.
class cObjectList : public TObject<InterfaceId::ObjectList> {
public:
    static constexpr ClassId kClassId = ClassId::ObjectList;

    tHandle Add(tInterfacePtr<cListedObject> object);
    // Hands the list's reference to the caller; nothing for a handle without an object.
    tInterfacePtr<cListedObject> Remove(tHandle handle);
    // The object with the lowest handle that handles the id, or nothing.
    tInterfacePtr<cListedObject> Find(InterfaceId id) const;

private:
    mutable std::mutex m_mutex;
    TList<tInterfacePtr<cListedObject>> m_objects;
};

}  // namespace gelvan
