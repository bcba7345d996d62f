// What dialogs, menus and tools change reaches the document and every view, and undo takes it back.

#include <Mordane/Exception.h>
#include <Tavrel/dialogs/attributes/BackgroundDlg.h>
#include <Tavrel/dialogs/attributes/ImageAttributeDlg.h>
#include <support/media/Media.h>

#include <QContextMenuEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include "EditorFixture.h"

namespace test {
namespace {

using Editing = EditorFixture;

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

TEST_F(Editing, AnImageIsHiddenAndGivenARollover) {
    WritePicture(ScratchPath("green.png"), 40, 30, {kGreen});
    Open(Image("A", 10, 20));
    const QTreeWidgetItem& row = *m_frame->GetObjectList().topLevelItem(0);
    ClickObject(0);
    Press("Alt+Return", [](QWidget& dialog) {
        QTest::keyClicks(FindControl(dialog, CImageAttributeDlg::IDC_VISIBLE), "false");
        Click(FindControl(dialog, IDOK));
    });
    EXPECT_EQ(PixelAt({20, 30}), PixelAt({220, 30}));
    EXPECT_EQ(row.toolTip(0), "Hidden");
    Press("Ctrl+Z");
    EXPECT_EQ(row.toolTip(0), "");

    Press("Alt+Return", [](QWidget& dialog) {
        Retype(FindControl(dialog, CImageAttributeDlg::IDC_ROLLOVER), "green.png");
        Click(FindControl(dialog, IDOK));
    });
    ClickStage({300, 300});
    Run(ID_MODE_ROLLOVER);
    const auto colorUnderPointer = [&] {
        for (const int x : {300, 20}) Mouse(QEvent::MouseMove, {x, 30}, Qt::NoButton);
        return PixelAt({20, 30});
    };
    EXPECT_EQ(colorUnderPointer(), kGreen);
    Press("Ctrl+Z");
    EXPECT_EQ(colorUnderPointer(), kRed);
}

// The status bar shows the selected picture's name and place; a name too long for it is elided in its middle, and
// neither it nor taking it back moves the frame's edges.
TEST_F(Editing, ALongNameInTheStatusBarWidensNothing) {
    const std::string loaded(300, 'M');
    Open(Image("A", 10, 20) + Image(loaded, 60, 20));
    const QRect frame = m_frame->geometry();
    const int narrowest = m_frame->minimumSizeHint().width();
    const auto shown = [&] {
        Settle();
        EXPECT_EQ(m_frame->geometry(), frame);
        EXPECT_EQ(m_frame->minimumSizeHint().width(), narrowest);
        for (const QLabel* label : m_frame->statusBar()->findChildren<QLabel*>()) {
            if (label->text().endsWith(u"z 0")) return label->text();
        }
        return QString();
    };

    ClickObject(1);
    const QString elided = shown();
    EXPECT_TRUE(elided.startsWith(u'M')) << elided.toStdString();
    EXPECT_TRUE(elided.contains(QChar(0x2026)));
    EXPECT_TRUE(elided.endsWith(u"60   y 20   z 0")) << elided.toStdString();
    Screenshot(*m_frame, "long-name");

    ClickObject(0);
    EXPECT_EQ(shown(), "A    x 10   y 20   z 0");
    const std::string typed(255, 'W');
    Press("Alt+Return", [&](QWidget& dialog) {
        Retype(FindControl(dialog, CImageAttributeDlg::IDC_NAME), QString::fromStdString(typed));
        Click(FindControl(dialog, IDOK));
    });
    EXPECT_TRUE(shown().contains(QChar(0x2026)));
    Press("Ctrl+Z");
    EXPECT_EQ(shown(), "A    x 10   y 20   z 0");
}

TEST_F(Editing, TheBackgroundIsPlacedColouredAndResized) {
    Open(R"(<BACKGROUND name="Sky" src="red.png" mode="0" x="20" y="30" width="100" height="60" color="255"/>)");
    const std::string before = Text();
    const auto background = [&] { return m_frame->GetDocument().Read<tBackgroundData>(Scene().GetBackgroundObject()); };
    Press("Ctrl+B", [](QWidget& dialog) {
        QTest::keyClicks(FindControl(dialog, CBackgroundDlg::IDC_X_MODE), "C");  // Centered
        Click(FindControl(dialog, IDOK));
    });
    EXPECT_EQ(Shown("Sky"), QRect(270, 30, 100, 60));

    tBackgroundData green = background();
    green.color.SetLong(0x00FF00);
    ASSERT_EQ(Scene().SetObjectAttributes(green), S_OK);
    EXPECT_EQ(PixelAt({500, 300}), kGreen);

    ClickObject(0);
    Run(ID_MODE_RESIZE);
    Drag({370, 90}, {410, 110});
    EXPECT_EQ(background().width.GetLong(), 140);
    EXPECT_EQ(background().height.GetLong(), 80);
    EXPECT_EQ(Shown("Sky"), QRect(250, 30, 140, 80)) << "it stays centred";

    for (int step = 0; step < 3; ++step) Press("Ctrl+Z");
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Shown("Sky"), QRect(20, 30, 100, 60));
    EXPECT_EQ(PixelAt({500, 300}), kBlue);
}

// Makes every move that has reached the document fail, and lets previews pass.
class RefusingView final : public CView {
public:
    explicit RefusingView(CSceneFrameWnd& frame)
        : CView(frame.GetDocument(), frame), m_text(m_document.Scene().SerializeString()) {}

