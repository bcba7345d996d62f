// Reading a picture. The first byte chooses the reader, the rest is the file. A picture that reads has every pixel, and
// each pixel comes from the file: the file is read twice, with fresh memory filled differently each time, and both
// reads must agree. A sanitizer cannot see a pixel that was never written.
#include <engine/Bitmap.h>
#include <engine/BitmapReader.h>
#include <engine/EngineSession.h>
#include <engine/Error.h>
#include <engine/MemoryProvider.h>

#include <malloc.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "Fuzz.h"

// The sanitizer's malloc calls these after each allocation and before each release; glibc's takes M_PERTURB instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

namespace {

constexpr int kNoFill = -1;
std::atomic<int> g_fill = kNoFill;  // the byte that fresh memory is given while a read runs

void FillFresh(const volatile void* block, std::size_t size) {
    const int fill = g_fill.load(std::memory_order_relaxed);
    if (fill != kNoFill) std::memset(const_cast<void*>(block), fill, size);
}

void KeepFreed(const volatile void*) {}

// While it lives, each block that is allocated starts out as `fill`.
class FreshMemory {
public:
    explicit FreshMemory(std::uint8_t fill) {
        static const bool hooked = __sanitizer_install_malloc_and_free_hooks &&
                                   __sanitizer_install_malloc_and_free_hooks(FillFresh, KeepFreed) != 0;
        static_cast<void>(hooked);
        g_fill = fill;
        mallopt(M_PERTURB, fill ^ 0xFF);
    }
    ~FreshMemory() {
        mallopt(M_PERTURB, 0);
        g_fill = kNoFill;
    }
    FreshMemory(const FreshMemory&) = delete;
    FreshMemory& operator=(const FreshMemory&) = delete;
};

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
        const FreshMemory fresh(fill);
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
