#include "framework/CompositeWinProc.h"

CCompositeWinProc::~CCompositeWinProc() {
    while (!m_parts.empty()) m_parts.pop_back();
}

HRESULT CCompositeWinProc::QueryService(const GUID& service, const IID& iid, void** out) {
    return Guarded(IID_IServiceProvider, [&] {
        if (!out) return E_POINTER;
        *out = nullptr;
        const auto entry = std::ranges::find(m_services, service, &tServiceEntry::id);
        return entry == m_services.end() ? E_NOINTERFACE : entry->provider->ExternalQueryInterface(iid, out);
    });
}

void CCompositeWinProc::OnAttached() {
    for (const auto& part : m_parts) Check(part->SetSite(AsUnknown()));
}

void CCompositeWinProc::OnDetaching() noexcept {
    for (auto part = m_parts.rbegin(); part != m_parts.rend(); ++part) (*part)->SetSite(nullptr);
}
