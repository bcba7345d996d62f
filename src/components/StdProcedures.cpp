#include "StdProcedures.h"

#include <engine/Bitmap.h>
#include <engine/QuadRegion.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "AxisMap.h"
#include "Blend.h"
#include "Failure.h"

namespace components {

using engine::IBitmap;

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kPackedColorBits = 24;

template <class Bitmap>
auto* Row(Bitmap& bitmap, std::size_t y) {
    return bitmap.Pixels().data() + y * bitmap.Width();
}

bool CanDraw(const IBitmap& destination, const IBitmap& source) {
    return !destination.Pixels().empty() && !source.Pixels().empty();
}

std::uint32_t Average(const IBitmap& source, AxisMap::Run columns, AxisMap::Run rows) {
    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
    for (std::uint32_t y = rows.begin; y < rows.end; ++y) {
        for (const std::uint32_t pixel : std::span(Row(source, y) + columns.begin, columns.end - columns.begin)) {
            red += pixel >> 16 & 0xFF;
            green += pixel >> 8 & 0xFF;
            blue += pixel & 0xFF;
        }
    }
    const std::uint64_t count = std::uint64_t{rows.end - rows.begin} * (columns.end - columns.begin);
    const auto mean = [&](std::uint64_t sum) { return static_cast<std::uint32_t>((sum + count / 2) / count); };
    return mean(red) << 16 | mean(green) << 8 | mean(blue);
}

// Writes the nearest pixel of `line` for each column, with `extraBits` set.
void SampleRow(std::uint32_t* out, const std::uint32_t* line, const AxisMap& columns, std::uint32_t extraBits) {
    for (const AxisMap::Run run : columns.runs) *out++ = line[run.begin] | extraBits;
}

}  // namespace

void cStdProcedures::Copy(void* destination, const void* source, std::size_t bytes) {
    if (bytes != 0) std::memmove(destination, source, bytes);
}

void cStdProcedures::Clear(void* destination, std::size_t bytes) {
    if (bytes != 0) std::memset(destination, 0, bytes);
}

void cStdProcedures::Convert(IBitmap& destination, const IBitmap& source) {
    const bool packed = source.BitsPerPixel() == kPackedColorBits;
    if (source.Bits() && !packed && source.BitsPerPixel() != IBitmap::kTrueColorBits) {
        FailDecoding("it has neither 24 nor 32 bits per pixel");
    }
    if (&destination == &source) return;
    if (!source.Bits()) return destination.SetFormat(source.Width(), source.Height());

    destination.Resize(source.Width(), source.Height());
    if (!packed) return Copy(destination.Bits(), source.Bits(), source.ByteCount());
    const std::uint8_t* bytes = source.Bits();
    for (std::uint32_t& pixel : destination.Pixels()) {
        pixel = kOpaque | bytes[2] << 16 | bytes[1] << 8 | bytes[0];
        bytes += kPackedColorBits / 8;
    }
}

void cStdProcedures::Blend(IBitmap& destination, std::int32_t x, std::int32_t y, const IBitmap& source,
                           std::uint8_t alpha) {
    const std::int64_t left = std::max(x, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + source.Width(), destination.Width());
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + source.Height(), destination.Height());
    if (!CanDraw(destination, source) || left >= right) return;
    for (std::int64_t row = std::max(y, 0); row < bottom; ++row) {
        BlendRow(Row(destination, row) + left, Row(source, row - y) + (left - x), right - left, alpha);
    }
}

void cStdProcedures::Stretch(IBitmap& destination, const engine::tRect& to, const IBitmap& source,
                             const engine::tRect& from) {
    if (!CanDraw(destination, source)) return;
    constexpr auto kSampling = Sampling::AverageWhenShrinking;
    const AxisMap columns({to.x, to.width}, destination.Width(), {from.x, from.width}, source.Width(), kSampling);
    const AxisMap rows({to.y, to.height}, destination.Height(), {from.y, from.height}, source.Height(), kSampling);

    for (std::size_t y = 0; y < rows.runs.size(); ++y) {
        const AxisMap::Run row = rows.runs[y];
        std::uint32_t* out = Row(destination, rows.first + y) + columns.first;
        if (y > 0 && row == rows.runs[y - 1]) {
            std::copy_n(out - destination.Width(), columns.runs.size(), out);
        } else if (columns.averages || rows.averages) {
            for (const AxisMap::Run column : columns.runs) *out++ = Average(source, column, row) | kOpaque;
        } else {
            SampleRow(out, Row(source, row.begin), columns, kOpaque);
        }
    }
}

void cStdProcedures::BlendRegion(IBitmap& destination, const IBitmap& source, const engine::cQuadRegion& region,
                                 std::uint8_t alpha) {
    if (!CanDraw(destination, source)) return;
    // The corners, because the region's 16.16 lines wrap at sizes that a scene may well ask for.
    const auto across = [](const engine::tQuad& q) { return Extent{q[0].x, std::int64_t{q[1].x} - q[0].x}; };
    const auto down = [](const engine::tQuad& q) { return Extent{q[0].y, std::int64_t{q[3].y} - q[0].y}; };
    const engine::tQuad& to = region.Destination();
    const engine::tQuad& from = region.Source();
    const AxisMap columns(across(to), destination.Width(), across(from), source.Width(), Sampling::Nearest);
    const AxisMap rows(down(to), destination.Height(), down(from), source.Height(), Sampling::Nearest);

    std::vector<std::uint32_t> samples(columns.runs.size());
    for (std::size_t y = 0; y < rows.runs.size(); ++y) {
        const AxisMap::Run row = rows.runs[y];
        if (y == 0 || row != rows.runs[y - 1]) SampleRow(samples.data(), Row(source, row.begin), columns, 0);
        BlendRow(Row(destination, rows.first + y) + columns.first, samples.data(), samples.size(), alpha);
    }
}

}  // namespace components
