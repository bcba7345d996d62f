#include <Tavrel/Pictures.h>
#include <Tavrel/bars/DockBarEx.h>
#include <Tavrel/bars/MenuEx.h>
#include <Tavrel/bars/SceneToolBars.h>
#include <Tavrel/bars/StatusBarEx.h>
#include <Tavrel/controls/EditEx.h>
#include <Tavrel/controls/SplitterWndEx.h>
#include <Tavrel/controls/Tab.h>
#include <support/Failures.h>

#include <QApplication>
#include <QListWidget>
#include <QSlider>

#include <clocale>

#include "Listener.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

Message Command(UINT command) {
    return {WM_COMMAND, command, 0};
}

bool HasPixel(const QIcon& icon, QColor color) {
    const QImage image = icon.pixmap(kSmallIconSize).toImage();
    for (int index = 0; index < image.width() * image.height(); ++index) {
        if (image.pixelColor(index % image.width(), index / image.width()) == color) return true;
    }
    return false;
}

class Bars : public test::UiTest {
protected:
    Bars() {
        m_frame.setMenuBar(m_menu);
        EXPECT_TRUE(m_menu->LoadMenuA(IDR_SCENE_MENU, IDR_ALL_COMMANDS));
        EXPECT_TRUE(m_main.CreateEx(&m_frame, IDR_MAIN_BAR));
        EXPECT_TRUE(m_layout.CreateEx(&m_frame, IDR_LAYOUT_BAR));
        EXPECT_TRUE(m_view.CreateEx(&m_frame, IDR_VIEW_BAR));
        m_frame.setCentralWidget(new QListWidget);
        m_frame.resize(1150, 400);
        test::Activate(m_frame);
        m_frame.Take();
    }

    CEditEx* Field(int id) { return dynamic_cast<CEditEx*>(FindControl(m_frame, id)); }
    QSlider* Slider() { return dynamic_cast<QSlider*>(FindControl(m_frame, 40038)); }
    Message ZoomChanged() { return {WM_COMMAND, 40038, platform::ToParam(&m_view)}; }

    QMenu& OpenMenu(Qt::Key mnemonic) {
        QTest::keyClick(&m_frame, mnemonic, Qt::AltModifier);
        return dynamic_cast<QMenu&>(*QApplication::activePopupWidget());
    }

    TListener<CDockBarEx> m_frame;
    CMenuEx* m_menu = new CMenuEx;
    CToolBarEx m_main;
    CLayoutToolBar m_layout;
    CViewToolBar m_view;
};

TEST_F(Bars, ButtonsSendTheirCommandsAndShowTheirStates) {
    m_frame.disabled = {ID_EDIT_REDO};
    m_frame.checked = {ID_OBJECT_EVENTS};
    test::Click(m_main.widgetForAction(m_main.GetButton(ID_FILE_SAVE)));
    EXPECT_FALSE(m_main.GetButton(ID_EDIT_REDO)->isEnabled());
    EXPECT_TRUE(m_main.GetButton(ID_OBJECT_EVENTS)->isChecked());
    EXPECT_TRUE(m_frame.centralWidget()->hasFocus());
    EXPECT_THAT(m_frame.Take(), ElementsAre(Command(ID_FILE_SAVE)));
}

TEST_F(Bars, ARightClickOnABarAsksForTheContextMenu) {
    QTest::mouseClick(m_main.widgetForAction(m_main.GetButton(ID_FILE_NEW)), Qt::RightButton);
    EXPECT_THAT(m_frame.Take(), ElementsAre(Message{0x5400, 0, 0}));
    QTest::mouseClick(m_frame.centralWidget(), Qt::RightButton);
    EXPECT_THAT(m_frame.Take(), IsEmpty());

    m_view.setMaximumWidth(100);
    QApplication::processEvents();
    QTest::mouseClick(&m_frame, Qt::RightButton, {}, {m_frame.width() - 2, m_view.geometry().center().y()});
    EXPECT_THAT(m_frame.Take(), ElementsAre(Message{0x5400, 0, 0}));
}

TEST_F(Bars, MissingResourcesFail) {
    EXPECT_FALSE(CToolBarEx().CreateEx(&m_frame, 9));
    EXPECT_FALSE(
        CToolBarEx().CreateEx(&m_frame, IDR_MAIN_BAR, 9, 9, 9, 16, 16, Qt::ToolButtonIconOnly, Qt::TopToolBarArea, 1));
    EXPECT_FALSE(CViewToolBar().CreateEx(&m_frame, IDR_MAIN_BAR));
    EXPECT_FALSE(CMenuExPopup().LoadPopupMenu(IDR_SCENE_POPUPS, 99));
    EXPECT_FALSE(CMenuEx().LoadMenuA(9, IDR_MAIN_BAR));
    CMenuEx::UnInitialize();
    EXPECT_TRUE(test::Raised([] { CMenuEx().LoadMenuA(IDR_SCENE_MENU, IDR_MAIN_BAR, 9, 9, 9); }));
}

