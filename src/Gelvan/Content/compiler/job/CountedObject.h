#pragma once

#include <platform/Unknown.h>

namespace gelvan {

// The base of the objects that leave the library. `kIds` are the ids that the one interface answers to, beside
// IID_IUnknown.
template <class Interface, const IID&... kIds>
class TCountedObject : public TCounted<Interface> {
public:
    // Leaves `*out` alone when the id is unknown.
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (iid != IID_IUnknown && ((iid != kIds) && ...)) return E_NOINTERFACE;
        if (!out) return E_POINTER;
        *out = static_cast<Interface*>(this);
        this->AddRef();
        return S_OK;
    }
};

}  // namespace gelvan
