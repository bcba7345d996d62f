#include "Pictures.h"
#include "Ratio.h"

namespace {

// 1.58 MB that took 4.29 G pixels of decoding, and seconds, to give one pixel.
void RefuseAHugeFrame(benchmark::State& state) {
    bench::ReadPicture(state, "gif", bench::OneColourGif(1, 1, 65535, 65535), true);
}
BENCHMARK(RefuseAHugeFrame);

void ReadAPixel(benchmark::State& state) {
    bench::ReadPicture(state, "gif", bench::OneColourGif(1, 1, 1, 1), false);
}
BENCHMARK(ReadAPixel);

const bench::Ratio kHugeFrame(
    "Refusing a GIF frame of 65535 x 65535 pixels on a screen of one, against reading one pixel", "RefuseAHugeFrame",
    "ReadAPixel", 5);

}  // namespace
