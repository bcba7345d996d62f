#pragma once

#include <platform/Unknown.h>

#include <atomic>

namespace gelvan {

// The reference count and interface query of the objects that leave the library. `kIds` are the ids that the one
// interface answers to, beside IID_IUnknown.
template <class Interface, const IID&... kIds>
class TCountedObject : public Interface, platform::NonCopyable {
public:
    // Leaves `*out` alone when the id is unknown.
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (iid != IID_IUnknown && ((iid != kIds) && ...)) return E_NOINTERFACE;
        if (!out) return E_POINTER;
        *out = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }

    uint32_t AddRef() override { return ++m_count; }

    uint32_t Release() override {
        const uint32_t count = --m_count;
        if (count == 0) delete this;
        return count;
    }

protected:
    virtual ~TCountedObject() = default;

private:
    std::atomic<uint32_t> m_count = 1;
};

}  // namespace gelvan
