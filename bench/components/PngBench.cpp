
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Pictures.h"
#include "Ratio.h"

namespace {

// Writes a PNG into memory with libpng: the whole picture of `pixels` (RGBA, row after row), or, when `pixelData` is
// given, the header alone and those bytes as its one chunk of pixels.
class cPngWriter {
public:
    cPngWriter() : m_png(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)) {
        m_info = png_create_info_struct(m_png);
        png_set_write_fn(m_png, &m_file, Append, nullptr);
    }
    ~cPngWriter() { png_destroy_write_struct(&m_png, &m_info); }

    std::string Picture(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t>& pixels) {
        if (setjmp(png_jmpbuf(m_png))) throw std::runtime_error("the PNG cannot be written");
        png_set_IHDR(m_png, m_info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(m_png, m_info);
        for (std::uint32_t y = 0; y < height; ++y) png_write_row(m_png, pixels.data() + std::size_t{y} * width * 4);
        png_write_end(m_png, m_info);
        return m_file;
    }

    std::string Header(std::uint32_t width, std::uint32_t height, const std::string& pixelData) {
        if (setjmp(png_jmpbuf(m_png))) throw std::runtime_error("the PNG cannot be written");
        png_set_IHDR(m_png, m_info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(m_png, m_info);
        png_write_chunk(m_png, reinterpret_cast<png_const_bytep>("IDAT"),
                        reinterpret_cast<png_const_bytep>(pixelData.data()), pixelData.size());
        png_write_chunk(m_png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
        return m_file;
    }

private:
    static void Append(png_structp png, png_bytep bytes, std::size_t count) {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), count);
    }

    png_structp m_png;
    png_infop m_info = nullptr;
    std::string m_file;
};

// A picture of soft gradients and some noise, which compresses about as well as a photograph.
std::string Photograph(std::uint32_t width, std::uint32_t height) {
    std::mt19937 random(1);
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = &pixels[(std::size_t{y} * width + x) * 4];
            const std::uint32_t noise = random();
            pixel[0] = static_cast<std::uint8_t>(x * 255 / width + (noise & 7));
            pixel[1] = static_cast<std::uint8_t>(y * 255 / height + (noise >> 3 & 7));
            pixel[2] = static_cast<std::uint8_t>((x + y) / 16 + (noise >> 6 & 7));
            pixel[3] = static_cast<std::uint8_t>(255 - (noise >> 9 & 3));
        }
    }
    return cPngWriter().Picture(width, height, pixels);
}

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

// A header of 8192 x 4096 RGBA with a few bytes of data, which had 128 MiB of rows filled before it was refused.
void RefuseAHeaderThatClaimsTooMuch(benchmark::State& state) {
    static const std::string file = cPngWriter().Header(8192, 4096, std::string("\x78\x9C\3\0\0\0\0\1", 8));
    bench::ReadPicture(state, "png", file, true);
}
BENCHMARK(RefuseAHeaderThatClaimsTooMuch);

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
const bench::Ratio kClaim(
    "Refusing a PNG header of 8192 x 4096 with a few bytes of data, against a whole 1000 x 1000 PNG",
    "RefuseAHeaderThatClaimsTooMuch", "ReadAWholePicture", 0.1);
const bench::Ratio kSpeed("Reading a 4000 x 3000 RGBA PNG, against libpng alone decoding into a buffer",
                          "ReadALargePicture", "LibpngAlone", 1.1);

}  // namespace
