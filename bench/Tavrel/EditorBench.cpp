// Opening a large scene in the editor, and undoing the deletion of all its images, until the frame has been painted.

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
#include "editor/ObjectEdits.h"
#include "editor/SceneFrameWnd.h"

namespace {

// With `oneZIndex`, every image has the same, so that each that comes back takes its place among all the others.
std::string WriteScene(const platform::TemporaryFolder& folder, std::int64_t images, bool oneZIndex = false) {
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(0xC0408020);
    picture.save(QString::fromStdString(folder / "tile.png"));

    std::string text = R"(<?xml version="1.0"?><!DOCTYPE ZEML PUBLIC "+//Vellastrom//Vellastrom Stream Markup )"
                       R"(Language//US" "zeml.dtd"><ZEML><BEGIN_STREAM version="1.2"/>)";
    for (std::int64_t i = 0; i < images; ++i) {
        text += platform::Concat("\n<IMG name=\"Image", std::to_string(i), "\" src=\"tile.png\" x=\"",
                                 std::to_string(i * 7 % 600), "\" y=\"", std::to_string(i * 13 % 440), "\" zindex=\"",
                                 std::to_string(oneZIndex ? 0 : i), "\"/>");
    }
    std::string path = folder / "scene.zeml";
    Check(platform::ReplaceFile(path, platform::AsBytes(text + "<END_STREAM/></ZEML>")));
    return path;
}

// The editor's libraries and windows, for one case.
class CEditorRun {
public:
    CEditorRun() : m_application(m_count, m_arguments) {
        Check(InitUserInterface());
        InitWindowClass();
    }
    ~CEditorRun() {
        UninitWindowClass();
        UninitUserInterface();
        QApplication::processEvents();  // the windows wait for a wake-up that is queued with this application
    }

    static void Settle() {
        do {
            QApplication::processEvents();
        } while (platform::IsMessageWaiting());
    }

    static void CloseAll(CSceneEditor& editor) {
        editor.CloseAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    char m_name[12] = "EditorBench";
    char* m_arguments[1] = {m_name};
    int m_count = 1;
    const QApplication m_application;
};

void OpenScene(benchmark::State& state) {
    const CEditorRun run;
    const platform::TemporaryFolder folder;
    const std::string path = WriteScene(folder, state.range());
    CSceneEditor editor;
    for (auto _ : state) {
        editor.OpenScene(path);
        CEditorRun::Settle();

        state.PauseTiming();
        CEditorRun::CloseAll(editor);
        state.ResumeTiming();
    }
}

void UndoDeletion(benchmark::State& state) {
    const CEditorRun run;
    const platform::TemporaryFolder folder;
    const std::string path = WriteScene(folder, state.range(), true);
    CSceneEditor editor;
    for (auto _ : state) {
        state.PauseTiming();
        COpenScene& document = editor.OpenScene(path).GetDocument();
        std::vector<ObjectHandle> objects;
        const IZDocScene& scene = document.Scene();
        for (ObjectHandle object = scene.GetFirstObject(); object; object = scene.GetNextObject(object)) {
            objects.push_back(object);
        }
        DeleteObjects(document, objects);
        CEditorRun::Settle();
        state.ResumeTiming();

        document.Undo();
        CEditorRun::Settle();

        state.PauseTiming();
        CEditorRun::CloseAll(editor);
        state.ResumeTiming();
    }
}

BENCHMARK(OpenScene)->Arg(500)->Arg(2000);
BENCHMARK(UndoDeletion)->Arg(500)->Arg(2000);

const bench::Ratio kScaling("Opening a scene of four times the images", "OpenScene/2000", "OpenScene/500", 5);
const bench::Ratio kUndoScaling("Bringing back four times the images of one zindex", "UndoDeletion/2000",
                                "UndoDeletion/500", 5);

}  // namespace
