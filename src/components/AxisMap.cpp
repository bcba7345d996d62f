#include "AxisMap.h"

#include <algorithm>

namespace components {
namespace {

Extent Forwards(Extent extent) {
    return extent.length < 0 ? Extent{extent.start + extent.length, -extent.length} : extent;
}

// Lengths reach 2^32, so the product needs more than 64 bits.
std::int64_t MulDiv(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    return static_cast<std::int64_t>(static_cast<__int128_t>(value) * numerator / denominator);
}

}  // namespace

AxisMap::AxisMap(Extent to, std::uint32_t destinationSize, Extent from, std::uint32_t sourceSize, Sampling sampling) {
    if (to.length == 0 || from.length == 0) return;
    const bool mirrored = (to.length < 0) != (from.length < 0);
    to = Forwards(to);
    from = Forwards(from);
    averages = sampling == Sampling::AverageWhenShrinking && from.length > to.length;

    const std::int64_t stop = std::min<std::int64_t>(to.start + to.length, destinationSize);
    for (std::int64_t pixel = std::max<std::int64_t>(to.start, 0); pixel < stop; ++pixel) {
        const std::int64_t step = mirrored ? to.start + to.length - 1 - pixel : pixel - to.start;
        const std::int64_t centre = MulDiv(2 * step + 1, from.length, 2 * to.length);
        const std::int64_t begin = averages ? MulDiv(step, from.length, to.length) : centre;
        const std::int64_t end = averages ? MulDiv(step + 1, from.length, to.length) : centre + 1;
        const Run run{static_cast<std::uint32_t>(std::clamp<std::int64_t>(from.start + begin, 0, sourceSize)),
                      static_cast<std::uint32_t>(std::clamp<std::int64_t>(from.start + end, 0, sourceSize))};
        if (run.begin == run.end) continue;
        if (runs.empty()) first = static_cast<std::uint32_t>(pixel);
        runs.push_back(run);
    }
}

}  // namespace components
