#include <Tavrel/Pictures.h>
#include <Tavrel/controls/ButtonEx.h>
#include <Tavrel/controls/ListCtrlEx.h>
#include <Tavrel/controls/Selector.h>
#include <Tavrel/controls/SliderCtrlEx.h>
#include <Tavrel/controls/TreeCtrlEx.h>
#include <Tavrel/controls/ZButtonCC.h>
#include <Tavrel/controls/ZToolTip.h>

#include <QBoxLayout>
#include <QLabel>
#include <QScreen>

#include "Listener.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Controls : public test::UiTest {
protected:
    template <class Control>
    Control& Add() {
        auto* control = new Control;
        m_row->addWidget(control);
        return *control;
    }

    CListener m_parent;
    QHBoxLayout* m_row = new QHBoxLayout(&m_parent);
};

TEST_F(Controls, ButtonsShowTheirIconsAndColours) {
    auto& colour = Add<CZButtonCC>();
    auto& browse = Add<CButtonEx>();
    auto& plain = Add<CButtonEx>();
    const QIcon normal = WmxLoadIcon(IDI_BROWSE);
    const QIcon focused = WmxLoadIcon(IDI_BROWSE_FOCUSED);
    browse.SetIcons(normal, focused);
    plain.SetIcons(normal, {});
    test::Activate(m_parent);

    browse.setFocus();
    EXPECT_EQ(browse.icon().cacheKey(), focused.cacheKey());
    plain.setFocus();
    EXPECT_EQ(browse.icon().cacheKey(), normal.cacheKey());
    EXPECT_EQ(plain.icon().cacheKey(), normal.cacheKey());

    colour.SetBackgroundColor(0x2080FF);
    EXPECT_EQ(colour.grab().toImage().pixelColor(colour.rect().center()), QColor(0xFF, 0x80, 0x20));
    test::Screenshot(m_parent, "buttons");
}

TEST_F(Controls, ListPassesCommandsOnAndSliderReportsTheFocus) {
    auto& list = Add<CListCtrlEx>();
    auto& slider = Add<CSliderCtrlEx>();
    std::vector<std::pair<UINT, QWidget*>> reports;
    m_parent.onNotify = [&](const tControlNotification& head) {
        reports.emplace_back(head.code, static_cast<const tSliderFocusNotification&>(head).other);
    };
    test::Activate(m_parent);
    slider.setFocus();
    list.setFocus();
    EXPECT_THAT(reports, ElementsAre(std::pair(1U, &list), std::pair(0U, &list)));

    m_parent.disabled = {7};
    EXPECT_FALSE(SendCommand(&list, 7));
    EXPECT_TRUE(SendCommand(&list, 8));
    EXPECT_THAT(m_parent.messages, ElementsAre(Message{WM_COMMAND, 8, 0}));
}

TEST_F(Controls, OnlyLeavesOfASourceTreeAreDroppedAndOnlyOnTheTarget) {
    auto& source = Add<CTreeCtrlEx>();
    auto& target = Add<CTreeCtrlEx>();
    auto* branch = new QTreeWidgetItem(&source, {"OnClick"});
    auto* leaf = new QTreeWidgetItem(branch, {"Start"});
    source.expandAll();
    test::Activate(m_parent);

    std::vector<UINT> codes;
    m_parent.onNotify = [&](const tControlNotification& head) {
        codes.push_back(head.code);
        if (head.code != TVXN_DROP) return;
        EXPECT_EQ(static_cast<const tTreeDropNotification&>(head).item, leaf);
    };
    const auto drag = [&](QTreeWidgetItem* item, QPoint to) {
        QTest::mousePress(source.viewport(), Qt::LeftButton, {}, source.visualItemRect(item).center());
        EXPECT_EQ(source.currentItem(), item);
        QTest::mouseMove(source.viewport(), to);
        QTest::mouseRelease(source.viewport(), Qt::LeftButton, {}, to);
        EXPECT_FALSE(source.IsDragging());
        return std::exchange(codes, {});
    };
    const QPoint onTarget = source.viewport()->mapFrom(&m_parent, target.geometry().center());

    EXPECT_THAT(drag(leaf, onTarget), IsEmpty());
    source.SetDDInfo(CTreeCtrlEx::kDragSource, &target);
    EXPECT_THAT(drag(branch, onTarget), IsEmpty());
    EXPECT_THAT(drag(leaf, {20, 150}), ElementsAre(2));
    EXPECT_THAT(drag(leaf, onTarget), ElementsAre(2, 1));
    EXPECT_EQ(leaf->parent(), branch);
    EXPECT_EQ(target.topLevelItemCount(), 0);
}

