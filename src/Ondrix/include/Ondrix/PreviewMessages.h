#pragma once

#include <platform/WindowMessages.h>

#include <cstddef>
#include <cstdint>
#include <span>

struct tPreviewStart {
    std::span<const std::byte> stream{};  // a compiled scene; the sender keeps it until playback is stopped
    std::uint32_t playerValue = 0;        // passed on to the player
};

// Both take the player control's IUnknown* in wParam, and answer the HRESULT of asking it for IMemoryProcessOpen2.
constexpr UINT PVM_START = 0x1400;  // lParam: const tPreviewStart*
constexpr UINT PVM_STOP = 0x1401;
