#include <engine/Bitmap.h>
#include <engine/EngineSession.h>

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <random>

#include "Ratio.h"

namespace {

constexpr int kPictures = 200;
constexpr int kSide = 256;
constexpr int kSceneWidth = 1920;
constexpr int kSceneHeight = 1080;
constexpr std::uint8_t kAlpha = 180;

// Both contenders get the same pixels and positions.
struct Work {
    Work() {
        std::mt19937 random(1);
        for (std::uint32_t& pixel : picture.Pixels()) pixel = random();
        for (std::uint32_t& pixel : scene.Pixels()) pixel = random() | 0xFF000000;
        for (QPoint& at : positions) {
            at = QPoint(static_cast<int>(random() % (kSceneWidth - kSide)),
                        static_cast<int>(random() % (kSceneHeight - kSide)));
        }
    }

    engine::cEngineSession session;
    engine::cBitmap picture{kSide, kSide, false};
    engine::cBitmap scene{kSceneWidth, kSceneHeight, false};
    QPoint positions[kPictures];
};

void EngineBlend(benchmark::State& state) {
    Work work;
    for (auto _ : state) {
        for (const QPoint at : work.positions) {
            work.session.Procedures().Blend(work.scene, at.x(), at.y(), work.picture, kAlpha);
        }
    }
}
BENCHMARK(EngineBlend);

void PainterBlend(benchmark::State& state) {
    Work work;
    const QImage picture(work.picture.Bits(), kSide, kSide, QImage::Format_ARGB32);
    QImage scene(work.scene.Bits(), kSceneWidth, kSceneHeight, QImage::Format_RGB32);
    QPainter painter(&scene);
    painter.setOpacity(kAlpha / 255.0);
    for (auto _ : state) {
        for (const QPoint at : work.positions) painter.drawImage(at, picture);
    }
}
BENCHMARK(PainterBlend);

const bench::Ratio kAgainstQt("Blending 200 translucent pictures, against QPainter", "EngineBlend", "PainterBlend",
                              1.5);

}  // namespace
