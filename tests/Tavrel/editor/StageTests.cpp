// The stage and the object list against the document.

#include <Tavrel/GlobalSettings.h>
#include <Tavrel/bars/SceneToolBars.h>
#include <Tavrel/controls/Selector.h>
#include <Tavrel/dialogs/attributes/ImageAttributeDlg.h>
#include <platform/Text.h>
#include <support/media/Media.h>

#include <QMenu>

#include <map>

#include "EditorFixture.h"

namespace test {
namespace {

using testing::ContainsRegex, testing::HasSubstr;
using Editor = EditorFixture;

constexpr QRgb kRed = qRgb(255, 0, 0);

TEST_F(Editor, ADragOfSeveralImagesIsOneUndoStep) {
    Open(Image("A", 10, 20) + Image("B", 100, 20));
    const std::string before = Text();
    Drag({5, 5}, {150, 100});
    EXPECT_EQ(Listed(), "A* B*");
    EXPECT_FALSE(m_frame->isWindowModified());

    Drag({20, 30}, {50, 90});
    EXPECT_THAT(Text(), ContainsRegex(R"(x ?= ?"40" y ?= ?"80".*x ?= ?"130" y ?= ?"80")"));
    EXPECT_TRUE(m_frame->isWindowModified());

    Press("Ctrl+Z");
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Shown("A").topLeft(), QPoint(10, 20));
    EXPECT_EQ(Shown("B").topLeft(), QPoint(100, 20));
    EXPECT_FALSE(m_frame->isWindowModified());
}

TEST_F(Editor, TheMarkupTabFollowsTheDocument) {
    Open(Image("A", 10, 20));
    std::string shown;
    platform::SubclassWindow(MarkupWindow(), [&](HWND, UINT message, WPARAM, LPARAM text) {
        if (message == WM_SETTEXT) shown = platform::FromParam<const char*>(text);
        return std::nullopt;
    });
    Drag({20, 30}, {50, 90});
    Tabs().ShowTab(CSceneFrameWnd::MarkupTab);
    Settle();
    EXPECT_THAT(shown, ContainsRegex(R"(x ?= ?"40" y ?= ?"80")"));
    Press("Ctrl+Z");
    EXPECT_THAT(shown, HasSubstr(Image("A", 10, 20)));
}

TEST_F(Editor, NoCommandRunsInTheMiddleOfADrag) {
    Open(Image("A", 10, 20));
    Drag({20, 30}, {120, 30});
    StartDrag({120, 30}, {120, 130});
    platform::PostCall(Stage().Handle(), [this] {
        QTest::keyClick(&Stage(), Qt::Key_Z, Qt::ControlModifier);
        for (const UINT command : {ID_EDIT_UNDO, ID_EDIT_DELETE, ID_FILE_CLOSE}) SendCommand(m_frame, command);
        EXPECT_FALSE(m_frame->close());
        EXPECT_FALSE(Scene().CanRedo());
    });
    Mouse(QEvent::MouseButtonRelease, {120, 130});
    Settle();
    EXPECT_EQ(Shown("A").topLeft(), QPoint(110, 120));
    Press("Ctrl+Z");
    EXPECT_EQ(Shown("A").topLeft(), QPoint(110, 20));
}

TEST_F(Editor, AGestureThatChangesNoValueIsNoUndoStepAndSnapsBack) {
    Open(R"(<BACKGROUND name="Sky" src="red.png"/>)" + Image("A", 10000, 0) + Image("B", 10, 100));
    Drag({300, 300}, {340, 340});
    EXPECT_EQ(Shown("Sky"), QRect(0, 0, 640, 480));

    ClickObject(1);
    ClickObject(2, Qt::ControlModifier);
    Run(ID_ALIGN_TOP);
    EXPECT_EQ(Shown("B").top(), 0);
    Drag({20, 10}, {70, 10});
    EXPECT_EQ(Shown("A").left(), 10000);
    EXPECT_EQ(Shown("B").left(), 60);
    Run(ID_ALIGN_TOP);

    Run(ID_EDIT_UNDO);
    Run(ID_EDIT_UNDO);
    EXPECT_FALSE(IsEnabled(ID_EDIT_UNDO));
}

TEST_F(Editor, RightDragsChangeOrderAndOpacityAndSpacingTakesTheBarsGap) {
    Open(Image("A", 100, 100) + Image("B", 200, 150));
    const auto image = [&] { return m_frame->GetDocument().Read<tImageData>(Scene().GetObject("A")); };
    Drag({110, 110}, {110, 50}, Qt::RightButton);
    EXPECT_EQ(image().zIndex.GetLong(), 3);
    Drag({110, 110}, {110, 190}, Qt::RightButton, Qt::AltModifier);
    EXPECT_EQ(image().opacity.GetPercent(), 90);

    EXPECT_FALSE(IsEnabled(ID_SPACE_HORIZONTAL));
    ClickStage({210, 160}, Qt::LeftButton, Qt::ControlModifier);
    Activate(*m_frame);
    Retype(FindControl(*m_frame, ID_SPACE_VALUE), "255");
    // The field keeps the keys that would otherwise be commands.
    Press("Left");
    Press("Del");
    Press("Return");
    Run(ID_SPACE_HORIZONTAL);
    EXPECT_EQ(Shown("B").left(), 165);
    Press("Del");
    EXPECT_EQ(Listed(), "");
}

// A file may hold percentages with more decimals than the editor writes: the stage shows them as a save would write
// them, and a gesture that leaves one as it was shown keeps the file's text.
TEST_F(Editor, GesturesTakePercentagesAsTheFileWritesThem) {
    Open(Image("A", 100, 100, R"(width="50%" height="33.333%" opacity="12.9%"/>)"));
    const std::string before = Text();
    const auto image = [&] { return m_frame->GetDocument().Read<tImageData>(Scene().GetObject("A")); };

    Drag({105, 105}, {105, 111}, Qt::RightButton, Qt::AltModifier);  // less than one step
    EXPECT_EQ(Text(), before);
    Drag({105, 105}, {105, 121}, Qt::RightButton, Qt::AltModifier);  // two steps down from 12
    EXPECT_EQ(image().opacity.GetPercent(), 10);
    EXPECT_EQ(Text(), platform::ReplaceAll(before, R"(opacity="12.9%")", R"(opacity="10%")"));
    Press("Ctrl+Z");
    EXPECT_EQ(Text(), before);

    ClickObject(0);
    Run(ID_MODE_RESIZE);
    const QRect shown = Shown("A");
    Drag(shown.bottomRight() + QPoint(1, 1), shown.bottomRight() + QPoint(11, 1));
    EXPECT_EQ(image().width.GetPercent(), 75);
    EXPECT_EQ(Text(), platform::ReplaceAll(before, R"(width="50%")", R"(width="75.00%")"));
}

// Whichever way two images come to share a zindex, the one that comes later in the file is in front, as it is when the
// file is read again.
TEST_F(Editor, ImagesOfOneZIndexStackOnTheStageAsTheFileIsRead) {
    WritePicture(ScratchPath("blue.png"), 40, 30, {0xFF0000FF});
    WritePicture(ScratchPath("green.png"), 40, 30, {0xFF00FF00});
    const auto elements = [](std::string_view lowZIndex) {
        return platform::Concat(R"(<IMG name="Low" src="red.png" x="100" y="100" zindex=")", lowZIndex, R"("/>)",
                                R"(<IMG name="Mid" src="blue.png" x="110" y="110" zindex="4"/>)",
                                R"(<IMG name="Top" src="green.png" x="120" y="120" zindex="5"/>)");
    };
    constexpr QPoint kLowAndMid{115, 115}, kMidAndTop{145, 135};
    const auto front = [&](QPoint point) {
        ClickStage({400, 400});
        const std::map<QRgb, std::string> names{{kRed, "Low"}, {qRgb(0, 0, 255), "Mid"}, {qRgb(0, 255, 0), "Top"}};
        const auto found = names.find(PixelAt(point));
        return found == names.end() ? std::string("none") : found->second;
    };
    const auto setZ = [&](QPoint image) {
        ClickStage(image);
        Press("Alt+Return", [](QWidget& dialog) {
            Retype(FindControl(dialog, CImageAttributeDlg::IDC_Z), "4");
            Click(FindControl(dialog, IDOK));
        });
    };
    const auto giveUpDrag = [&] {
        StartDrag({105, 105}, {105, 63}, Qt::RightButton);
        QTest::keyClick(&Stage(), Qt::Key_Escape);
        Mouse(QEvent::MouseButtonRelease, {105, 63}, Qt::RightButton);
    };
    const auto deleteAndUndo = [&] {
        ClickStage({105, 105});
        Press("Del");
        Press("Ctrl+Z");
    };
    const struct {
        const char* how;
        std::string_view lowZIndex;
        std::function<void()> act;
        QPoint where;
        const char* inFront;
    } cases[] = {
        {"the earlier one a step up", "3",
         [&] {
             Drag({105, 105}, {105, 83}, Qt::RightButton);
         },
         kLowAndMid, "Mid"},
        {"the later one a step down", "3",
         [&] {
             Drag({155, 145}, {155, 167}, Qt::RightButton);
         },
         kMidAndTop, "Top"},
        {"the earlier one in the dialog", "3",
         [&] {
             setZ({105, 105});
         },
         kLowAndMid, "Mid"},
        {"the later one in the dialog", "3",
         [&] {
             setZ({155, 145});
         },
         kMidAndTop, "Top"},
        {"a drag of the earlier one given up", "4", giveUpDrag, kLowAndMid, "Mid"},
        {"the earlier one back by undo", "4", deleteAndUndo, kLowAndMid, "Mid"},
        {"a step up of the earlier one undone", "4",
         [&] {
             Drag({105, 105}, {105, 83}, Qt::RightButton);
             Press("Ctrl+Z");
         },
         kLowAndMid, "Mid"},
        {"a step up of the earlier one redone", "3",
         [&] {
             Drag({105, 105}, {105, 83}, Qt::RightButton);
             Press("Ctrl+Z");
             Press("Ctrl+Y");
         },
         kLowAndMid, "Mid"},
    };
    for (const auto& [how, lowZIndex, act, where, inFront] : cases) {
        Open(elements(lowZIndex));
        act();
        const auto zIndex = [&](const char* name) {
            return m_frame->GetDocument().Read<tImageData>(Scene().GetObject(name)).zIndex.GetLong();
        };
        EXPECT_EQ(zIndex("Mid"), 4) << how;
        EXPECT_EQ(zIndex(std::string_view(inFront) == "Mid" ? "Low" : "Top"), 4) << how;
        EXPECT_EQ(front(where), inFront) << how;
        Press("Ctrl+S");
        Press("Ctrl+W");
        Use(m_editor->OpenScene(ScratchPath("Scene.zeml")));
        EXPECT_EQ(front(where), inFront) << how << ", reopened";
        Press("Ctrl+W");
    }
}

TEST_F(Editor, ADialogPreviewsInTheViewsOnly) {
    Open(Image("A", 10, 20));
    const std::string before = Text();
    ClickStage({20, 30});
    Press("Alt+Return", [&](QWidget& dialog) {
        Retype(FindControl(dialog, CImageAttributeDlg::IDC_X), "300");
        Retype(FindControl(dialog, CImageAttributeDlg::IDC_NAME), "Other");
        EXPECT_EQ(Shown("A").left(), 300);
        EXPECT_EQ(Listed(), "Other*");
        EXPECT_EQ(Text(), before);
        Click(FindControl(dialog, IDCANCEL));
    });
    EXPECT_EQ(Shown("A").left(), 10);
    EXPECT_EQ(Listed(), "A*");

    const ModalUser confirming([](QWidget& dialog) { Click(FindControl(dialog, IDOK)); });
    Mouse(QEvent::MouseButtonDblClick, {20, 30});
    Mouse(QEvent::MouseButtonRelease, {20, 30});
    Settle();
    EXPECT_TRUE(confirming.HasActed());
    EXPECT_FALSE(IsEnabled(ID_EDIT_UNDO));
}

TEST_F(Editor, AnImageThatIsHiddenAndShownAgainStaysSelected) {
    Open(Image("A", 10, 20));
    ClickStage({20, 30});
    for (const Qt::Key falseOrTrue : {Qt::Key_F, Qt::Key_T}) {
        Press("Alt+Return", [&](QWidget& dialog) {
            QTest::keyClick(FindControl(dialog, CImageAttributeDlg::IDC_VISIBLE), falseOrTrue);
            Click(FindControl(dialog, IDOK));
        });
        EXPECT_EQ(Scene().GetAttribute(Scene().GetObject("A"), ImageAttribute::Visible).GetBool(),
                  falseOrTrue == Qt::Key_T);
    }
    EXPECT_EQ(Listed(), "A*");
    EXPECT_EQ(Stage().CountSelected(), 1U);
}

TEST_F(Editor, DeletedObjectsComeBackInTheirPlacesAsTheyWere) {
    Open(R"(<BACKGROUND name="Sky" src="" color="255"/>)" + Image("A", 10, 20) + R"(<TIMER name="T" period="1"/>)" +
         Image("Hidden", 100, 20, R"(visible="false"/>)") + Image("C", 200, 20));
    const auto expectWhole = [&] {
        EXPECT_EQ(Listed(), "Sky A T Hidden C");
        EXPECT_EQ(PixelAt({20, 30}), kRed);
        EXPECT_EQ(PixelAt({110, 30}), qRgb(0, 0, 255));
    };
    expectWhole();
    EXPECT_FALSE(IsEnabled(ID_EDIT_DELETE));
    ClickObject(1);
    ClickObject(2, Qt::ControlModifier);
    ClickStage({20, 30});
    EXPECT_EQ(Listed(), "Sky A* T Hidden C");

    ClickObject(0);
    ClickObject(3, Qt::ShiftModifier);
    EXPECT_FALSE(IsEnabled(ID_OBJECT_PROPERTIES));
    Press("Del");
    Press("Del");
    EXPECT_EQ(Listed(), "C");
    EXPECT_NE(PixelAt({20, 30}), kRed);
    Press("Ctrl+Z");
    expectWhole();
}

TEST_F(Editor, InsertsEveryKindWithoutADialogWhenToldTo) {
    g_GlobalSettings->ShowAttrDlg = false;
    Open(Image("Image1", 0, 0, R"(zindex="7"/>)"));
    for (const UINT command : {ID_INSERT_IMAGE, ID_INSERT_TIMER, ID_INSERT_BACKGROUND_EVENT, ID_INSERT_BROWSER_EVENT,
                               ID_INSERT_BACKGROUND}) {
        Run(command);
    }
    EXPECT_EQ(Listed(), "Background1* Image1 Image2 Timer1 BackgroundEvent1 BrowserEvent1");
    EXPECT_EQ(Scene().GetZOrderMax(), 8);

    // There is one background, so the command now edits it.
    Press("Ctrl+B", [](QWidget& dialog) { Click(FindControl(dialog, IDCANCEL)); });
    EXPECT_EQ(Scene().GetObjectCount(), 6U);
}

TEST_F(Editor, TheContextMenuLeadsToTheObjectsUnderThePointer) {
    Open(Image("Under", 10, 20) + Image("Over", 20, 20) + Image("Apart", 200, 20));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* menu = QApplication::activePopupWidget();
        if (!menu) return;
        EXPECT_EQ(platform::GetCapture(), HWND::None);
        QTest::keyClick(menu, Qt::Key_S);
    });
    poll.start(1);
    ClickStage({30, 30}, Qt::RightButton);
    EXPECT_EQ(Listed(), "Under Over* Apart");

    auto* selector = static_cast<CSelector*>(Stage().findChild<QListWidget*>());
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->count(), 2);
    selector->SelectItems(1);
    EXPECT_EQ(Listed(), "Under* Over* Apart");
}

