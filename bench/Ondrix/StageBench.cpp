#include <Ondrix/Ondrix.h>
#include <Ondrix/SceneMessages.h>
#include <Ratio.h>
#include <benchmark/benchmark.h>
#include <platform/Files.h>
#include <platform/Window.h>

#include <QImage>

namespace {

using platform::SendMessage;

// A scene of 1280 x 720 in a window of 1600 x 900.
class Stage : platform::NonCopyable {
public:
    Stage() {
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(0xC0408020);
        picture.save(QString::fromStdString(m_picture));
        InitWindowClass();
        m_window = platform::CreateWindow({kSceneWindowClass, "", {0, 0, 1600, 900}});
        SendMessage(m_window, SCM_SETSCENESIZE, 0, &kSceneSize);
    }

    ~Stage() {
        platform::DestroyWindow(m_window);
        UninitWindowClass();
    }

    HWND Window() const { return m_window; }

    // Scattered over the scene and over the z-order.
    void InsertItems(int count) const {
        SendMessage(m_window, SCM_SETREDRAW, false);
        for (int i = 0; i < count; ++i) {
            const SCMINSERTSTRUCT item{.x = i * 37 % kSceneSize.cx,
                                       .y = i * 53 % kSceneSize.cy,
                                       .zOrder = i * 7919 % 10000,
                                       .path = m_picture};
            SendMessage(m_window, SCM_INSERTITEM, true, &item);
        }
        SendMessage(m_window, SCM_SETREDRAW, true);
    }

private:
    static constexpr SIZE kSceneSize{1280, 720};

    platform::TemporaryFolder m_folder;
    std::string m_picture = m_folder / "item.png";
    HWND m_window;
};

void Insert(benchmark::State& state) {
    std::optional<Stage> stage;
    for ([[maybe_unused]] auto iteration : state) {
        state.PauseTiming();
        stage.emplace();
        state.ResumeTiming();
        stage->InsertItems(static_cast<int>(state.range(0)));
    }
}

void Repaint(benchmark::State& state) {
    const Stage stage;
    stage.InsertItems(200);
    const auto zoom = static_cast<float>(state.range(0));
    SendMessage(stage.Window(), SCM_SETZOOMFACTOR, 0, &zoom);
    for ([[maybe_unused]] auto iteration : state) platform::RedrawWindow(stage.Window());
}

BENCHMARK(Insert)->Arg(1000)->Arg(4000);
BENCHMARK(Repaint)->Arg(1)->Arg(16);

const bench::Ratio kInsertion("Inserting four times the items under the redraw lock", "Insert/4000", "Insert/1000", 5);
const bench::Ratio kZoom("A repaint at zoom 16 against one at zoom 1", "Repaint/16", "Repaint/1", 2);

}  // namespace
