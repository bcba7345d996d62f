#include <engine/EngineCollection.h>
#include <engine/PlayerControl.h>
#include <engine/VideoDecoder.h>
#include <platform/Interfaces.h>
#include <platform/Registry.h>

namespace {

using namespace engine;

// Shows what it was opened with as its size, and the bit of a capability as that part's address.
class Decoder final : public I2DDecoder {
public:
    void Open(std::string_view, std::uint32_t a, std::uint32_t b, std::stop_token) override {
        m_width = a;
        m_height = b;
    }
    std::uint32_t Width() const override { return m_width; }
    std::uint32_t Height() const override { return m_height; }
    void Start() override {}
    void Decode(IBitmap&) override {}
    void Stop() override {}
    void* Query(Capability bit, std::uint32_t) override {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(bit));
    }

private:
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

// Its own factory. Its collection is that of this library's copy of the client.
struct Player final : IClassFactory, IMemoryProcessOpen {
    HRESULT QueryInterface(const IID& iid, void** out) override {
        *out = static_cast<IClassFactory*>(this);
        if (iid == IID_IMemoryProcessOpen) *out = static_cast<IMemoryProcessOpen*>(this);
        return S_OK;
    }
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    HRESULT CreateInstance(IUnknown*, const IID& iid, void** out) override { return QueryInterface(iid, out); }
    HRESULT LockServer(bool) override { return S_OK; }
    HRESULT GetEngineCollection(IEngineCollection** engines) override {
        *engines = cEngineCollection::Instance();
        return S_OK;
    }
} g_player;

platform::RegistryKey OwnKey() {
    return platform::RegistryKey(HKEY_CLASSES_ROOT, "Foreign");
}

}  // namespace

extern "C" {

CORVATH_API void Init(IEngineCollection*) {}

CORVATH_API int CreateObject(std::uint32_t classId, std::uint32_t, std::uint16_t, IConstructionFile*, void** object) {
    if (classId != kVideoDecoderClass) return 1;
    *object = static_cast<IEngineObject*>(new Decoder);
    return 0;
}

CORVATH_API HRESULT DllGetClassObject(const CLSID&, const IID& iid, void** out) {
    return g_player.QueryInterface(iid, out);
}

CORVATH_API HRESULT DllRegisterServer() {
    return OwnKey().Create();
}

CORVATH_API HRESULT DllUnregisterServer() {
    return OwnKey().Delete();
}
}
