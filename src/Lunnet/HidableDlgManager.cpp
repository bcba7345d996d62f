#include "HidableDlgManager.h"

#include <Mordane/ComFactory.h>
#include <Mordane/ErrorLog.h>
#include <platform/Registry.h>
#include <platform/ScopeExit.h>
#include <platform/Text.h>

#include <algorithm>
#include <map>

namespace {

CComFactory g_factory(CLSID_HidableDlgManager, CComFactory::Create<CHidableDlgManager>, "HidableDlgManager", "",
                      "HidableDlgManager");

struct tDlgStates {
    std::map<std::string, bool, platform::LessNoCase> hidden;
    bool loaded = false;
    bool dirty = false;
};

tDlgStates g_states;

platform::RegistryKey StatesKey() {
    return platform::RegistryKey(HKEY_CURRENT_USER, "Software\\vellastrom\\corvath Evaluation Edition\\dlg");
}

}  // namespace

void CHidableDlgManager::SetDlgState(std::string_view name, bool hidden) {
    if (GetDlgState(name) == hidden) return;
    try {
        g_states.hidden.insert_or_assign(std::string(name), hidden);
        g_states.dirty = true;
    } catch (...) {
        WmxCatchHelper(WmxCurrentException(), __LINE__, "HidableDlgManager", "Setting dialog state");
    }
}

bool CHidableDlgManager::GetDlgState(std::string_view name) const {
    const auto found = g_states.hidden.find(name);
    return found != g_states.hidden.end() && found->second;
}

HRESULT CHidableDlgManager::SaveDlgStates() {
    return Guarded(IID_IHidableDlgManager, [] { SaveStatus(); });
}

void CHidableDlgManager::LoadStatus() {
    if (g_states.loaded) return;
    const platform::RegistryKey key = StatesKey();
    for (const std::string& name : key.ValueNames()) {
        const auto value = key.Value(name);
        if (name.empty() || !value) continue;
        // A value of any type counts, as long as it is no larger than a DWORD.
        const platform::Bytes data = platform::RawBytes(*value);
        if (data.size() > sizeof(DWORD)) continue;
        g_states.hidden[name] = std::any_of(data.begin(), data.end(), [](std::uint8_t byte) { return byte != 0; });
    }
    g_states.loaded = true;
}

void CHidableDlgManager::SaveStatus() {
    if (!g_states.dirty) return;
    const platform::RegistryKey key = StatesKey();
    for (const auto& [name, hidden] : g_states.hidden) {
        if (const HRESULT result = key.Set(name, DWORD{hidden}); Failed(result)) WmxThrow(result);
    }
    g_states.dirty = false;
}

void CHidableDlgManager::DeleteStatus() {
    const platform::ScopeExit forget([] { g_states = {}; });
    SaveStatus();
}
