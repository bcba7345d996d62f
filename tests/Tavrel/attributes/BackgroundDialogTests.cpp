#include <Tavrel/controls/ZButtonCC.h>
#include <Tavrel/dialogs/attributes/BackgroundDlg.h>

#include <QColorDialog>

#include "AttributeFixture.h"

using namespace test;

namespace {

using Dlg = CBackgroundDlg;

class BackgroundDialog : public AttributeFixture {
protected:
    BackgroundDialog() { m_scene->SetBgSize({640, 480}); }

    // 101 x 50 at (5, 6), in blue.
    tBackgroundData Existing(std::int32_t mode = 0) {
        tBackgroundData background;
        background.name.SetTSTR("intro");
        background.src.SetTSTR("films\\intro.mpg");
        background.x.SetLong(5);
        background.y.SetLong(6);
        background.width.SetLong(101);
        background.height.SetLong(50);
        background.color.SetLong(0x0000FF);
        background.mode.SetLong(mode);
        Check(m_scene->AddSceneObject(background, nullptr));
        return m_scene.Read<tBackgroundData>(background.object);
    }

    // "x,y,width,height", with the disabled ones in parentheses.
    QString Geometry() const {
        QStringList fields;
        for (const int id : {Dlg::IDC_X, Dlg::IDC_Y, Dlg::IDC_WIDTH, Dlg::IDC_HEIGHT}) {
            fields.append(Item(id)->isEnabled() ? Text(id) : u'(' + Text(id) + u')');
        }
        return fields.join(u',');
    }

    void PickColor(const QColor& color) const {
        {
            const ModalUser user([&](QWidget& picker) {
                Screenshot(picker, "color");
                static_cast<QColorDialog&>(picker).setCurrentColor(color);
                QTest::keyClick(&picker, Qt::Key_Return);
            });
            Click(Item(Dlg::IDC_COLOR));
        }
        Activate(*m_dialog);
    }
};

TEST_F(BackgroundDialog, ThePlacementSetsAndLocksTheFields) {
    tBackgroundData background = Existing();
    Edit<Dlg>(background, [&] {
        EXPECT_EQ(Geometry(), "5,6,101,50");
        EXPECT_EQ(TabOrder(),
                  (std::vector{1000, 1023, 1026, 1027, 1034, 1192, 1193, 1011, 1058, 1194, 1012, 1059, 1, 2}));
        Pick(Dlg::IDC_X_MODE, "Centered");
        EXPECT_EQ(Geometry(), "(269),6,101,50");
        Screenshot(*m_dialog, "background");
        Pick(Dlg::IDC_X_MODE, "Right");
        Pick(Dlg::IDC_Y_MODE, "Bottom");
        EXPECT_EQ(Geometry(), "(539),(430),101,50");
        Pick(Dlg::IDC_Y_MODE, "Top");
        EXPECT_EQ(Geometry(), "(539),(0),101,50");
        Pick(Dlg::IDC_X_MODE, "Stretched");
        Pick(Dlg::IDC_Y_MODE, "Stretched");
        EXPECT_EQ(Geometry(), "(0),(0),(640),(480)");
        Click(Item(IDOK));
    });
    EXPECT_EQ(TakePreviews(), (Texts{"28 3", "28 2", "28 131074", "28 65538", "28 65540", "28 262148"}));
    EXPECT_EQ(background.mode.GetLong(), 0x00040004);
    EXPECT_EQ(background.width.GetLong(), 640);
    EXPECT_EQ(background.height.GetLong(), 480);
}

TEST_F(BackgroundDialog, OkCentresOnTheSizeThatIsStored) {
    tBackgroundData background = Existing(0x00040003);
    Edit<Dlg>(background, [&] {
        EXPECT_EQ(Geometry(), "(5),(6),101,(480)");
        Type(Dlg::IDC_WIDTH, "9");
        EXPECT_EQ(TakePreviews(), (Texts{"9 9,480", "28 262147"}));
        Type(Dlg::IDC_WIDTH, "99999");
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(background.width.GetLong(), 10000);
    EXPECT_EQ(background.x.GetLong(), -4680);
}

TEST_F(BackgroundDialog, CancelTakesBackAllButTheName) {
    tBackgroundData background = Existing();
    Edit<Dlg>(background, [&] {
        EXPECT_EQ(Item<CZButtonCC>(Dlg::IDC_COLOR)->GetBackgroundColor(), 0xFF0000U);
        Type(Dlg::IDC_VIDEO, "outro.mpg");
        EXPECT_EQ(Text(Dlg::IDC_NAME), "outro");
        PickColor(Qt::green);
        EXPECT_EQ(TakePreviews(), Texts{"27 65280"});
        Pick(Dlg::IDC_X_MODE, "Stretched");
        TakePreviews();
        Click(Item(IDCANCEL));
    });
    EXPECT_EQ(TakePreviews(), (Texts{"5 5,6", "9 101,50", "27 255", "28 0"}));
}

TEST_F(BackgroundDialog, ANewBackgroundIsNamedAfterItsVideoUntilTheUserNamesIt) {
    SaveScene("scene.zeml");
    const std::string clip = WriteFile(ScratchPath("clip.final.mpg"), "");
    tBackgroundData background;
    Edit<Dlg>(background, [&] {
        EXPECT_FALSE(Item(IDOK)->isEnabled());
        EXPECT_EQ(Geometry(), "(0),(0),(640),(480)");
        Type(Dlg::IDC_VIDEO, "2nd.mpg");
        EXPECT_EQ(Text(Dlg::IDC_NAME), "Video2nd");
        Browse(Dlg::IDC_FIND_VIDEO, clip);
        EXPECT_EQ(Text(Dlg::IDC_NAME), "clip");
        EXPECT_TRUE(Item(IDOK)->hasFocus());

        Type(Dlg::IDC_NAME, "Film");
        Browse(Dlg::IDC_FIND_VIDEO, clip);
        Type(Dlg::IDC_VOLUME, "35");
        PickColor(Qt::red);
        Click(Item(IDOK));
    });
    EXPECT_TRUE(TakePreviews().empty());
    ASSERT_EQ(m_scene->AddSceneObject(background, nullptr), S_OK);
    const auto stored = m_scene.Read<tBackgroundData>(background.object);
    EXPECT_EQ(stored.name.GetTSTR(), "Film");
    EXPECT_EQ(stored.src.GetTSTR(), clip);
    EXPECT_EQ(stored.volume.GetPercent(), 35);
    EXPECT_EQ(stored.color.GetLong(), 0xFF0000);
}

}  // namespace
