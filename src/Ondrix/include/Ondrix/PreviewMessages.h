#pragma once

#include <platform/WindowMessages.h>

#include <cstdint>

struct tPreviewStart {
    platform::ByteSpan stream{};    // a compiled scene; the sender keeps it until playback is stopped
    std::uint32_t playerValue = 0;  // passed on to the player
};

// Both take the player control's IUnknown* in wParam, and answer the HRESULT of asking it for IMemoryProcessOpen2.
inline constexpr UINT PVM_START = 0x1400;  // lParam: const tPreviewStart*
inline constexpr UINT PVM_STOP = 0x1401;
