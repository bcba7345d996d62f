#include "Blend.h"

#include <cstring>

namespace components {
namespace {

// The compiler's portable vectors: `Pixels` has one lane for each pixel, `Channels` two.
struct FourPixels {
    using Pixels = std::uint32_t __attribute__((vector_size(16)));
    using Channels = std::uint16_t __attribute__((vector_size(16)));
};

struct EightPixels {
    using Pixels = std::uint32_t __attribute__((vector_size(32)));
    using Channels = std::uint16_t __attribute__((vector_size(32)));
};

// Exact below 65535.
template <class Channels>
[[gnu::always_inline]] inline void DivideBy255(Channels& value) {
    value = (value + 1 + (value >> 8)) >> 8;
}

// Blends up to one vector of pixels: blue and red in one pass, green and alpha in another.
template <class Lanes>
[[gnu::always_inline]] inline void BlendVector(std::uint32_t* destination, const std::uint32_t* source,
                                               std::size_t bytes, std::uint16_t alpha) {
    using Pixels = typename Lanes::Pixels;
    using Channels = typename Lanes::Channels;
    Pixels over{};
    Channels under{};
    std::memcpy(&over, source, bytes);
    std::memcpy(&under, destination, bytes);

    const Pixels ownAlpha = over >> 24;
    Channels cover = reinterpret_cast<Channels>(ownAlpha | ownAlpha << 16) * alpha;
    DivideBy255(cover);
    const Channels rest = 255 - cover;
    const auto opaque = reinterpret_cast<Channels>(over | 0xFF000000);

    Channels low = (opaque & 0xFF) * cover + (under & 0xFF) * rest + 127;
    Channels high = (opaque >> 8) * cover + (under >> 8) * rest + 127;
    DivideBy255(low);
    DivideBy255(high);
    under = low | high << 8;
    std::memcpy(destination, &under, bytes);
}

template <class Lanes>
[[gnu::always_inline]] inline void BlendVectors(std::uint32_t* destination, const std::uint32_t* source,
                                                std::size_t count, std::uint8_t alpha) {
    constexpr std::size_t kBytes = sizeof(typename Lanes::Pixels);
    constexpr std::size_t kStep = kBytes / sizeof(std::uint32_t);
    std::size_t done = 0;
    for (; count - done >= kStep; done += kStep) BlendVector<Lanes>(destination + done, source + done, kBytes, alpha);
    if (done < count) {
        BlendVector<Lanes>(destination + done, source + done, (count - done) * sizeof(std::uint32_t), alpha);
    }
}

#ifdef __x86_64__
[[gnu::target("avx2")]] void BlendWithAvx2(std::uint32_t* destination, const std::uint32_t* source, std::size_t count,
                                           std::uint8_t alpha) {
    BlendVectors<EightPixels>(destination, source, count, alpha);
}
#endif

}  // namespace

void BlendRow(std::uint32_t* destination, const std::uint32_t* source, std::size_t count, std::uint8_t alpha) {
#ifdef __x86_64__
    if (__builtin_cpu_supports("avx2")) return BlendWithAvx2(destination, source, count, alpha);
#endif
    BlendVectors<FourPixels>(destination, source, count, alpha);
}

}  // namespace components
