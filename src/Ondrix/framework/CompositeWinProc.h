#pragma once

#include <vector>

#include "framework/SceneObjectBase.h"
#include "framework/WinProc.h"

// A window object that is built from parts, which find each other through its services:
//
//     CSceneScroller& m_scroller = AddPart<CSceneScroller>(IID_ISceneScroller);
//
// Parts are sited in the order they were added. All of them lose their site before any is destroyed.
class CCompositeWinProc : public TImplements<CWinProc, IServiceProvider> {
public:
    using TImplements::TImplements;

    HRESULT QueryService(const GUID& service, const IID& iid, void** out) override;

protected:
    ~CCompositeWinProc() override;

    template <class Part>
    Part& AddPart() {
        const TComPtr<Part> part = MakeObject<Part>();
        m_parts.push_back(part);
        return *part;
    }

    template <class Part>
    Part& AddPart(const GUID& service) {
        Part& part = AddPart<Part>();
        AddService(service, part);
        return part;
    }

    // The provider is a part, or the window itself.
    void AddService(const GUID& service, CComBase& provider) { m_services.push_back({service, &provider}); }

    void OnAttached() override;
    void OnDetaching() noexcept override;

private:
    struct tServiceEntry {
        GUID id;
        CComBase* provider;
    };

    std::vector<TComPtr<CSceneObjectBase>> m_parts;
    std::vector<tServiceEntry> m_services;
};