TEST_F(Editor, ZoomsWithinItsLimitsAboutTheMiddleAndScrollsByWheel) {
    Open("");
    const auto* bar = static_cast<CViewToolBar*>(FindControl(*m_frame, IDR_VIEW_BAR));
    Press("Ctrl+5");
    ClickStage({100, 100});
    EXPECT_EQ(bar->GetZoom(), 2);
    while (Run(ID_VIEW_ZOOM_IN)) continue;
    EXPECT_EQ(bar->GetZoom(), 16);
    while (Run(ID_VIEW_ZOOM_OUT)) continue;
    EXPECT_EQ(bar->GetZoom(), 0.05F);

    Retype(FindControl(*m_frame, ID_VIEW_ZOOM_LEVEL), "400");
    Press("Return");
    EXPECT_EQ(Stage().GetZoom(), 4);
    const RECT client = platform::GetClientRect(Stage().Handle());
    POINT middle{client.Width() / 2, client.Height() / 2};
    platform::SendMessage(Stage().Handle(), SCM_GETBMPCOORDS, 0, &middle);
    EXPECT_NEAR(middle.x, 320, 20);

    const auto position = [&] { return platform::GetScrollBar(Stage().Handle(), platform::Bar::Vertical).pos; };
    const LONG before = position();
    QWheelEvent down({50, 50}, {}, {}, {0, -QWheelEvent::DefaultDeltasPerStep}, {}, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Stage(), &down);
    Settle();
    EXPECT_GT(position(), before);

    Tabs().ShowTab(CSceneFrameWnd::MarkupTab);
    EXPECT_FALSE(IsEnabled(ID_VIEW_ZOOM_ACTUAL));
}

TEST_F(Editor, ChangedSettingsReachEveryFrame) {
    Open("");
    g_GlobalSettings->GridSize = 0;
    g_GlobalSettings->GridColor1 = 0x0000FF;
    platform::SendMessage(m_editor->GetFrameManager().GetSafeHwnd(), WM_APP_SETTINGS_CHANGED, 0,
                          settings::GridSize | settings::GridColors);
    EXPECT_EQ(PixelAt({1, 1}), kRed);
}

TEST_F(Editor, ABackgroundThatCannotBeLoadedSaysWhy) {
    Open(R"(<BACKGROUND name="Sky" src="missing.mpg"/>)");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_messageBoxes.empty(); }));
    EXPECT_THAT(TakeMessage(), HasSubstr("Background can't be displayed"));
}

}  // namespace
}  // namespace test
