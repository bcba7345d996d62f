#include <Ondrix/Ondrix.h>
#include <Tavrel/controls/SplitterWndEx.h>
#include <Tavrel/controls/Tab.h>
#include <Tavrel/controls/ZTreeCtrl.h>

#include <QApplication>
#include <QBoxLayout>
#include <QListWidget>
#include <QTabBar>

#include <cstring>

#include "Listener.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Panes = test::UiTest;

class CTitledView : public CTargetWidget {
    LRESULT OnMessage(UINT message, WPARAM, LPARAM buffer) override {
        if (message == 0xC01) std::strcpy(platform::FromParam<char*>(buffer), "Stage");
        return message == 0xC00 ? 5 : 0;
    }
};

TEST_F(Panes, TabsTakeTheirTitlesFromTheViewsAndTellTheFrame) {
    CListener frame;
    CTab tabs;
    ASSERT_TRUE(tabs.CreateStatic(&frame, 1));
    (new QVBoxLayout(&frame))->addWidget(&tabs);
    frame.resize(10, 100);
    test::Activate(frame);
    tabs.ShowTab(1);

    QWidget* stage = tabs.CreateView<CTitledView>(IDI_STAGE, IDI_STAGE);
    auto* markup = new QWidget;
    markup->setWindowTitle("Markup");
    tabs.AddView(markup, IDI_MARKUP, IDI_MARKUP);
    tabs.CreateView<QWidget>(IDI_WARNING, IDI_ERROR);
    EXPECT_THAT((std::array{tabs.tabText(0), tabs.tabText(1), tabs.tabText(2)}), ElementsAre("Stage", "Markup", "..."));
    EXPECT_EQ(tabs.GetActiveView(), nullptr);
    EXPECT_THAT(frame.Take(), IsEmpty());

    frame.resize(500, 100);
    tabs.ShowTab(0);
    tabs.ShowTab(4);
    EXPECT_EQ(tabs.GetActiveView(), stage);
    EXPECT_THAT(frame.Take(), ElementsAre(Message{0xC02, 0, 0}));

    QApplication::processEvents();
    QTabBar* strip = tabs.tabBar();
    EXPECT_EQ(strip->mapTo(&tabs, strip->tabRect(2).topRight()).x(), tabs.width() - 1);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
    EXPECT_EQ(tabs.GetActiveTab(), 2);
    EXPECT_THAT(frame.Take(), ElementsAre(Message{0xC02, 0, 0}));
    EXPECT_FALSE(stage->isVisible());
    EXPECT_EQ(QRect(markup->mapTo(&tabs, QPoint()), markup->size()), tabs.rect().adjusted(0, 28, 0, 0));
}

TEST_F(Panes, TabsShareTheLackOfRoom) {
    EXPECT_THAT(CTab::TabWidths({40, 60}, 178), ElementsAre(71, 91));
    EXPECT_THAT(CTab::TabWidths({40, 60}, 157), ElementsAre(61, 81));
    EXPECT_THAT(CTab::TabWidths({}, 0), IsEmpty());
}

TEST_F(Panes, AHiddenRowAndColumnComeBackWithTheirSizes) {
    CSplitterWndEx splitter(2, 2);
    QWidget* corner = splitter.CreateView<QWidget>(0, 0, {120, 0});
    QWidget* main = splitter.CreateView<QWidget>(0, 1, {0, 0});
    splitter.CreateView<QWidget>(1, 0, {120, 80});
    QWidget* bottom = splitter.CreateView<QWidget>(1, 1, {0, 80});
    splitter.resize(502, 402);
    test::Activate(splitter);
    EXPECT_EQ(main->size(), QSize(380, 320));

    splitter.HideColumn(0);
    splitter.HideColumn(1);
    splitter.HideRow(1);
    QApplication::processEvents();
    EXPECT_EQ(splitter.GetHidedColumn(), 0);
    EXPECT_EQ(splitter.GetHidedRow(), 1);
    EXPECT_EQ(main->size(), QSize(502, 402));

    splitter.ShowColumn();
    splitter.ShowRow();
    QApplication::processEvents();
    EXPECT_EQ(corner->size(), QSize(120, 320));
    EXPECT_EQ(bottom->size(), QSize(380, 80));
    splitter.HideColumn(0);
    splitter.ShowColumn(200);
    EXPECT_EQ(bottom->width(), 300);
    EXPECT_EQ(splitter.GetHidedColumn(), -1);
}

TEST_F(Panes, NestedSplittersShareTheSiteAndPassTheActivationRound) {
    CSplitterWndEx site(1, 1);
    CSplitterWndEx outer(1, 2);
    void* found = &site;
    EXPECT_EQ(outer.GetSite(IID_IUnknown, &found), E_FAIL);
    EXPECT_EQ(found, &site);

    outer.SetSite(&site);
    QWidget* left = outer.CreateView<QListWidget>(0, 0, {});
    auto* inner = outer.CreateView<CSplitterWndEx>(0, 1, {}, 2, 1);
    QWidget* top = inner->CreateView<QListWidget>(0, 0, {});
    QWidget* bottom = inner->CreateView<QListWidget>(1, 0, {});
    EXPECT_EQ(inner->GetSite(IID_IObjectWithSite, &found), S_OK);
    EXPECT_EQ(found, static_cast<IObjectWithSite*>(&site));

    test::Activate(outer);
    outer.SetActivePane(0, 0);
    for (QWidget* expected : {top, bottom, left}) {
        inner->ActivateNext();
        EXPECT_TRUE(expected->hasFocus());
    }
    outer.ActivateNext(true);
    EXPECT_EQ(outer.GetActivePane(), inner);
    EXPECT_EQ(inner->GetActivePane(), bottom);
}

TEST_F(Panes, TheTreeControlInsertsThroughItsWindow) {
    InitWindowClass();
    {
        CZTreeCtrl tree;
        const TreeNode root = tree.InsertItem("Scene");
        EXPECT_NE(root, TreeNode::None);
        EXPECT_NE(tree.InsertItem("Image1", root), root);
    }
    UninitWindowClass();
}

}  // namespace
