// Reading a picture. The first byte chooses the reader, the rest is the file. A picture that reads has every pixel, and
// each pixel comes from the file: the file is read twice, with fresh memory filled differently each time, and both
// reads must agree. A sanitizer cannot see a pixel that was never written.
#include <engine/Bitmap.h>
#include <engine/BitmapReader.h>
#include <engine/EngineSession.h>
#include <engine/Error.h>
#include <engine/MemoryProvider.h>
#include <support/FreshMemory.h>

#include <functional>
#include <optional>
#include <string>

#include "Fuzz.h"

namespace {

struct Outcome {
    std::optional<std::int32_t> error;
    std::string text;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t pixels = 0;  // a hash: a copy of a large picture would count against the memory limit

    bool operator==(const Outcome&) const = default;
};

Outcome Read(const char* extension, platform::ByteSpan file, std::uint8_t fill) {
    engine::cMemoryProvider source(file);
    engine::cBitmap picture;
    Outcome outcome;
    try {
        const test::FreshMemory fresh(fill);
        engine::WBitmapReader(extension)->Read(source, picture, 0);
    } catch (engine::IError* error) {
        const engine::ErrorPtr owned(error);
        Require(!picture.Bits(), "a failed read leaves the picture as it was");
        outcome.error = owned->Id();
        outcome.text = owned->Text();
        return outcome;
    }
    Require(picture.Bits() && picture.Width() != 0 && picture.Height() != 0, "a picture that reads has pixels");
    Require(picture.BitsPerPixel() == 32, "pictures have 32 bits a pixel");
    outcome.width = picture.Width();
    outcome.height = picture.Height();
    outcome.pixels = std::hash<std::string_view>()(platform::AsText({picture.Bits(), picture.ByteCount()}));
    return outcome;
}

}  // namespace

void Fuzz(std::string_view input) {
    static const engine::cEngineSession session;
    constexpr const char* kExtensions[] = {"png", "jpg", "gif", "tga", "bmp"};
    // Both are indices that a short palette holds, so that an index never written shows as another colour.
    constexpr std::uint8_t kFills[] = {0x00, 0x01};
    if (input.empty()) return;
    const char* extension = kExtensions[static_cast<std::uint8_t>(input[0]) % std::size(kExtensions)];
    const auto file = platform::AsBytes(input.substr(1));
    const Outcome first = Read(extension, file, kFills[0]);
    const Outcome second = Read(extension, file, kFills[1]);
    Require(first.error == second.error && first.text == second.text, "a picture reads or fails the same each time");
    Require(first == second, "a picture that reads has the same pixels each time, all from the file");
}
