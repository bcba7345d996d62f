#include <Tavrel/dialogs/attributes/EventAttributeDlgs.h>
#include <Tavrel/dialogs/attributes/ImageAttributeDlg.h>
#include <Tavrel/dialogs/attributes/TimerAttributeDlg.h>

#include <QCheckBox>

#include "AttributeFixture.h"

using namespace test;

namespace {

using Timer = CTimerAttributeDlg;

class SmallDialogs : public AttributeFixture {
protected:
    // Types a bad number into the field and confirms the dialog in each way: a click on OK, Return, and Tab onto OK
    // then Space. Each tells of it and keeps the dialog open with the field's last good number; a good one is taken.
    template <class Dialog, class Data>
    void ConfirmABadNumber(Data& data, int field, const QString& kept) {
        const std::function<void()> confirmations[] = {
            [&] { Click(Item(IDOK)); },
            [&] { ClickSlowly(Item(IDOK)); },
            [&] { Press(Qt::Key_Return); },
            [&] {
                while (m_dialog->focusWidget() != Item(IDOK)) Press(Qt::Key_Tab);
                Press(Qt::Key_Space);
            },
        };
        const int result = Edit<Dialog>(data, [&] {
            for (const auto& confirm : confirmations) {
                Type(field, "19x");
                confirm();
                QApplication::processEvents();
                EXPECT_EQ(TakeMessage(), "Please enter an integer.");
                EXPECT_TRUE(m_dialog->isVisible());
                EXPECT_EQ(Text(field), kept);
                EXPECT_TRUE(Item(field)->hasFocus());
            }
            Type(field, "21");
            Click(Item(IDOK));
        });
        EXPECT_EQ(result, IDOK);
    }

    // Types a bad number as the timer's repeat count and leaves the dialog by Escape and by a click on Cancel: neither
    // tells of the number, and the count stays.
    void CancelABadNumber(tTimerData& timer) {
        const LONG kept = timer.repeat.GetLong();
        const std::function<void()> cancellations[] = {
            [&] { Press(Qt::Key_Escape); },
            [&] { ClickSlowly(Item(IDCANCEL)); },
        };
        for (const auto& cancel : cancellations) {
            const int result = Edit<Timer>(timer, [&] {
                Type(Timer::IDC_NUMBER, "19x");
                cancel();
                QApplication::processEvents();
                EXPECT_TRUE(m_messageBoxes.empty());
                if (m_dialog->isVisible()) Press(Qt::Key_Escape);
            });
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_TRUE(std::exchange(m_messageBoxes, {}).empty());
            EXPECT_EQ(timer.repeat.GetLong(), kept);
        }
    }

    // A click as a hand makes it: the press takes the focus, and what that posts is handled before the release.
    static void ClickSlowly(QWidget* button) {
        const QPoint middle(button->width() / 2, button->height() / 2);
        QTest::mousePress(button, Qt::LeftButton, {}, middle);
        QApplication::processEvents();
        QTest::mouseRelease(button, Qt::LeftButton, {}, middle);
    }
};

TEST_F(SmallDialogs, EveryWayOfConfirmingReportsABadNumber) {
    tTimerData timer;
    timer.name.SetTSTR("Wind");
    timer.period.SetLong(40);
    timer.repeat.SetLong(200);
    ConfirmABadNumber<Timer>(timer, Timer::IDC_NUMBER, "200");
    EXPECT_EQ(timer.repeat.GetLong(), 21);
    ConfirmABadNumber<Timer>(timer, Timer::IDC_PERIOD, "40");
    EXPECT_EQ(timer.period.GetLong(), 21);

    tBrowserEventData event;
    event.InitData();
    event.event.SetLong(7);
    ConfirmABadNumber<CBrowserEventAttributeDlg>(event, CBrowserEventAttributeDlg::IDC_EVENT, "7");
    EXPECT_EQ(event.event.GetLong(), 21);

    // The picture's transparency fields take digits and x; its others, like all of a background's, take nothing that
    // is no number. The opacity is previewed as it is typed, so its last good number is the "19" typed before the x.
    tImageData image;
    image.name.SetTSTR("Boat");
    image.opacity.SetPercent(80);
    ConfirmABadNumber<CImageAttributeDlg>(image, CImageAttributeDlg::IDC_OPACITY, "19");
    EXPECT_EQ(image.opacity.GetPercent(), 21);
}

TEST_F(SmallDialogs, CancellingReportsNoBadNumber) {
    tTimerData timer;
    timer.repeat.SetLong(200);
    CancelABadNumber(timer);
}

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
