#include <Tavrel/dialogs/attributes/EventAttributeDlgs.h>
#include <Tavrel/dialogs/attributes/TimerAttributeDlg.h>

#include <QCheckBox>

#include "AttributeFixture.h"

using namespace test;

namespace {

using Timer = CTimerAttributeDlg;
using SmallDialogs = AttributeFixture;

TEST_F(SmallDialogs, AnInfiniteTimerHasNoNumberUntilItIsUnchecked) {
    tTimerData timer;
    timer.repeat.SetInfiniteLong(-1);
    Edit<Timer>(timer, [&] {
        EXPECT_TRUE(Item<QCheckBox>(Timer::IDC_INFINITE)->isChecked());
        EXPECT_FALSE(Item(Timer::IDC_NUMBER)->isEnabled());
        EXPECT_EQ(Text(Timer::IDC_NUMBER), "1");
        Screenshot(*m_dialog, "timer");
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(timer.name.GetTSTR(), "Timer1");
    EXPECT_EQ(timer.repeat.GetLong(), -1);
    ASSERT_EQ(m_scene->AddSceneObject(timer, nullptr), S_OK);

    Edit<Timer>(timer, [&] {
        Click(Item(Timer::IDC_INFINITE));
        Type(Timer::IDC_NUMBER, "12");
        Type(Timer::IDC_PERIOD, "9999999");
        Pick(Timer::IDC_AUTOSTART, "false");
        EXPECT_EQ(TabOrder(), (std::vector{1027, 1001, 1030, 1002, 1, 2, 1000}));
        Click(Item(IDOK));
    });
    ASSERT_EQ(m_scene->SetObjectAttributes(timer), S_OK);
    const auto stored = m_scene.Read<tTimerData>(timer.object);
    EXPECT_EQ(stored.repeat.GetLong(), 12);
    EXPECT_EQ(stored.period.GetLong(), 3600000);
    EXPECT_FALSE(stored.autostart.GetBool());
    EXPECT_TRUE(TakePreviews().empty());
}

TEST_F(SmallDialogs, AnEmptyPeriodStaysForEnterAndTakesTheDefaultWhenLeft) {
    for (const bool left : {false, true}) {
        tTimerData timer;
        timer.period.SetLong(250);
        Edit<Timer>(timer, [&] {
            Type(Timer::IDC_PERIOD, "");
            if (left) Press(Qt::Key_Tab);
            Press(Qt::Key_Return);
        });
        EXPECT_EQ(timer.period.GetLong(), left ? 0 : 250);
    }
}

TEST_F(SmallDialogs, AnEmptyNameIsRefusedByOk) {
    tBackgroundEventData event;
    event.InitData();
    Edit<CBackgroundEventAttributeDlg>(event, [&] {
        EXPECT_EQ(Text(CObjectAttributeDlg::IDC_NAME), "BackgroundEvent1");
        Screenshot(*m_dialog, "background-event");
        Type(CObjectAttributeDlg::IDC_NAME, "");
        Click(Item(IDOK));
        EXPECT_EQ(TakeMessage(), "Object name is invalid.");
        Type(CObjectAttributeDlg::IDC_NAME, "Cue 1!");
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(event.name.GetTSTR(), "Cue1");
}

TEST_F(SmallDialogs, ABrowserEventHasANumber) {
    using Dlg = CBrowserEventAttributeDlg;
    tBrowserEventData event;
    event.InitData();
    Edit<Dlg>(event, [&] {
        EXPECT_EQ(Text(Dlg::IDC_EVENT), "0");
        Screenshot(*m_dialog, "browser-event");
        Type(Dlg::IDC_EVENT, "999999999");
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(event.name.GetTSTR(), "BrowserEvent1");
    EXPECT_EQ(event.event.GetLong(), 268435455);
    EXPECT_EQ(m_scene->AddSceneObject(event, nullptr), S_OK);
}

}  // namespace
