// Opening a large scene in the editor, until its frame has been painted.

#include <Mordane/Exception.h>
#include <Ondrix/Ondrix.h>
#include <Tavrel/Library.h>
#include <Tavrel/editor/SceneEditor.h>
#include <platform/Files.h>
#include <platform/ScopeExit.h>
#include <platform/Text.h>
#include <platform/Window.h>

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "Ratio.h"

namespace {

std::string WriteScene(const platform::TemporaryFolder& folder, std::int64_t images) {
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(0xC0408020);
    picture.save(QString::fromStdString(folder / "tile.png"));

    std::string text = R"(<?xml version="1.0"?><!DOCTYPE ZEML PUBLIC "+//Vellastrom//Vellastrom Stream Markup )"
                       R"(Language//US" "zeml.dtd"><ZEML><BEGIN_STREAM version="1.2"/>)";
    for (std::int64_t i = 0; i < images; ++i) {
        text += platform::Concat("\n<IMG name=\"Image", std::to_string(i), "\" src=\"tile.png\" x=\"",
                                 std::to_string(i * 7 % 600), "\" y=\"", std::to_string(i * 13 % 440), "\" zindex=\"",
                                 std::to_string(i), "\"/>");
    }
    std::string path = folder / "scene.zeml";
    Check(platform::ReplaceFile(path, platform::AsBytes(text + "<END_STREAM/></ZEML>")));
    return path;
}

void OpenScene(benchmark::State& state) {
    char name[] = "EditorBench";
    char* arguments[] = {name};
    int count = 1;
    const QApplication application(count, arguments);
    Check(InitUserInterface());
    InitWindowClass();
    const platform::ScopeExit stop([] {
        UninitWindowClass();
        UninitUserInterface();
        QApplication::processEvents();  // the windows wait for a wake-up that is queued with this application
    });

    const platform::TemporaryFolder folder;
    const std::string path = WriteScene(folder, state.range());
    CSceneEditor editor;
    for (auto _ : state) {
        editor.OpenScene(path);
        do {
            QApplication::processEvents();
        } while (platform::IsMessageWaiting());

        state.PauseTiming();
        editor.CloseAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

BENCHMARK(OpenScene)->Arg(500)->Arg(2000);

const bench::Ratio kScaling("Opening a scene of four times the images", "OpenScene/2000", "OpenScene/500", 5);

}  // namespace
