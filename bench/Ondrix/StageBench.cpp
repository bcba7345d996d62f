#include <Ondrix/Ondrix.h>
#include <Ondrix/SceneMessages.h>
#include <platform/Files.h>
#include <platform/Window.h>
#include <platform/WindowInput.h>

#include <QImage>
#include <benchmark/benchmark.h>

#include "Ratio.h"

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

// Selects every item with a band, which Control makes compare with the selection before, and then drags them all.
void Drag(benchmark::State& state) {
    const Stage stage;
    stage.InsertItems(static_cast<int>(state.range(0)));
    const auto drag = [&](std::initializer_list<POINT> path, bool control) {
        using platform::InputKind;
        const platform::HeldKeys held{.control = control, .buttons = MK_LBUTTON};
        platform::Inject(stage.Window(), {InputKind::ButtonDown, *path.begin(), VK_LBUTTON, held});
        for (const POINT point : path) platform::Inject(stage.Window(), {InputKind::Move, point, 0, held});
        platform::Inject(stage.Window(), {InputKind::ButtonUp, *std::rbegin(path), VK_LBUTTON});
        platform::DispatchPending();
    };
    constexpr POINT kBeforeScene{20, 20};
    constexpr POINT kOnFirstItem{180, 110};
    for ([[maybe_unused]] auto iteration : state) {
        drag({kBeforeScene, {1590, 890}}, false);
        drag({kBeforeScene, {21, 21}, {22, 22}}, true);
        drag({kOnFirstItem, {200, 130}, {210, 140}, kOnFirstItem}, false);
    }
    if (SendMessage(stage.Window(), SCM_GETSELITEMCOUNT) != state.range(0)) state.SkipWithError("not all were dragged");
}

BENCHMARK(Insert)->Arg(1000)->Arg(4000);
BENCHMARK(Repaint)->Arg(1)->Arg(16);
BENCHMARK(Drag)->Arg(1000)->Arg(4000);

const bench::Ratio kInsertion("Inserting four times the items under the redraw lock", "Insert/4000", "Insert/1000", 5);
const bench::Ratio kZoom("A repaint at zoom 16 against one at zoom 1", "Repaint/16", "Repaint/1", 2);
const bench::Ratio kDrag("Selecting and dragging four times the items", "Drag/4000", "Drag/1000", 5);

}  // namespace
