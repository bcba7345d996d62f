// The base of counted objects that offer interfaces:
//
//     class CHistory final : public TImplements<CComBase, IHistory, IObjectWithSite> { ... };
//     TComPtr<CHistory> history = MakeObject<CHistory>();
#pragma once

#include <platform/Interfaces.h>

#include <atomic>
#include <memory>

class CCnxPoint;
template <class Sink>
class TCnxPoint;

// Brings the reference count, aggregation both ways, and the optional standard interfaces. An object starts with one
// reference, its creator's. While it lives inside an aggregate, its own interfaces count and answer for the outer
// object.
class CComBase : platform::NonCopyable {
public:
    std::uint32_t InternalAddRef();
    std::uint32_t InternalRelease();
    HRESULT InternalQueryInterface(const IID& iid, void** out);

    std::uint32_t ExternalAddRef();
    std::uint32_t ExternalRelease();
    HRESULT ExternalQueryInterface(const IID& iid, void** out);

    // Without a reference added; null when the object lacks it. IUnknown is the first interface of the most derived
    // class. A class overrides this to answer a further id.
    virtual IUnknown* GetInterface(const IID& iid);

    // Called by the class factory once the object knows its outer object. A failure discards it.
    virtual HRESULT FinalConstruct() { return S_OK; }

    // Always raises: no library here carries a type library.
    [[noreturn]] static void LoadTypeInfo(const IID& iid);

    // How many objects of this module are alive.
    static int ActiveComponents();

protected:
    CComBase();
    virtual ~CComBase();

    // For a derived constructor.
    void EnableConnectionPoints();
    void EnableObjectSafety();
    void EnableAggregation();

    // Keeps an inner object, which is asked for the interfaces that this one lacks.
    void AddAggregate(TComPtr<IUnknown> inner);

private:
    friend class CComFactory;
    template <class Sink>
    friend class TCnxPoint;
    struct Parts;

    // With a reference added.
    void* GetAggregate(const IID& iid);
    IUnknown* InnerUnknown();
    TComPtr<CCnxPoint> OpenConnectionPoint(const IID& outgoing);

    std::atomic<std::uint32_t> m_references = 1;
    IUnknown* m_outer = nullptr;
    std::unique_ptr<Parts> m_parts;
};

// Adds interfaces to `Base`, which is CComBase or a class derived from it.
template <class Base, class... Interfaces>
class TImplements : public Base, public Interfaces... {
public:
    using Base::Base;

    HRESULT QueryInterface(const IID& iid, void** out) override { return this->ExternalQueryInterface(iid, out); }
    std::uint32_t AddRef() override { return this->ExternalAddRef(); }
    std::uint32_t Release() override { return this->ExternalRelease(); }

    IUnknown* GetInterface(const IID& iid) override {
        IUnknown* found = nullptr;
        ((found = !found && InterfaceAnswers<Interfaces>(iid) ? static_cast<Interfaces*>(this) : found), ...);
        return found ? found : Base::GetInterface(iid);
    }

    // The object's identity, without a reference added.
    IUnknown* AsUnknown() { return GetInterface(IID_IUnknown); }
};
