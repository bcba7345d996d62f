#include <engine/Bitmap.h>
#include <engine/BitmapReader.h>
#include <engine/EngineSession.h>
#include <engine/Error.h>
#include <engine/MemoryProvider.h>
#include <support/media/FileBytes.h>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Photograph.h"
#include "Pictures.h"
#include "Ratio.h"

// The peak memory of decoding a picture at the pixel limit, against the bytes of its pixels; and what refusing a file
// that claims such a picture and holds next to none of its data costs, against reading a whole 1000 x 1000 PNG. Each
// file is made and decoded in a child process of its own, so that one picture's freed memory does not hide the next
// one's peak.

namespace {

using namespace std::string_literals;
using test::BigEndian;
using test::LittleEndian;
using test::PngChunk;

constexpr int kWidth = 8192;
constexpr int kHeight = 4096;  // 32 Mi pixels, the most that a picture may have
constexpr double kPixelBytes = double{kWidth} * kHeight * 4;

std::string TgaHeader(char type) {
    return "\0\0"s + type + std::string(9, '\0') + LittleEndian(kWidth, 2) + LittleEndian(kHeight, 2) + "\x20\x28"s;
}

std::string RawTga() {
    std::string pixels(std::size_t{kWidth} * kHeight * 4, '\x80');
    return TgaHeader(2) + pixels;
}

// Packets of 128 pixels of one colour.
std::string PackedTga() {
    std::string file = TgaHeader(10);
    for (int i = 0; i < kWidth * kHeight / 128; ++i) file += "\xFF\x10\x20\x30\x80"s;
    return file;
}

std::string BmpHeader(int bits, int compression, std::size_t tables, std::size_t pixels) {
    const std::uint32_t offset = 14 + 40 + tables;
    return "BM" + LittleEndian(offset + pixels, 4) + LittleEndian(0, 4) + LittleEndian(offset, 4) +
           LittleEndian(40, 4) + LittleEndian(kWidth, 4) + LittleEndian(kHeight, 4) + LittleEndian(1, 2) +
           LittleEndian(bits, 2) + LittleEndian(compression, 4) + LittleEndian(pixels, 4) + std::string(16, '\0');
}

std::string Bmp24() {
    const std::size_t bytes = std::size_t{kWidth} * kHeight * 3;
    return BmpHeader(24, 0, 0, bytes) + std::string(bytes, '\x40');
}

std::string Bmp8() {
    const std::size_t bytes = std::size_t{kWidth} * kHeight;
    return BmpHeader(8, 0, 1024, bytes) + std::string(1024, '\x7F') + std::string(bytes, '\x01');
}

// Sixteen colours, fewer than the indexes name, which the reader pads to a whole palette in a copy of the file.
std::string ShortPaletteBmp() {
    constexpr int kColours = 16;
    const std::size_t bytes = std::size_t{kWidth} * kHeight;
    std::string file =
        BmpHeader(8, 0, kColours * 4, bytes) + std::string(kColours * 4, '\x7F') + std::string(bytes, '\x01');
    file.replace(14 + 32, 4, LittleEndian(kColours, 4));
    return file;
}

// Each row as runs of 255 pixels of index 1, then the end of the row.
std::string RleBmp() {
    std::string row;
    for (int left = kWidth; left > 0; left -= 255) row += static_cast<char>(std::min(left, 255)) + "\1"s;
    row += "\0\0"s;
    std::string codes;
    for (int y = 0; y < kHeight; ++y) codes += row;
    codes += "\0\1"s;
    return BmpHeader(8, 1, 1024, codes.size()) + std::string(1024, '\x7F') + codes;
}

std::string Gif() {
    return bench::OneColourGif(kWidth, kHeight, kWidth, kHeight);
}

std::string PngOf(const std::string& pixelData) {
    return "\x89PNG\r\n\x1A\n"s + PngChunk("IHDR", BigEndian(kWidth) + BigEndian(kHeight) + "\x08\6\0\0\0"s) +
           PngChunk("IDAT", pixelData) + PngChunk("IEND", "");
}

std::string Png() {
    const std::size_t rowBytes = 1 + std::size_t{kWidth} * 4;
    std::string rows(rowBytes * kHeight, '\x60');
    for (std::size_t at = 0; at < rows.size(); at += rowBytes) rows[at] = '\0';
    uLongf size = compressBound(rows.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()), rows.size(),
              Z_BEST_SPEED);
    packed.resize(size);
    return PngOf(packed);
}

// Grey noise, so that the file is not all one block repeated.
std::string JpegOf(int width, int height, int flags) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    std::uint32_t state = 1;
    for (std::uint8_t& sample : pixels) sample = static_cast<std::uint8_t>((state = state * 1103515245 + 12345) >> 24);
    const std::unique_ptr<void, decltype(&tjDestroy)> compressor(tjInitCompress(), tjDestroy);
    unsigned char* packed = nullptr;
    unsigned long size = 0;
    std::string file;
    if (tjCompress2(compressor.get(), pixels.data(), width, 0, height, TJPF_RGB, &packed, &size, TJSAMP_420, 90,
                    flags) == 0) {
        file.assign(reinterpret_cast<const char*>(packed), size);
    }
    tjFree(packed);
    return file;
}

