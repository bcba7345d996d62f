// The root of all component interfaces, and the pointer that owns a reference to one.
#pragma once

#include <platform/Guid.h>
#include <platform/Result.h>

#include <atomic>
#include <concepts>
#include <cstddef>
#include <utility>

inline constexpr IID IID_IUnknown = MakeGuid("{00000000-0000-0000-C000-000000000046}");

// Every interface derives from this one and names its id as `kId`. One that extends another interface than this also
// says `using Extends = IOther;`, so that objects answer both ids.
struct CORVATH_API IUnknown {
    static constexpr const IID& kId = IID_IUnknown;
    using Extends = IUnknown;

    // Hands out the interface with a reference added, or null and E_NOINTERFACE.
    virtual HRESULT QueryInterface(const IID& iid, void** out) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// Whether a pointer to `I` serves for that id.
template <class I>
constexpr bool InterfaceAnswers(const IID& iid) {
    if constexpr (std::same_as<I, IUnknown>) {
        return iid == IID_IUnknown;
    } else {
        return iid == I::kId || InterfaceAnswers<typename I::Extends>(iid);
    }
}

// `QueryInterface` of an object that has just this one interface.
template <class I>
HRESULT QuerySoleInterface(I& object, const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = InterfaceAnswers<I>(iid) ? &object : nullptr;
    if (!*out) return E_NOINTERFACE;
    object.AddRef();
    return S_OK;
}

// Holds one reference to a counted object.
template <class T>
class TComPtr {
public:
    TComPtr() = default;
    TComPtr(std::nullptr_t) {}
    // Adds a reference of its own; `Adopt` takes one over.
    TComPtr(T* object) : m_object(object) {
        if (m_object) m_object->AddRef();
    }
    TComPtr(const TComPtr& other) : TComPtr(other.m_object) {}
    TComPtr(TComPtr&& other) noexcept : m_object(other.Detach()) {}
    template <class U>
    requires std::convertible_to<U*, T*> TComPtr(TComPtr<U> other) : m_object(other.Detach()) {}
    ~TComPtr() { Reset(); }

    TComPtr& operator=(TComPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    static TComPtr Adopt(T* object) {
        TComPtr owner;
        owner.m_object = object;
        return owner;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const TComPtr&) const = default;

    void Reset() {
        if (T* object = Detach()) object->Release();
    }
    // Gives the reference to the caller.
    [[nodiscard]] T* Detach() { return std::exchange(m_object, nullptr); }

    // Lets go of what is held and gives the place for an out-parameter to fill.
    T** Put() {
        Reset();
        return &m_object;
    }

    // The same for an untyped out-parameter; the pointer arrives at the end of the full expression.
    auto PutVoid() {
        struct Receiver {
            TComPtr& owner;
            void* received = nullptr;
            ~Receiver() { owner = Adopt(static_cast<T*>(received)); }
            operator void**() { return &received; }
        };
        return Receiver{*this};
    }

private:
    T* m_object = nullptr;
};

// Interface `I` of an object; null when the object is null or lacks it.
template <class I, class Object>
TComPtr<I> Query(Object* object) {
    TComPtr<I> found;
    if (object) object->QueryInterface(I::kId, found.PutVoid());
    return found;
}

template <class I, class Object>
TComPtr<I> Query(const TComPtr<Object>& object) {
    return Query<I>(object.Get());
}

// The whole of IUnknown for a small object with one interface. It starts with one reference, its creator's.
template <class I>
class TCounted : public I, platform::NonCopyable {
public:
    HRESULT QueryInterface(const IID& iid, void** out) override { return QuerySoleInterface<I>(*this, iid, out); }
    std::uint32_t AddRef() override { return ++m_references; }
    std::uint32_t Release() override {
        const std::uint32_t left = --m_references;
        if (left == 0) delete this;
        return left;
    }

protected:
    TCounted() = default;
    virtual ~TCounted() = default;

private:
    std::atomic<std::uint32_t> m_references = 1;
};

// The same for an object that outlives all its users, on the stack or as a member, and so counts nothing.
template <class I>
class TUncounted : public I, platform::NonCopyable {
public:
    HRESULT QueryInterface(const IID& iid, void** out) override { return QuerySoleInterface<I>(*this, iid, out); }
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }

protected:
    TUncounted() = default;
    ~TUncounted() = default;
};

template <class Object, class... Arguments>
TComPtr<Object> MakeObject(Arguments&&... arguments) {
    return TComPtr<Object>::Adopt(new Object(std::forward<Arguments>(arguments)...));
}
