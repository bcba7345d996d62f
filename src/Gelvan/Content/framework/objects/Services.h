#pragma once

#include "framework/objects/Object.h"
#include "framework/values/WString.h"

// How the compiler's classes reach each other. A class names its row of the class table with
//     static constexpr ClassId kClassId = ClassId::SymbolTable;
// Everything here works in the calling thread's current context, and throws the factory's tErrorID on failure.
namespace gelvan {

class cContext;
cContext& CurrentContext();

// The folder of the document that the calling thread is compiling.
const cWString& GetCompilePath();

tInterfacePtr<cObject> CreateObject(ClassId id);

// A new object, or the existing instance of a per-compile or process-wide class. T may be a base of the class.
template <class T>
tInterfacePtr<T> CreateInstance(ClassId id = T::kClassId) {
    tInterfacePtr<T> object = ObjectCast<T>(CreateObject(id));
    if (!object) throw errors::InterfaceNotFound;
    return object;
}

// The one instance of a per-compile or process-wide class, made on first request.
cObject& GetServiceObject(ClassId id);
// While this stays the same, so do the answers of GetServiceObject on the calling thread.
std::uint64_t GetServiceStamp();

// As GetServiceObject, typed. Fetch a service once and keep the reference: it is good until the compile ends, and in
// the destructor of a service that fetched it in its constructor.
template <class T>
T& GetService(ClassId id = T::kClassId) {
    // Every element of a document asks for several services, so the last answer is kept.
    thread_local struct {
        ClassId id;
        std::uint64_t stamp;
        T* service;
    } last{};
    const std::uint64_t stamp = GetServiceStamp();
    if (last.service && last.id == id && last.stamp == stamp) return *last.service;

    T* service = dynamic_cast<T*>(&GetServiceObject(id));
    if (!service) throw errors::InterfaceNotFound;
    last = {id, stamp, service};
    return *service;
}

}  // namespace gelvan