std::string Jpeg() {
    return JpegOf(kWidth, kHeight, 0);
}

// The files that claim a picture of 8192 x 4096 and hold next to no data for it.

std::string ClaimingPng() {
    return PngOf("\x78\x9C\3\0\0\0\0\1"s);
}

std::string ClaimingRawTga() {
    return TgaHeader(2) + "\x10\x20\x30\x80"s;
}

std::string ClaimingPackedTga() {
    return TgaHeader(10) + "\xFF\x10\x20\x30\x80"s;
}

std::string ClaimingBmp24() {
    return BmpHeader(24, 0, 0, 3) + "\x40\x40\x40"s;
}

// A palette and no codes: 1,078 bytes.
std::string ClaimingRleBmp() {
    return BmpHeader(8, 1, 1024, 0) + std::string(1024, '\x7F');
}

// One pixel's code, then the end.
std::string ClaimingGif() {
    return bench::GifOf(kWidth, kHeight, kWidth, kHeight, {4, 0, 5});
}

// The frame header of a picture of 16 x 16, whose scan gives that many pixels, made to say 8192 x 4096.
std::string Claiming(std::string jpeg) {
    const std::size_t frame =
        jpeg.find("\xFF\xC0") != std::string::npos ? jpeg.find("\xFF\xC0") : jpeg.find("\xFF\xC2");
    return jpeg.replace(frame + 5, 4, BigEndian(kHeight).substr(2) + BigEndian(kWidth).substr(2));
}

std::string ClaimingJpeg() {
    return Claiming(JpegOf(16, 16, 0));
}

std::string ClaimingProgressiveJpeg() {
    return Claiming(JpegOf(16, 16, TJFLAG_PROGRESSIVE));
}

const std::string& WholePng() {
    static const std::string file = bench::Photograph(1000, 1000);
    return file;
}

double StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    double kibibytes = 0;
    for (std::string word; status >> word && word != field + ':';) continue;
    status >> kibibytes;
    return kibibytes * 1024;
}

// In a child: makes the file, then gives the peak above what the process held with the file made, or a negative
// figure when the picture was not read `width` pixels wide, or was read when it should be refused (a `width` of 0).
double PeakOfDecoding(const char* extension, std::string (*make)(), std::uint32_t width = kWidth) {
    int channel[2];
    if (pipe(channel) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        double peak = -1;
        {
            const engine::cEngineSession session;
            const std::string file = make();
            malloc_trim(0);
            std::ofstream("/proc/self/clear_refs") << '5';
            const double before = StatusBytes("VmRSS");
            engine::cMemoryProvider source(platform::AsBytes(file));
            engine::cBitmap picture;
            try {
                engine::WBitmapReader(extension)->Read(source, picture, 0);
                if (width != 0 && picture.Width() == width) peak = StatusBytes("VmHWM") - before;
            } catch (engine::IError* raised) {
                const engine::ErrorPtr error(raised);
                if (width == 0) peak = StatusBytes("VmHWM") - before;
            }
        }
        _exit(write(channel[1], &peak, sizeof peak) == sizeof peak ? 0 : 1);
    }
    close(channel[1]);
    double peak = -1;
    if (read(channel[0], &peak, sizeof peak) != sizeof peak) peak = -1;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return peak;
}

void Peak(benchmark::State& state, const char* extension, std::string (*make)()) {
    double peak = -1;
    for (auto _ : state) peak = PeakOfDecoding(extension, make);
    if (peak < 0) state.SkipWithError("the picture was not read");
    state.counters["peak"] = peak;
    state.counters["pixels"] = kPixelBytes;
}

void Apply(benchmark::internal::Benchmark* peak) {
    peak->Iterations(1)->Repetitions(1);
}

void ClaimPeak(benchmark::State& state, const char* extension, std::string (*make)()) {
    double peak = -1;
    for (auto _ : state) peak = PeakOfDecoding(extension, make, 0);
    if (peak < 0) state.SkipWithError("the picture was not refused");
    state.counters["peak"] = peak;
}

void WholePngPeak(benchmark::State& state) {
    double peak = -1;
    for (auto _ : state)
        peak = PeakOfDecoding(
            "png", [] { return WholePng(); }, 1000);
    if (peak < 0) state.SkipWithError("the picture was not read");
    state.counters["peak"] = peak;
}

void Claim(benchmark::State& state, const char* extension, std::string (*make)()) {
    bench::ReadPicture(state, extension, make(), true);
}

void ReadAWholePng(benchmark::State& state) {
    bench::ReadPicture(state, "png", WholePng(), false);
}

