#include "windows/PlayerWndCls.h"

#include <Mordane/Exception.h>
#include <engine/PlayerControl.h>

namespace {

// The answer is that of the query; what the player makes of the request is its own affair.
template <class Request>
HRESULT AskPlayer(IUnknown* control, Request request) {
    if (!control) return E_POINTER;
    return Guarded(engine::IID_IMemoryProcessOpen2, [&] {
        TComPtr<engine::IMemoryProcessOpen2> player;
        const HRESULT result = control->QueryInterface(engine::IID_IMemoryProcessOpen2, player.PutVoid());
        if (player) request(*player);
        return result;
    });
}

}  // namespace

const tMessageMap& CPlayerWndCls::GetMessageMap() const {
    static constexpr tMessageMapEntry kEntries[] = {
        On<&CPlayerWndCls::OnStart>(PVM_START),
        On<&CPlayerWndCls::OnStop>(PVM_STOP),
    };
    static constexpr tMessageMap kMap{&CWinProc::s_MessageMap, kEntries};
    return kMap;
}

HRESULT CPlayerWndCls::OnStart(IUnknown* control, const tPreviewStart* start) {
    if (!start) return E_POINTER;
    return AskPlayer(control, [start](engine::IMemoryProcessOpen2& player) {
        player.Open(std::make_unique<engine::cMemoryProvider>(start->stream), start->playerValue);
    });
}

HRESULT CPlayerWndCls::OnStop(IUnknown* control) {
    return AskPlayer(control, [](engine::IMemoryProcessOpen2& player) { player.Stop(); });
}
