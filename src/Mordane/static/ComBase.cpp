#include <Mordane/ComBase.h>
#include <Mordane/Exception.h>
#include <platform/CnxPoint.h>

namespace {

std::atomic<int> g_activeComponents = 0;

// An interface of an object that counts and answers for that object itself, even inside an aggregate.
template <class Interface>
class TOwnPart : public Interface {
public:
    explicit TOwnPart(CComBase& owner) : m_owner(owner) {}
    virtual ~TOwnPart() = default;

    HRESULT QueryInterface(const IID& iid, void** out) override { return m_owner.InternalQueryInterface(iid, out); }
    std::uint32_t AddRef() override { return m_owner.InternalAddRef(); }
    std::uint32_t Release() override { return m_owner.InternalRelease(); }

protected:
    CComBase& m_owner;
};

class XInnerUnknown final : public TOwnPart<IUnknown> {
public:
    using TOwnPart::TOwnPart;

    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (iid != IID_IUnknown || !out) return TOwnPart::QueryInterface(iid, out);
        AddRef();
        *out = static_cast<IUnknown*>(this);
        return S_OK;
    }
};

class XSupportErrorInfo final : public ISupportErrorInfo {
public:
    explicit XSupportErrorInfo(CComBase& owner) : m_owner(owner) {}

    HRESULT QueryInterface(const IID& iid, void** out) override { return m_owner.ExternalQueryInterface(iid, out); }
    std::uint32_t AddRef() override { return m_owner.ExternalAddRef(); }
    std::uint32_t Release() override { return m_owner.ExternalRelease(); }

    HRESULT InterfaceSupportsErrorInfo(const IID& iid) override {
        const bool optional = iid == IID_IConnectionPointContainer || iid == IID_IObjectSafety;
        return optional || (iid != IID_IUnknown && m_owner.GetInterface(iid)) ? S_OK : S_FALSE;
    }

private:
    CComBase& m_owner;
};

class XSafety final : public TOwnPart<IObjectSafety> {
public:
    using TOwnPart::TOwnPart;

    HRESULT GetInterfaceSafetyOptions(const IID& iid, DWORD* supported, DWORD* enabled) override {
        if (!supported || !enabled) return E_POINTER;
        return Guarded(kId, [&] {
            Require(iid);
            *supported = *enabled = kAllOptions;
        });
    }

    HRESULT SetInterfaceSafetyOptions(const IID& iid, DWORD mask, DWORD enabled) override {
        return Guarded(kId, [&] {
            Require(iid);
            return (mask & ~(enabled & kAllOptions)) == 0 ? S_OK : E_FAIL;
        });
    }

private:
    static constexpr DWORD kAllOptions = kUntrustedCaller | kUntrustedData;

    void Require(const IID& iid) {
        TComPtr<IUnknown> found;
        if (const HRESULT result = QueryInterface(iid, found.PutVoid()); Failed(result)) WmxThrow(result);
    }
};

}  // namespace

struct CComBase::Parts {
    explicit Parts(CComBase& owner) : errorInfo(owner), container(owner) {}

    XSupportErrorInfo errorInfo;
    TOwnPart<CCnxPointContainer> container;
    bool offersContainer = false;
    std::optional<XSafety> safety;
    std::optional<XInnerUnknown> innerUnknown;
    std::vector<TComPtr<IUnknown>> aggregates;
};

CComBase::CComBase() : m_parts(std::make_unique<Parts>(*this)) {
    ++g_activeComponents;
}

CComBase::~CComBase() {
    --g_activeComponents;
}

std::uint32_t CComBase::InternalAddRef() {
    return ++m_references;
}

std::uint32_t CComBase::InternalRelease() {
    if (const std::uint32_t left = --m_references; left != 0) return left;
    // A destructor may hand the object to sinks that take and drop references; that must not end it a second time.
    constexpr std::uint32_t kDying = 1U << 30;
    m_references = kDying;
    delete this;
    return 0;
}

HRESULT CComBase::InternalQueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    if (IUnknown* own = GetInterface(iid)) {
        own->AddRef();
        *out = own;
    } else {
        *out = GetAggregate(iid);
    }
    return *out ? S_OK : E_NOINTERFACE;
}

std::uint32_t CComBase::ExternalAddRef() {
    return m_outer ? m_outer->AddRef() : InternalAddRef();
}

std::uint32_t CComBase::ExternalRelease() {
    return m_outer ? m_outer->Release() : InternalRelease();
}

HRESULT CComBase::ExternalQueryInterface(const IID& iid, void** out) {
    return m_outer ? m_outer->QueryInterface(iid, out) : InternalQueryInterface(iid, out);
}

IUnknown* CComBase::GetInterface(const IID& iid) {
    if (iid == IID_IUnknown || iid == IID_ISupportErrorInfo) return &m_parts->errorInfo;
    if (iid == IID_IConnectionPointContainer && m_parts->offersContainer) return &m_parts->container;
    if (iid == IID_IObjectSafety && m_parts->safety) return &*m_parts->safety;
    return nullptr;
}

void CComBase::LoadTypeInfo(const IID&) {
    WmxThrow(TYPE_E_CANTLOADLIBRARY);
}

int CComBase::ActiveComponents() {
    return g_activeComponents;
}

void CComBase::EnableConnectionPoints() {
    m_parts->offersContainer = true;
}

void CComBase::EnableObjectSafety() {
    m_parts->safety.emplace(*this);
}

void CComBase::EnableAggregation() {
    m_parts->innerUnknown.emplace(*this);
}

void CComBase::AddAggregate(TComPtr<IUnknown> inner) {
    m_parts->aggregates.push_back(std::move(inner));
}

void* CComBase::GetAggregate(const IID& iid) {
    for (const auto& inner : m_parts->aggregates) {
        if (void* found = nullptr; inner && Succeeded(inner->QueryInterface(iid, &found))) return found;
    }
    return nullptr;
}

IUnknown* CComBase::InnerUnknown() {
    return m_parts->innerUnknown ? &*m_parts->innerUnknown : nullptr;
}

TComPtr<CCnxPoint> CComBase::OpenConnectionPoint(const IID& outgoing) {
    return m_parts->container.Open(outgoing);
}