BENCHMARK_CAPTURE(Peak, png, "png", Png)->Apply(Apply);
BENCHMARK_CAPTURE(Peak, gif, "gif", Gif)->Apply(Apply);
BENCHMARK_CAPTURE(Peak, bmp24, "bmp", Bmp24)->Apply(Apply);
BENCHMARK_CAPTURE(Peak, bmp8, "bmp", Bmp8)->Apply(Apply);
BENCHMARK_CAPTURE(Peak, bmpShortPalette, "bmp", ShortPaletteBmp)->Apply(Apply);
BENCHMARK_CAPTURE(Peak, bmpRle, "bmp", RleBmp)->Apply(Apply);
BENCHMARK_CAPTURE(Peak, jpeg, "jpg", Jpeg)->Apply(Apply);
BENCHMARK_CAPTURE(Peak, tgaRaw, "tga", RawTga)->Apply(Apply);
BENCHMARK_CAPTURE(Peak, tgaPacked, "tga", PackedTga)->Apply(Apply);

BENCHMARK(ReadAWholePng);
BENCHMARK(WholePngPeak)->Apply(Apply);

#define CLAIM(name, extension, make)                 \
    BENCHMARK_CAPTURE(Claim, name, extension, make); \
    BENCHMARK_CAPTURE(ClaimPeak, name, extension, make)->Apply(Apply)

CLAIM(png, "png", ClaimingPng);
CLAIM(tgaRaw, "tga", ClaimingRawTga);
CLAIM(tgaPacked, "tga", ClaimingPackedTga);
CLAIM(bmp24, "bmp", ClaimingBmp24);
CLAIM(bmpRle, "bmp", ClaimingRleBmp);
CLAIM(gif, "gif", ClaimingGif);
CLAIM(jpeg, "jpg", ClaimingJpeg);
CLAIM(jpegProgressive, "jpg", ClaimingProgressiveJpeg);

const bench::Ratio kPeaks[] = {
    {"Peak memory of decoding a PNG of 32 Mi pixels against its pixels", "Peak/png:peak", "Peak/png:pixels", 1.5},
    {"The same of a GIF", "Peak/gif:peak", "Peak/gif:pixels", 1.5},
    {"The same of a 24-bit BMP", "Peak/bmp24:peak", "Peak/bmp24:pixels", 1.5},
    {"The same of an 8-bit BMP", "Peak/bmp8:peak", "Peak/bmp8:pixels", 1.5},
    {"The same of an 8-bit BMP of a short palette", "Peak/bmpShortPalette:peak", "Peak/bmpShortPalette:pixels", 1.5},
    {"The same of a run-length BMP", "Peak/bmpRle:peak", "Peak/bmpRle:pixels", 1.5},
    {"The same of a JPEG", "Peak/jpeg:peak", "Peak/jpeg:pixels", 1.5},
    {"The same of a raw 32-bit TGA", "Peak/tgaRaw:peak", "Peak/tgaRaw:pixels", 1.5},
    {"The same of a run-length 32-bit TGA", "Peak/tgaPacked:peak", "Peak/tgaPacked:pixels", 1.5},
};

// Each file claims 8192 x 4096 pixels and holds the data of a few.
const bench::Ratio kClaims[] = {
    {"Refusing a PNG that claims 32 Mi pixels, against reading a whole 1000 x 1000 PNG", "Claim/png", "ReadAWholePng",
     0.1},
    {"The same, at the peak of memory", "ClaimPeak/png:peak", "WholePngPeak:peak", 0.5},
    {"Refusing a raw TGA that claims them", "Claim/tgaRaw", "ReadAWholePng", 0.1},
    {"The same, at the peak of memory", "ClaimPeak/tgaRaw:peak", "WholePngPeak:peak", 0.5},
    {"Refusing a run-length TGA that claims them", "Claim/tgaPacked", "ReadAWholePng", 0.1},
    {"The same, at the peak of memory", "ClaimPeak/tgaPacked:peak", "WholePngPeak:peak", 0.5},
    {"Refusing a 24-bit BMP that claims them", "Claim/bmp24", "ReadAWholePng", 0.1},
    {"The same, at the peak of memory", "ClaimPeak/bmp24:peak", "WholePngPeak:peak", 0.5},
    {"Refusing a run-length BMP that claims them", "Claim/bmpRle", "ReadAWholePng", 0.1},
    {"The same, at the peak of memory", "ClaimPeak/bmpRle:peak", "WholePngPeak:peak", 0.5},
    {"Refusing a GIF whose frame claims them", "Claim/gif", "ReadAWholePng", 0.1},
    {"The same, at the peak of memory", "ClaimPeak/gif:peak", "WholePngPeak:peak", 0.5},
    {"Refusing a JPEG that claims them", "Claim/jpeg", "ReadAWholePng", 0.1},
    {"The same, at the peak of memory", "ClaimPeak/jpeg:peak", "WholePngPeak:peak", 0.5},
    {"Refusing a progressive JPEG that claims them", "Claim/jpegProgressive", "ReadAWholePng", 0.1},
    {"The same, at the peak of memory", "ClaimPeak/jpegProgressive:peak", "WholePngPeak:peak", 0.5},
};

}  // namespace