TEST_F(Bars, TheKeyColourFollowsThePalette) {
    const QColor face(1, 200, 100);
    EXPECT_FALSE(HasPixel(m_view.GetButton(ID_VIEW_ZOOM_IN)->icon(), QColor(191, 191, 191)));
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Button, face);
    QApplication::setPalette(palette);
    QApplication::processEvents();
    EXPECT_TRUE(HasPixel(m_view.GetButton(ID_VIEW_ZOOM_IN)->icon(), face));
    EXPECT_TRUE(HasPixel(CMenuEx::GetPicture(ID_VIEW_ZOOM_IN), face));
}

TEST_F(Bars, MenuItemsTakeThePictureOfTheirButtonUnlessChecked) {
    CMenuEx::UnInitialize();
    ASSERT_TRUE(CMenuEx().LoadMenuA(IDR_SCENE_MENU, IDR_MAIN_BAR));
    m_frame.checked = {ID_OBJECT_EVENTS};
    OpenMenu(Qt::Key_E).close();

    const CMenuItem& redo = *m_menu->FindItem(ID_EDIT_REDO);  // the fifth button, after a separator
    EXPECT_EQ(redo.GetText(), "&Redo");
    EXPECT_EQ(redo.GetAcc(), "Ctrl+Y");
    const QImage cell = WmxLoadBitmap(StripId(IDR_MAIN_BAR, Look::Normal)).copy(64, 0, 16, 16);
    EXPECT_EQ(redo.icon().pixmap(16).toImage(), QPixmap::fromImage(cell).toImage());
    EXPECT_TRUE(m_menu->FindItem(ID_OBJECT_EVENTS)->icon().isNull());
    EXPECT_TRUE(CMenuEx::GetPicture(ID_APP_EXIT).isNull());
}

TEST_F(Bars, TheHighlightOfAMenuItemLeavesOutItsPicture) {
    QMenu& edit = OpenMenu(Qt::Key_E);
    QAction* redo = m_menu->FindItem(ID_EDIT_REDO);
    edit.setActiveAction(redo);
    const QImage menu = edit.grab().toImage();
    const QColor highlight = edit.palette().color(QPalette::Active, QPalette::Highlight);
    const QRect row = edit.actionGeometry(redo);
    EXPECT_EQ(menu.pixelColor(row.topRight() + QPoint(-2, 2)), highlight);
    EXPECT_NE(menu.pixelColor(row.topLeft() + QPoint(2, 2)), highlight);
    EXPECT_NE(menu.pixelColor(row.topRight() + QPoint(-2, -4)), highlight);
    edit.close();
}

