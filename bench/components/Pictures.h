// What the picture benchmarks share: a GIF that is cheap to write at any size, and a loop that reads one file.
#pragma once

#include <engine/Bitmap.h>
#include <engine/BitmapReader.h>
#include <engine/EngineSession.h>
#include <engine/Error.h>
#include <engine/MemoryProvider.h>
#include <support/media/GifCodes.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// A frame of `width` x `height` pixels on a screen of `screenWidth` x `screenHeight`, of two colours, whose data are
// `codes` of a least code size of 2.
inline std::string GifOf(int screenWidth, int screenHeight, int width, int height, const std::vector<int>& codes) {
    const auto twoBytes = [](int value) {
        return std::string{static_cast<char>(value), static_cast<char>(value >> 8)};
    };
    using namespace std::string_literals;
    return "GIF89a"s + twoBytes(screenWidth) + twoBytes(screenHeight) + "\x80\0\0"s + std::string(6, '\0') + ',' +
           std::string(4, '\0') + twoBytes(width) + twoBytes(height) + "\0\2"s + test::GifCodes(codes, 2) + ';';
}

// A frame of one colour. Each code is the one that the table is about to get, the longest string so far; once the
// table is full, its last entry is used again and again.
inline std::string OneColourGif(int screenWidth, int screenHeight, int width, int height) {
    std::vector<int> codes = {4, 0};
    std::int64_t left = std::int64_t{width} * height - 1;
    for (int code = 6; left > 0; code = std::min(code + 1, 4095)) {
        codes.push_back(code);
        left -= code - 4;
    }
    codes.push_back(5);
    return GifOf(screenWidth, screenHeight, width, height, codes);
}

// Reads `file` as a picture of type `extension` again and again, each time with the outcome that `refused` names.
inline void ReadPicture(benchmark::State& state, const char* extension, const std::string& file, bool refused) {
    const engine::cEngineSession session;
    for (auto _ : state) {
        engine::cMemoryProvider source(platform::AsBytes(file));
        engine::cBitmap picture;
        bool failed = false;
        try {
            engine::WBitmapReader(extension)->Read(source, picture, 0);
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

}  // namespace bench
