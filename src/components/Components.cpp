// The engine components that ship with the editor. data/registry/engine.json registers the same ids.

#include <engine/EntryPoint.h>
#include <platform/Paths.h>

#include <new>
#include <type_traits>
#include <utility>

#include "BitmapReader.h"
#include "FirstFrameDecoder.h"
#include "StdProcedures.h"

namespace components {
namespace {

using engine::IEngineCollection;
using engine::IEngineObject;

// The editor hosts no player, so there is no window and no caption.
class cEntryPoint final : public engine::IEntryPoint {
public:
    std::string BaseLocation() override { return platform::AbsolutePath("."); }
    HWND HostWindow() override { return HWND::None; }
    const char* Caption() override { return nullptr; }
};

template <class Object>
IEngineObject* NewObject(IEngineCollection&) {
    return new (std::nothrow) Object;
}

template <DecodeFunction& Decode>
IEngineObject* NewReader(IEngineCollection&) {
    return new (std::nothrow) cBitmapReader(Decode);
}

template <LoadFunction& Load>
IEngineObject* NewDecoder(IEngineCollection& engines) {
    return new (std::nothrow) cFirstFrameDecoder(Load, engines);
}

struct Component {
    engine::ObjectId id;
    IEngineObject* (*create)(IEngineCollection&);
};

constexpr Component kComponents[] = {
    {engine::kEntryPointId, NewObject<cEntryPoint>},
    {engine::kStdProceduresId, NewObject<cStdProcedures>},
    {engine::kStillImageDecoderId, NewDecoder<LoadStillImage>},
    {{engine::kVideoDecoderClass, 2}, NewDecoder<LoadVideoFrame>},
    {{engine::kBitmapReaderClass, 1}, NewReader<DecodePng>},
    {{engine::kBitmapReaderClass, 2}, NewReader<DecodeJpeg>},
    {{engine::kBitmapReaderClass, 3}, NewReader<DecodeGif>},
    {{engine::kBitmapReaderClass, 4}, NewReader<DecodeTga>},
    {{engine::kBitmapReaderClass, 5}, NewReader<DecodeBmp>},
};

// Carries the collection from `Init` to the `CreateObject` that follows it, and no further: several clients, each
// with a collection of its own, share this library.
thread_local IEngineCollection* t_engines = nullptr;

}  // namespace

extern "C" CORVATH_API void Init(IEngineCollection* engines) {
    t_engines = engines;
}

extern "C" CORVATH_API int CreateObject(std::uint32_t classId, std::uint32_t componentId, std::uint16_t,
                                        engine::IConstructionFile*, void** object) {
    IEngineCollection* engines = std::exchange(t_engines, nullptr);
    *object = nullptr;
    for (const Component& component : kComponents) {
        if (engines && component.id == engine::ObjectId{classId, componentId}) *object = component.create(*engines);
    }
    return *object ? 0 : 1;
}

static_assert(std::is_same_v<decltype(Init), engine::ComponentInit>);
static_assert(std::is_same_v<decltype(CreateObject), engine::ComponentCreateObject>);

}  // namespace components
