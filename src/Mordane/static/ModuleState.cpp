#include <Mordane/ModuleState.h>
#include <platform/Paths.h>

#include <utility>

namespace {

constexpr char kInThisModule = 0;

thread_local WMX_MODULE_STATE* t_chosenState = nullptr;

const WMX_MODULE_STATE& CurrentState() {
    return t_chosenState ? *t_chosenState : *_WmxGetGlobalModuleState();
}

std::optional<std::string_view> FindText(const std::vector<platform::TextTable>& tables, std::int32_t id) {
    for (const platform::TextTable table : tables) {
        if (const auto text = platform::FindText(table, id)) return text;
    }
    return std::nullopt;
}

}  // namespace

WMX_MODULE_STATE* _WmxGetStaticModuleState() {
    // Made on first use, because static objects enter themselves here.
    static WMX_MODULE_STATE state;
    return &state;
}

HINSTANCE _WmxGetInstanceHandle() {
    return CurrentState().instance;
}

const std::string& _WmxGetInstanceName() {
    return CurrentState().path;
}

HINSTANCE WmxThisModule() {
    return platform::ModuleAt(&kInThisModule);
}

HRESULT WmxInitModuleInstance(HINSTANCE instance) {
    if (!instance) return E_HANDLE;
    WMX_MODULE_STATE& state = *_WmxGetStaticModuleState();
    state.instance = instance;
    state.flag = false;
    state.path = instance->Path();
    state.name = platform::FileNameOf(state.path);
    return S_OK;
}

void WmxUninitModuleInstance() {
    WMX_MODULE_STATE& state = *_WmxGetStaticModuleState();
    state.path.clear();
    state.name.clear();
}

WMX_MAINTAIN_STATE::WMX_MAINTAIN_STATE(WMX_MODULE_STATE* state) : m_previous(std::exchange(t_chosenState, state)) {}

WMX_MAINTAIN_STATE::~WMX_MAINTAIN_STATE() {
    t_chosenState = m_previous;
}

std::optional<std::string_view> WmxFindMessage(HRESULT code) {
    const auto own = FindText(_WmxGetStaticModuleState()->messages, code);
    return own ? own : platform::SystemMessage(code);
}

std::string_view WmxLoadString(std::int32_t id) {
    const auto current = FindText(CurrentState().strings, id);
    return current ? *current : FindText(_WmxGetStaticModuleState()->strings, id).value_or("");
}
