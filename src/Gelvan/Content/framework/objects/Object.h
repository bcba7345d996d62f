#pragma once

#include <platform/Unknown.h>

#include <atomic>
#include <cstddef>
#include <utility>

#include "framework/Errors.h"
#include "framework/objects/Ids.h"

namespace gelvan {

// Holds one counted reference to an object, or nothing.
template <class T>
class tInterfacePtr : public TComPtr<T> {
public:
    using TComPtr<T>::TComPtr;
    tInterfacePtr(TComPtr<T> other) : TComPtr<T>(std::move(other)) {}
    // Takes a reference of its own.
    explicit tInterfacePtr(T* object) : TComPtr<T>(object) {}
    tInterfacePtr(std::nullptr_t) {}
    tInterfacePtr() = default;

    void Release() { this->Reset(); }
};

// The base of every counted object of the compiler. Made by MakeObject or the object factory, held by tInterfacePtr.
class cObject {
public:
    cObject(const cObject&) = delete;
    cObject& operator=(const cObject&) = delete;

    // Both return the new count, and may be called from any thread.
    std::int32_t AddRef() const { return m_count.fetch_add(1, std::memory_order_relaxed) + 1; }
    std::int32_t Release() const;
    // Whether anyone but the caller holds a reference.
    bool IsShared() const { return m_count.load(std::memory_order_acquire) > 1; }

    virtual bool Implements(InterfaceId id) const { return id == InterfaceId::Object; }
    // One more reference to this object, or errors::InterfaceNotFound.
    tResult<tInterfacePtr<cObject>> QueryInterface(InterfaceId id);

protected:
    cObject() = default;
    virtual ~cObject() = default;

private:
    mutable std::atomic<std::int32_t> m_count = 1;
};

using tObject = cObject;

// A base for a class that only has to list the interface ids that it answers.
template <InterfaceId... kIds>
class TObject : public cObject {
public:
    bool Implements(InterfaceId id) const override { return ((id == kIds) || ...) || cObject::Implements(id); }
};

template <class T, class... Arguments>
tInterfacePtr<T> MakeObject(Arguments&&... arguments) {
    return tInterfacePtr<T>::Adopt(new T(std::forward<Arguments>(arguments)...));
}

// The same object as a T, or nothing when it is not one.
template <class T, class U>
tInterfacePtr<T> ObjectCast(const tInterfacePtr<U>& object) {
    return tInterfacePtr<T>(dynamic_cast<T*>(object.Get()));
}

}  // namespace gelvan
