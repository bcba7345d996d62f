#pragma once

#include <engine/StdProcedures.h>

namespace components {

class cStdProcedures final : public engine::IStdProcedures {
public:
    void Copy(void* destination, const void* source, std::size_t bytes) override;
    void Clear(void* destination, std::size_t bytes) override;
    void Convert(engine::IBitmap& destination, const engine::IBitmap& source) override;
    void Blend(engine::IBitmap& destination, std::int32_t x, std::int32_t y, const engine::IBitmap& source,
               std::uint8_t alpha) override;
    void Stretch(engine::IBitmap& destination, const engine::tRect& to, const engine::IBitmap& source,
                 const engine::tRect& from) override;
    void BlendRegion(engine::IBitmap& destination, const engine::IBitmap& source, const engine::cQuadRegion& region,
                     std::uint8_t alpha) override;
};

}  // namespace components
