#include <engine/Bitmap.h>
#include <engine/BitmapReader.h>
#include <engine/EngineSession.h>
#include <engine/Error.h>
#include <engine/MemoryProvider.h>
#include <support/media/GifCodes.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Ratio.h"

namespace {

std::string LittleEndian(int value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

// A frame of `width` x `height` pixels of one colour on a screen of one pixel. Each code is the one that the table is
// about to get, the longest string so far; once the table is full, its last entry is used again and again.
std::string OneColourGif(int width, int height) {
    std::vector<int> codes = {4, 0};
    std::int64_t left = std::int64_t{width} * height - 1;
    for (int code = 6; left > 0; code = std::min(code + 1, 4095)) {
        codes.push_back(code);
        left -= code - 4;
    }
    codes.push_back(5);
    using namespace std::string_literals;
    return "GIF89a\1\0\1\0\x80\0\0"s + std::string(6, '\0') + ',' + std::string(4, '\0') + LittleEndian(width) +
           LittleEndian(height) + "\0\2"s + test::GifCodes(codes, 2) + ';';
}

// Reads `file` again and again, each time with the outcome that `refused` names.
void Read(benchmark::State& state, const std::string& file, bool refused) {
    const engine::cEngineSession session;
    for (auto _ : state) {
        engine::cMemoryProvider source(platform::AsBytes(file));
        engine::cBitmap picture;
        bool failed = false;
        try {
            engine::WBitmapReader("gif")->Read(source, picture, 0);
        } catch (engine::IError* raised) {
            const engine::ErrorPtr error(raised);
            failed = true;
        }
        if (failed != refused) {
            state.SkipWithError(refused ? "the picture was read" : "the picture was refused");
            break;
        }
        benchmark::DoNotOptimize(picture.Bits());
    }
}

// 1.58 MB that took 4.29 G pixels of decoding, and seconds, to give one pixel.
void RefuseAHugeFrame(benchmark::State& state) {
    Read(state, OneColourGif(65535, 65535), true);
}
BENCHMARK(RefuseAHugeFrame);

void ReadAPixel(benchmark::State& state) {
    Read(state, OneColourGif(1, 1), false);
}
BENCHMARK(ReadAPixel);

const bench::Ratio kHugeFrame(
    "Refusing a GIF frame of 65535 x 65535 pixels on a screen of one, against reading one pixel", "RefuseAHugeFrame",
    "ReadAPixel", 5);

}  // namespace
