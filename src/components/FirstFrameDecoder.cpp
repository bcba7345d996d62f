#include "FirstFrameDecoder.h"

#include <engine/FileMapping.h>
#include <platform/Paths.h>

#include "BitmapReader.h"
#include "Failure.h"

namespace components {

void cFirstFrameDecoder::Open(std::string_view path, std::uint32_t, std::uint32_t, std::stop_token stop) {
    m_load(path, m_engines, std::move(stop), m_frame);
}

void cFirstFrameDecoder::Decode(engine::IBitmap& frame) {
    if (!m_frame.Bits()) FailDecoding("nothing has been opened");
    CopyRows(frame, Width(), Height(), m_frame.Bits(), static_cast<std::ptrdiff_t>(Width() * sizeof(std::uint32_t)));
}

void LoadStillImage(std::string_view path, engine::IEngineCollection& engines, std::stop_token stop,
                    engine::IBitmap& frame) {
    const engine::WBitmapReader reader(platform::ExtensionOf(path), &engines);
    if (!reader) engine::Raise(engine::errors::NoDecoder, path);
    engine::cFileMapping file(path, engines, std::move(stop));
    reader->Read(file, frame, 0);
}

}  // namespace components
