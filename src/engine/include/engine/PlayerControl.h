#pragma once

#include <engine/MemoryProvider.h>
#include <platform/Unknown.h>

#include <cstdint>
#include <memory>

// What the editor calls of the player control, which is installed separately.

namespace engine {

class IEngineCollection;

inline constexpr GUID CLSID_PlayerControl = MakeGuid("{96C1ADC7-EDE0-11D3-B07A-0050DA3D10AF}");
inline constexpr GUID IID_IMemoryProcessOpen = MakeGuid("{D8F20510-CBC7-45AF-B9C7-88450EE04E81}");
inline constexpr GUID IID_IMemoryProcessOpen2 = MakeGuid("{A36F4A97-B648-4256-9003-29356B20E365}");

struct IMemoryProcessOpen : IUnknown {
    static constexpr const IID& kId = IID_IMemoryProcessOpen;

    // The control's engine collection, which the editor then shares, or null.
    virtual HRESULT GetEngineCollection(IEngineCollection** engines) = 0;
};

struct IMemoryProcessOpen2 : IUnknown {
    static constexpr const IID& kId = IID_IMemoryProcessOpen2;

    // Starts playing a compiled stream. The bytes behind the provider must stay until playback is stopped.
    virtual HRESULT Open(std::unique_ptr<IMemoryProvider> stream, std::uint32_t value) = 0;
    virtual HRESULT Stop() = 0;
};

}  // namespace engine
