#pragma once

#include <engine/Providers.h>
#include <engine/VideoDecoder.h>

#include <string>

namespace components {

// Each loads the first frame of what a path or URL names, for the current engine of `engines`.
using LoadFunction = void(std::string_view path, engine::IEngineCollection& engines, std::stop_token stop,
                          engine::IBitmap& frame);
LoadFunction LoadStillImage, LoadVideoFrame;

// A decoder that never plays: the editor only shows a clip's first frame, which is decoded when it is opened.
class cFirstFrameDecoder final : public engine::I2DDecoder {
public:
    cFirstFrameDecoder(LoadFunction& load, engine::IEngineCollection& engines) : m_load(load), m_engines(engines) {}

    void Open(std::string_view path, std::uint32_t a, std::uint32_t b, std::stop_token stop) override;
    std::uint32_t Width() const override { return m_frame.Width(); }
    std::uint32_t Height() const override { return m_frame.Height(); }
    void Start() override {}
    void Decode(engine::IBitmap& frame) override;
    void Stop() override {}
    void* Query(engine::Capability, std::uint32_t) override { return nullptr; }

private:
    LoadFunction& m_load;
    engine::IEngineCollection& m_engines;
    engine::cBitmap m_frame;
};

}  // namespace components