TEST_F(Controls, ToolTipsStandBesideThePointAndCutLongLines) {
    test::Activate(m_parent);
    CZToolTipAddEvent action;
    action.Create(&m_parent, 300, 500, 80);
    action.ShowTT({0, {100, 120}, "Starts the timer.\nIt runs until it is stopped.", "Type  :  Method"});
    EXPECT_EQ(action.geometry().topLeft(), QPoint(150, 120));
    EXPECT_LT(action.height(), 100);
    test::Screenshot(action, "tip-action");
    const QRect screen = action.screen()->availableGeometry();
    const QPoint nearTheEdge(screen.right() - 60, 120);
    action.ShowTT({0, nearTheEdge, "Starts the timer.", "Type  :  Method"});
    EXPECT_TRUE(screen.contains(action.geometry()));
    EXPECT_FALSE(action.geometry().contains(nearTheEdge));

    CZToolTipNCB line;
    line.Create(&m_parent, 100, 29, 10, 5);
    const auto shown = [&](const char* text, bool ellipsis) {
        line.ShowTT({0, {100, 200}, text, "Line : 12", ellipsis});
        return line.GetText();
    };
    EXPECT_EQ(shown("0123456789", false), "0123456789");
    EXPECT_EQ(shown("short", true), "short...");
    EXPECT_EQ(shown("while (i < 3) {", false), "while (i <...");
    EXPECT_EQ(line.GetTitle(), "Line : 12 ");
    EXPECT_TRUE(QTest::qWaitFor([&] { return line.GetSway() > 0; }));
    test::Screenshot(line, "tip-line");

    const QTreeWidgetItem item;
    line.SetItemTool(&item);
    line.HideTT();
    EXPECT_FALSE(line.isVisible());
    EXPECT_EQ(line.GetItemTool(), nullptr);
}

class Selector : public Controls {
protected:
    static constexpr WPARAM kFirstValue = 0x7F0000000000;  // as large as an address

    void Open() {
        test::Activate(m_parent);
        m_selector = CSelector::Create({10, 10}, m_parent);
        for (int row = 0; row < 4; ++row) {
            m_selector->AddItem(QStringLiteral("Image%1").arg(row + 1), kFirstValue + row, row == 1);
        }
        test::Activate(*m_selector);
    }

    void Click(int row, int x, Qt::KeyboardModifiers modifiers = {}) {
        const int height = m_selector->sizeHintForRow(0);
        QTest::mouseClick(m_selector->viewport(), Qt::LeftButton, modifiers, {x, row * height + height / 2});
    }

    bool IsGone() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !m_selector;
    }

    static Message Row(int row, bool on) { return {0x2417, kFirstValue + row, on}; }
    const Message kBegin{0x240A, 0, 0};
    const Message kEnd{0x240A, 1, 0};
    QPointer<CSelector> m_selector;
};

TEST_F(Selector, TogglesARowOrTheWholeSelection) {
    Open();
    Click(0, 40);
    Click(2, 40, Qt::ShiftModifier);
    EXPECT_THAT(m_parent.Take(), IsEmpty());
    test::Screenshot(*m_selector, "selector");
    // Its own title bar, which no window manager can give buttons to maximise it, and which leaves room for the title.
    EXPECT_TRUE(m_selector->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(m_selector->maximumSize(), m_selector->size()) << "a window manager could maximise it";
    const auto* title = m_selector->findChild<QLabel*>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Selector");
    EXPECT_GE(title->width(), title->sizeHint().width());
    EXPECT_EQ(m_selector->viewport()->y(), title->parentWidget()->geometry().bottom() + 1);

    Click(1, 16);
    EXPECT_THAT(m_parent.Take(), ElementsAre(kBegin, Row(0, false), Row(1, false), Row(2, false), kEnd));
    Click(3, 8);
    EXPECT_THAT(m_parent.Take(), ElementsAre(kBegin, Row(3, true), kEnd));
    Click(6, 8);
    EXPECT_THAT(m_parent.Take(), IsEmpty());
    QTest::keyClick(m_selector, Qt::Key_Space);
    EXPECT_THAT(m_parent.Take(), ElementsAre(kBegin, Row(0, true), Row(1, true), Row(2, true), kEnd));
}

TEST_F(Selector, OutlivesAMessageBoxThatItsOwnerOpensDuringAChange) {
    struct : CTargetWidget {
        LRESULT OnMessage(UINT message, WPARAM, LPARAM) override {
            if (message == WM_SELECTOR_ITEM) ShowMessageBox(this, "Failed");
            return ++messages;
        }
        int messages = 0;
    } owner;
    SetMessageBoxHandler({});
    test::Activate(owner);
    m_selector = CSelector::Create({10, 10}, owner);
    m_selector->AddItem("Image1", 1, false);
    test::Activate(*m_selector);

    const test::ModalUser user([](QWidget& box) { QTimer::singleShot(0, &box, &QWidget::close); });
    Click(0, 8);
    EXPECT_EQ(owner.messages, 3);
    EXPECT_TRUE(IsGone());
}

TEST_F(Selector, WidthFollowsTheLastRow) {
    Open();
    m_selector->AddItem(QString(200, u'W'), 0, false);
    EXPECT_EQ(m_selector->size(), QSize(402, 198));
    m_selector->AddItem("a", 0, false);
    EXPECT_EQ(m_selector->size(), QSize(102, 198));
}

TEST_F(Selector, ClosesOnEscapeEnterAndLossOfFocus) {
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        Open();
        QTest::keyClick(m_selector, key);
        EXPECT_TRUE(IsGone());
    }
    Open();
    test::Activate(m_parent);
    EXPECT_TRUE(QTest::qWaitFor([&] { return IsGone(); }));
}

}  // namespace
