// Reading a picture. The first byte chooses the reader, the rest is the file. A picture that reads has every pixel.
#include <engine/Bitmap.h>
#include <engine/BitmapReader.h>
#include <engine/EngineSession.h>
#include <engine/Error.h>
#include <engine/MemoryProvider.h>

#include <optional>

#include "Fuzz.h"

void Fuzz(std::string_view input) {
    static const engine::cEngineSession session;
    constexpr const char* kExtensions[] = {"png", "jpg", "gif", "tga", "bmp"};
    if (input.empty()) return;
    const std::size_t reader = static_cast<std::uint8_t>(input[0]) % std::size(kExtensions);
    const auto file = platform::AsBytes(input.substr(1));
    engine::cMemoryProvider source(file);
    engine::cBitmap picture;
    try {
        engine::WBitmapReader(kExtensions[reader])->Read(source, picture, 0);
    } catch (engine::IError* error) {
        const engine::ErrorPtr owned(error);
        Require(!picture.Bits(), "a failed read leaves the picture as it was");
        return;
    }
    Require(picture.Bits() && picture.Width() != 0 && picture.Height() != 0, "a picture that reads has pixels");
    Require(picture.BitsPerPixel() == 32, "pictures have 32 bits a pixel");
}