    void Update(Hint hint, const void*) override {
        if (hint == Hint::PositionChanged && m_document.Scene().SerializeString() != m_text) WmxThrow(E_OUTOFMEMORY);
    }

private:
    std::u16string m_text;
};

TEST_F(Editing, AnEditThatFailsIsReportedAndLeavesNoTraceInTheViews) {
    Open(Image("A", 10, 20));
    const std::string before = Text();
    const RefusingView refusing(*m_frame);
    const auto expectRefused = [&] {
        EXPECT_NE(TakeMessage(), "");
        EXPECT_EQ(Text(), before);
        EXPECT_EQ(Shown("A").topLeft(), QPoint(10, 20));
        EXPECT_THAT(Listed().toStdString(), testing::StartsWith("A"));
        EXPECT_FALSE(IsEnabled(ID_EDIT_UNDO));
        EXPECT_FALSE(m_frame->isWindowModified());
    };
    Drag({20, 30}, {120, 30});
    expectRefused();
    Press("Alt+Return", [](QWidget& dialog) {
        Retype(FindControl(dialog, CImageAttributeDlg::IDC_NAME), "Other");
        Retype(FindControl(dialog, CImageAttributeDlg::IDC_X), "300");
        Click(FindControl(dialog, IDOK));
    });
    expectRefused();
}

// Cannot follow any change of the modified state.
class StateRefusingView final : public CView {
public:
    explicit StateRefusingView(CSceneFrameWnd& frame) : CView(frame.GetDocument(), frame) {}

    void Update(Hint hint, const void*) override {
        if (hint == Hint::ModifiedChanged) WmxThrow(E_OUTOFMEMORY);
    }
};

TEST_F(Editing, AViewThatFailsOnceTheEditStandsIsShownAndTheEditKept) {
    Open(Image("A", 10, 20));
    const std::string before = Text();
    const StateRefusingView refusing(*m_frame);
    const auto expectShown = [&] {
        EXPECT_THAT(TakeMessage(), testing::StartsWith("The change was made, but a view"));
    };
    Drag({20, 30}, {120, 30});
    expectShown();
    const std::string moved = Text();
    EXPECT_NE(moved, before);
    EXPECT_EQ(Shown("A").topLeft(), QPoint(110, 20));
    EXPECT_TRUE(m_frame->isWindowModified()) << "the older views are told all the same";

    Press("Ctrl+Z");
    expectShown();
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Shown("A").topLeft(), QPoint(10, 20));
    EXPECT_FALSE(m_frame->isWindowModified());
    EXPECT_FALSE(IsEnabled(ID_EDIT_UNDO));
}

TEST_F(Editing, TheMenusOfTheListAndOfTheToolBarsDoWhatIsChosen) {
    Open(Image("A", 10, 20) + Image("B", 100, 20));
    const auto choose = [](const std::function<void()>& open, std::vector<Qt::Key> keys) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                for (const Qt::Key key : keys) QTest::keyClick(menu, key);
            }
        });
        poll.start(1);
        open();
        Settle();
    };
    ClickObject(0);
    QContextMenuEvent request(QContextMenuEvent::Mouse, {5, 5}, {5, 5});
    choose([&] { QApplication::sendEvent(m_frame->GetObjectList().viewport(), &request); }, {Qt::Key_D});
    EXPECT_EQ(Listed(), "B");

    const auto shownBars = [&] {
        return std::ranges::count_if(m_frame->findChildren<QToolBar*>(), &QWidget::isVisible);
    };
    const auto before = shownBars();
    for (const int hidden : {1, 0}) {
        choose([&] { QTest::mouseClick(FindControl(*m_frame, IDR_MAIN_BAR), Qt::RightButton); },
               {Qt::Key_Down, Qt::Key_Return});
        EXPECT_EQ(shownBars(), before - hidden);
    }
}

TEST_F(Editing, TheZoomBandFillsTheStageWithWhatItEncloses) {
    Open(Image("A", 300, 200));
    Run(ID_MODE_ZOOM);
    Drag({300, 200}, {380, 260});
    const RECT client = platform::GetClientRect(Stage().Handle());
    EXPECT_NEAR(Stage().GetZoom(), std::min(client.Width() / 80.0, client.Height() / 60.0), 0.5);
    POINT corner{};
    platform::SendMessage(Stage().Handle(), SCM_GETBMPCOORDS, 0, &corner);
    EXPECT_LE((QPoint(corner.x, corner.y) - QPoint(300, 200)).manhattanLength(), 2);
}

TEST_F(Editing, ZoomingByWheelKeepsThePointUnderThePointer) {
    Open("");
    Stage().SetZoom(4);
    const QPoint pointer(200, 150);
    const auto scenePoint = [&] {
        POINT point = POINT{pointer.x(), pointer.y()} - platform::GetClientArea(Stage().Handle()).TopLeft();
        platform::SendMessage(Stage().Handle(), SCM_GETBMPCOORDS, 0, &point);
        return QPointF(point.x, point.y);
    };
    const QPointF before = scenePoint();
    QWheelEvent up(pointer, {}, {}, {0, QWheelEvent::DefaultDeltasPerStep}, {}, Qt::ControlModifier, Qt::NoScrollPhase,
                   false);
    QApplication::sendEvent(&Stage(), &up);
    Settle();
    EXPECT_GT(Stage().GetZoom(), 4);
    EXPECT_LT((scenePoint() - before).manhattanLength(), 2);
}

}  // namespace
}  // namespace test
