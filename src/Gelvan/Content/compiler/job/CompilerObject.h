#pragma once

#include <Gelvan/Gelvan.h>

#include "compiler/job/CountedObject.h"
#include "framework/streams/MemoryBitStream.h"
#include "framework/values/WString.h"

namespace gelvan {

// What CreateCompilerObject hands out. Each compile runs in a context of its own and leaves nothing but its stream.
class cGelvan final : public TCountedObject<Gelvan, IID_Gelvan, IID_GelvanSystem> {
public:
    HRESULT Compile(const char16_t* documentPath, ZSProgressNotificationCB* callback, const char16_t* folder) override;
    HRESULT GetOutput(const std::uint8_t** buffer, DWORD* size) override;
    HRESULT Reserved() override { return E_FAIL; }
    HRESULT SetMode(bool systemMode) override;

private:
    void Build(cWString documentPath, ZSProgressNotificationCB* callback);

    tStreamBytes m_output;
    bool m_systemMode = false;
};

}  // namespace gelvan
