#include "dialogs/events/EventsPlacement.h"

#include <Mordane/Exception.h>
#include <helpers/RegistryManager.h>

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kKey = "Windows Initialization\\Events";
constexpr std::array<std::string_view, 5> kValueNames = {"x", "y", "w", "h", "AddEventPan Opened"};
using Values = std::array<int, kValueNames.size()>;

// Beyond any desktop, and small enough to add up.
constexpr int kFarthest = 1'000'000;

}  // namespace

std::optional<tEventsPlacement> tEventsPlacement::Load() {
    const CRegistryManager registry = OpenApplicationKey();
    Values values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        DWORD value = 0;
        if (Failed(registry.GetKeyAndValue(kKey, kValueNames[i], value))) return std::nullopt;
        values[i] = std::clamp(static_cast<int>(value), -kFarthest, kFarthest);
    }
    const auto [x, y, width, height, panOpen] = values;
    return tEventsPlacement{{x, y, width, height}, panOpen != 0};
}

void tEventsPlacement::Save() const {
    CRegistryManager registry;
    registry.Create(true, HKEY_CURRENT_USER, kApplicationKey);
    const Values values = {window.x(), window.y(), window.width(), window.height(), panOpen};
    for (std::size_t i = 0; i < values.size(); ++i) {
        Check(registry.SetKeyAndValue(kKey, kValueNames[i], static_cast<DWORD>(values[i])));
    }
}
