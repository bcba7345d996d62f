
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Photograph.h"
#include "Pictures.h"
#include "Ratio.h"

namespace {

using bench::cPngWriter;
using bench::Photograph;

// One pixel, and then `more` zero bytes in the same compressed stream: about a thousandth of that in the file.
std::string PixelAndMore(std::size_t more) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string compressed;
    const std::vector<std::uint8_t> zeros(std::size_t{1} << 20);
    const std::uint8_t row[] = {0, 0xFF, 0, 0, 0xFF};  // no filter, then red
    std::vector<std::uint8_t> out(1 << 16);
    const auto pour = [&](const std::uint8_t* bytes, std::size_t count, int flush) {
        stream.next_in = const_cast<std::uint8_t*>(bytes);
        stream.avail_in = static_cast<uInt>(count);
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            compressed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    pour(row, sizeof row, Z_NO_FLUSH);
    for (std::size_t left = more; left > 0; left -= std::min(left, zeros.size())) {
        pour(zeros.data(), std::min(left, zeros.size()), Z_NO_FLUSH);
    }
    pour(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);
    return cPngWriter().Header(1, 1, compressed);
}

const std::string& Whole() {
    static const std::string file = Photograph(1000, 1000);
    return file;
}

const std::string& Large() {
    static const std::string file = Photograph(4000, 3000);
    return file;
}

void ReadAWholePicture(benchmark::State& state) {
    bench::ReadPicture(state, "png", Whole(), false);
}
BENCHMARK(ReadAWholePicture);

// About 256 KB of data after the pixel, which unpack to 256 MiB when a reader goes on to the end of the stream. The
// stream does not end soon after its rows, so the picture is refused.
void RefuseAPixelOfALongStream(benchmark::State& state) {
    static const std::string file = PixelAndMore(std::size_t{256} << 20);
    bench::ReadPicture(state, "png", file, true);
}
BENCHMARK(RefuseAPixelOfALongStream);

void ReadALargePicture(benchmark::State& state) {
    bench::ReadPicture(state, "png", Large(), false);
}
BENCHMARK(ReadALargePicture);

struct tSource {
    const std::string& file;
    std::size_t at = 0;
};

// What a program that asks libpng alone for the same BGRA rows does, into a buffer of its own.
void LibpngAlone(benchmark::State& state) {
    const std::string& file = Large();
    for (auto _ : state) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        tSource source{file, 0};
        png_set_read_fn(png, &source, [](png_structp png, png_bytep bytes, std::size_t count) {
            tSource& source = *static_cast<tSource*>(png_get_io_ptr(png));
            if (count > source.file.size() - source.at) png_error(png, "the file ends early");
            std::memcpy(bytes, source.file.data() + source.at, count);
            source.at += count;
        });
        if (setjmp(png_jmpbuf(png))) {
            state.SkipWithError("libpng refused the picture");
            break;
        }
        png_read_info(png, info);
        png_set_expand(png);
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        const std::size_t stride = png_get_rowbytes(png, info);
        const std::uint32_t height = png_get_image_height(png, info);
        const std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[stride * height]);
        std::vector<png_bytep> rows(height);
        for (std::uint32_t y = 0; y < height; ++y) rows[y] = pixels.get() + y * stride;
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        benchmark::DoNotOptimize(pixels.get());
        png_destroy_read_struct(&png, &info, nullptr);
    }
}
BENCHMARK(LibpngAlone);

const bench::Ratio kLongStream("Refusing a 1 x 1 PNG whose stream goes on for 256 MiB, against a whole 1000 x 1000 PNG",
                               "RefuseAPixelOfALongStream", "ReadAWholePicture", 0.5);
const bench::Ratio kSpeed("Reading a 4000 x 3000 RGBA PNG, against libpng alone decoding into a buffer",
                          "ReadALargePicture", "LibpngAlone", 1.1);

}  // namespace