TEST_F(Bars, AcceleratorsFollowTheStateOfTheMomentNotThatOfTheLastOpening) {
    m_frame.disabled = {ID_EDIT_UNDO};
    QMenu& edit = OpenMenu(Qt::Key_E);
    EXPECT_FALSE(m_menu->FindItem(ID_EDIT_UNDO)->isEnabled());
    QTest::keyClick(&edit, Qt::Key_R);
    EXPECT_THAT(m_frame.Take(), ElementsAre(Command(ID_EDIT_REDO)));

    m_frame.disabled = {ID_EDIT_REDO};
    QTest::keyClick(&m_frame, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&m_frame, Qt::Key_Y, Qt::ControlModifier);
    m_menu->EnableAccelerators(false);
    QTest::keyClick(&m_frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_THAT(m_frame.Take(), ElementsAre(Command(ID_EDIT_UNDO)));
}

TEST_F(Bars, APopupAsksItsOwnerAndSendsItTheChoice) {
    CMenuExPopup popup;
    ASSERT_TRUE(popup.LoadPopupMenu(IDR_SCENE_POPUPS, 0));
    popup.InsertMenuA(0, 0xFFFE, "&Details");
    popup.InsertMenuA(99, 77, "Se&lect");
    EXPECT_EQ(popup.MapMenuChar(u'd'), 4);
    EXPECT_EQ(popup.MapMenuChar(u'L'), 5);
    EXPECT_EQ(popup.MapMenuChar(u'q'), std::nullopt);

    m_frame.disabled = {ID_EDIT_DELETE};
    QTimer::singleShot(0, &popup, [&] {
        EXPECT_FALSE(popup.actions()[4]->isEnabled());
        QTest::keyClick(&popup, Qt::Key_L);
    });
    popup.TrackPopupMenu({100, 100}, m_frame.centralWidget());
    EXPECT_THAT(m_frame.Take(), ElementsAre(Command(77)));
}

TEST_F(Bars, TheZoomFieldAndSliderFollowEachOtherUnderADecimalComma) {
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    CEditEx* field = Field(40034);
    EXPECT_EQ(field->text(), "100.00%");
    EXPECT_EQ(Slider()->value(), 800);
    for (const auto& [position, text] :
         {std::pair(5, "5.00%"), {400, "52.20%"}, {800, "100.00%"}, {1600, "1600.00%"}}) {
        Slider()->setValue(position);
        EXPECT_EQ(field->text(), text);
        EXPECT_THAT(m_frame.Take(), ElementsAre(ZoomChanged()));
    }

    test::Retype(field, "250");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "250.00%");
    EXPECT_EQ(Slider()->value(), 880);
    EXPECT_EQ(m_view.GetZoom(), 2.5F);
    EXPECT_THAT(m_frame.Take(),
                ElementsAre(Message{0x2900, 0, 0}, ZoomChanged(), Message{0x2901, 0, 0}, ZoomChanged()));

    for (const auto& [typed, shown] : {std::pair("3000", "1600.00%"), {"", "5.00%"}, {"12.5", "12.50%"}}) {
        test::Retype(field, typed);
        m_frame.centralWidget()->setFocus();
        EXPECT_EQ(field->text(), shown);
    }
    m_frame.Take();
    m_view.SetZoom(0.522F);
    EXPECT_EQ(Slider()->value(), 400);
    EXPECT_EQ(field->text(), "52.20%");
    EXPECT_THAT(m_frame.Take(), IsEmpty());
}

TEST_F(Bars, TheSpaceFieldKeepsItsValueInRange) {
    CEditEx* field = Field(40149);
    EXPECT_EQ(FindControl(m_frame, 108), &m_layout);
    EXPECT_EQ(field->text(), "10");
    test::Retype(field, "-99999");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(m_layout.m_nSpace, -10000);
    EXPECT_TRUE(m_frame.hasFocus());
    EXPECT_THAT(m_frame.Take(), ElementsAre(Message{0x2A00, 0, 0}, Message{0x2A01, 0, 0}));
    m_layout.SetSpace(25);
    EXPECT_EQ(field->text(), "25");
}

TEST_F(Bars, AWholeFrameFitsTogether) {
    CToolBarEx insert;
    CToolBarEx tools;
    ASSERT_TRUE(tools.CreateEx(&m_frame, IDR_MODE_BAR, Qt::LeftToolBarArea));
    ASSERT_TRUE(insert.CreateEx(&m_frame, IDR_INSERT_BAR, Qt::LeftToolBarArea));
    auto* panes = new CSplitterWndEx(1, 2);
    panes->CreateView<QListWidget>(0, 0, {200, 0});
    auto* tabs = panes->CreateView<CTab>(0, 1, {});
    for (const auto& [icon, title] : {std::pair(IDI_STAGE, "Stage"), {IDI_MARKUP, "Markup"}}) {
        auto* view = new QWidget;
        view->setWindowTitle(title);
        tabs->AddView(view, icon, icon);
    }
    m_frame.setCentralWidget(panes);
    auto* status = new CStatusBarEx;
    m_frame.setStatusBar(status);
    status->SetPaneText(0, "Ready");
    status->SetPaneText(1, "No errors");
    status->SetPaneIcon(1, WmxLoadIcon(IDI_SUCCESS));
    status->SetHeight(30);
    m_frame.disabled = {ID_EDIT_REDO, ID_EDIT_DELETE, ID_VIEW_ZOOM_ACTUAL};
    m_frame.checked = {ID_MODE_MOVE, ID_VIEW_RULERS};
    for (CToolBarEx* bar : std::initializer_list<CToolBarEx*>{&m_main, &m_view, &tools}) bar->UpdateButtons();
    Slider()->setFocus();
    QTest::qWait(50);  // the status bar lays itself out in several rounds

    EXPECT_EQ(status->height(), 30);
    for (const int id : {40034, 40038, 40149}) EXPECT_TRUE(FindControl(m_frame, id)->isVisible()) << id;
    test::Screenshot(m_frame, "frame");
    for (const Qt::Key key : {Qt::Key_F, Qt::Key_V, Qt::Key_L}) {
        QMenu& menu = OpenMenu(key);
        test::Screenshot(menu, QStringLiteral("menu-") + QChar(key));
        menu.close();
    }
}

}  // namespace
