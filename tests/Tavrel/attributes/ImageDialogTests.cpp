#include <Mordane/ErrorLog.h>
#include <Tavrel/dialogs/attributes/ImageAttributeDlg.h>
#include <platform/ScopeExit.h>

#include <QAbstractItemView>
#include <QClipboard>

#include <filesystem>

#include "AttributeFixture.h"

using namespace test;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

using Dlg = CImageAttributeDlg;

class ImageDialog : public AttributeFixture {
protected:
    // A saved scene's Image1 at (10, 20).
    tImageData Existing() {
        tImageData image;
        image.name.SetTSTR("Image1");
        image.src.SetTSTR("old.png");
        image.x.SetLong(10);
        image.y.SetLong(20);
        Check(m_scene->AddSceneObject(image, nullptr));
        SaveScene("scene.zeml");
        return m_scene.Read<tImageData>(image.object);
    }
};

TEST(ObjectNames, FileTitlesAreMadeCompatible) {
    const struct {
        std::string title;
        bool image;
        std::string name;
    } cases[] = {
        {"my photo  (2)", true, "my_photo_2"},
        {"2 cats", true, "Image2_cats"},
        {"2 cats", false, "Video2_cats"},
        {"été", true, "t"},
        {" a_ b", true, "_a_b"},
        {"()", true, ""},
    };
    for (auto row : cases) {
        CObjectAttributeDlg::SetCompatibleName(row.title, row.image);
        EXPECT_EQ(row.title, row.name);
    }
}

TEST_F(ImageDialog, ANewImageIsNamedAfterItsSourceUntilTheUserNamesIt) {
    m_scene.Add<tImageData>("Image1");
    m_scene.Add<tImageData>("Image2");
    SaveScene("scene.zeml");
    tImageData image;
    const int result = Edit<Dlg>(image, [&] {
        EXPECT_EQ(Text(Dlg::IDC_NAME), "Image3");
        Browse(Dlg::IDC_FIND_SOURCE, WriteFile(ScratchPath("sub/2 cats.jpg"), ""));
        EXPECT_EQ(Text(Dlg::IDC_SOURCE), "sub\\2 cats.jpg");
        EXPECT_EQ(Text(Dlg::IDC_NAME), "Image2_cats");
        EXPECT_TRUE(Item(IDOK)->hasFocus());
        Browse(Dlg::IDC_FIND_ROLLOVER, WriteFile(ScratchPath("over.png"), ""));
        EXPECT_EQ(Text(Dlg::IDC_NAME), "Image2_cats");
        Screenshot(*m_dialog, "image");

        Type(Dlg::IDC_SOURCE, "a/sun.set.png");
        EXPECT_EQ(Text(Dlg::IDC_NAME), "sunset");
        Type(Dlg::IDC_NAME, "Mine");
        Type(Dlg::IDC_SOURCE, "R&D (1).png");
        Type(Dlg::IDC_X, "-7");
        Type(Dlg::IDC_Z, "3");
        Type(Dlg::IDC_HEIGHT, "-12.5");
        Type(Dlg::IDC_TRIGGER, "40");
        Pick(Dlg::IDC_VISIBLE, "false");
        Pick(Dlg::IDC_CURSOR, "hand");
        Click(Item(IDOK));
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_THAT(TakePreviews(), IsEmpty());

    ASSERT_EQ(m_scene->AddSceneObject(image, nullptr), S_OK);
    SaveScene("scene.zeml");
    const SceneDocument reopened(ScratchPath("scene.zeml"));
    const auto stored = reopened.Read<tImageData>(reopened->GetObject("Mine"));
    EXPECT_EQ(stored.src.GetTSTR(), "R&D (1).png");
    EXPECT_EQ(stored.rolloverSrc.GetTSTR(), "over.png");
    EXPECT_EQ(stored.x.GetLong(), -7);
    EXPECT_EQ(stored.zIndex.GetLong(), 3);
    EXPECT_EQ(stored.width.GetPercent(), 100);
    EXPECT_EQ(stored.height.GetPercent(), -12.5);
    EXPECT_EQ(stored.trigger.GetPercent(), 40);
    EXPECT_FALSE(stored.visible.GetBool());
    EXPECT_EQ(stored.cursor.GetTHandle(), "hand");
}

TEST_F(ImageDialog, RefusesNamesThatScriptsCannotUse) {
    m_scene.Add<tImageData>("Image1");
    const char* const reserved = "Object name already used by system.";
    const std::pair<const char*, const char*> refusals[] = {
        {"7up", "Object name is invalid."},
        {"Image1", "Object name already exists."},
        {"Math", reserved},
        {"if", reserved},
        {"none", reserved},
        {"c_WaitCursor", reserved},
        {"trajectory", reserved},
    };
    for (const char* accepted : {"image1", "If"}) {
        tImageData image;
        Edit<Dlg>(image, [&] {
            for (const auto& refusal : refusals) {
                Type(Dlg::IDC_NAME, refusal.first);
                Press(Qt::Key_Return);
                EXPECT_EQ(m_messageBoxes.at(0).caption, "Corvath - error");
                EXPECT_EQ(TakeMessage(), refusal.second);
            }
            Type(Dlg::IDC_NAME, "");
            EXPECT_FALSE(Item(IDOK)->isEnabled());
            Type(Dlg::IDC_NAME, accepted);
            Press(Qt::Key_Return);
        });
        EXPECT_EQ(image.name.GetTSTR(), accepted);
    }
}

TEST_F(ImageDialog, EnterHoldsTheFocusedNumberToItsRange) {
    for (const bool emptied : {false, true}) {
        tImageData image;
        image.opacity.SetPercent(30);
        Edit<Dlg>(image, [&] {
            Type(Dlg::IDC_OPACITY, "999");
            if (emptied) Type(Dlg::IDC_OPACITY, "");
            Press(Qt::Key_Return);
        });
        EXPECT_EQ(image.opacity.GetPercent(), 100);
    }
}

TEST_F(ImageDialog, ABadNumberIsReportedOnceAndTakenBack) {
    tImageData image;
    image.trigger.SetPercent(30);
    Edit<Dlg>(image, [&] {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            Type(Dlg::IDC_TRIGGER, "1x");
            Press(key);
            QApplication::processEvents();
            EXPECT_EQ(TakeMessage(), "Please enter an integer.");
            EXPECT_EQ(Text(Dlg::IDC_TRIGGER), "30");
            EXPECT_TRUE(Item(Dlg::IDC_TRIGGER)->hasFocus());
        }
        Type(Dlg::IDC_WIDTH, "-");
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(image.trigger.GetPercent(), 30);
    EXPECT_EQ(image.width, CVariant::Percent(0));
}

TEST_F(ImageDialog, PreviewsWhatIsTypedAndCancelTakesItBack) {
    tImageData image = Existing();
    const std::string text = m_scene.Text();
    const int result = Edit<Dlg>(image, [&] {
        Type(Dlg::IDC_X, "-");
        EXPECT_EQ(TakePreviews(), Texts{"5 0,20"});
        Type(Dlg::IDC_X, "99999");
        EXPECT_EQ(TakePreviews().back(), "5 10000,20");
        EXPECT_EQ(Text(Dlg::IDC_X), "99999");
        Type(Dlg::IDC_WIDTH, "50");
        EXPECT_EQ(TakePreviews().back(), "9 50.00%,100.00%");
        EXPECT_EQ(Text(Dlg::IDC_X), "10000");
        Click(Item(IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(TakePreviews(), (Texts{"5 10,20", "9 100.00%,100.00%"}));
    EXPECT_FALSE(m_scene.Document().IsModified());
    EXPECT_EQ(m_scene.Text(), text);
}

TEST_F(ImageDialog, CancelRestoresEveryPreviewInOrder) {
    tImageData image = Existing();
    Edit<Dlg>(image, [&] {
        Type(Dlg::IDC_Z, "4");
        Type(Dlg::IDC_OPACITY, "5");
        Type(Dlg::IDC_SOURCE, "b");
        Type(Dlg::IDC_HEIGHT, "6");
        Type(Dlg::IDC_Y, "7");
        Type(Dlg::IDC_TRIGGER, "8");
        Type(Dlg::IDC_NAME, "");
        Type(Dlg::IDC_SOURCE, "c");
        EXPECT_EQ(TakePreviews(), (Texts{"7 4", "8 5.00%", "6 b", "9 100.00%,6.00%", "5 10,7", "4 ", "4 c", "6 c"}));
        Press(Qt::Key_Escape);
    });
    EXPECT_EQ(TakePreviews(), (Texts{"4 Image1", "5 10,20", "9 100.00%,100.00%", "6 old.png", "8 100.00%", "7 0"}));
}

TEST_F(ImageDialog, WhatTheUserLeavesAloneStaysAsItWas) {
    tImageData image = Existing();
    const std::string longPath(300, 'a');
    image.src.SetTSTR(longPath);
    image.width.SetPercent(33.333F);
    image.cursor.SetTHandle("pencil");
    const auto passThrough = [&](Qt::Key last) {
        EXPECT_EQ(Item<QComboBox>(Dlg::IDC_CURSOR)->currentIndex(), -1);
        EXPECT_EQ(TabOrder(), (std::vector{1000, 1007, 1006, 1008, 1009, 1023, 1019, 1011, 1012, 1013, 1014, 1015, 1017,
                                           1018, 1, 2}));
        Press(last);
    };
    Edit<Dlg>(image, [&] { passThrough(Qt::Key_Escape); });
    EXPECT_EQ(Edit<Dlg>(image, [&] { passThrough(Qt::Key_Return); }), IDOK);
    EXPECT_THAT(TakePreviews(), IsEmpty());
    EXPECT_EQ(image.src.GetTSTR(), longPath);
    EXPECT_EQ(image.width.GetPercent(), 33.333F);
    EXPECT_EQ(image.cursor.GetTHandle(), "pencil");
}

TEST_F(ImageDialog, AnImageThatHasLeftTheSceneIsNotPreviewed) {
    tImageData image = Existing();
    Check(m_scene->RemoveObject(image, nullptr));
    Edit<Dlg>(image, [&] {
        Type(Dlg::IDC_X, "1");
        Press(Qt::Key_Escape);
    });
    EXPECT_THAT(TakePreviews(), IsEmpty());
}

TEST_F(ImageDialog, FailuresReachTheCaller) {
    tImageData image = Existing();
    m_view->failAt = 1;
    EXPECT_THROW(Edit<Dlg>(image, [&] { Type(Dlg::IDC_X, "1"); }), CWmxException);
    m_dialog = nullptr;

    Dlg dialog(nullptr, *Query<IViewSubscribtion>(&*m_scene), {});
    EXPECT_THROW(dialog.SetAttribute(tTimerData()), CWmxException);
}

TEST_F(ImageDialog, TheChooserRefusesAnAmpersand) {
    const std::string path = WriteFile(ScratchPath("R&D.png"), "");
    tImageData image;
    Edit<Dlg>(image, [&] {
        Browse(Dlg::IDC_FIND_ROLLOVER, path);
        EXPECT_EQ(TakeMessage(), ToQString("The filename " + path +
                                           " contains '&' which is a reserved char in XML.\n"
                                           "Please change your filename to import the file in Corvath."));
        EXPECT_EQ(Text(Dlg::IDC_ROLLOVER), "");

        auto* cursors = Item<QComboBox>(Dlg::IDC_CURSOR);
        EXPECT_EQ(cursors->count(), 15);
        cursors->showPopup();
        Screenshot(*cursors->view(), "cursors");
        cursors->hidePopup();
        Click(Item(IDCANCEL));
    });
}

TEST_F(ImageDialog, APastedPathLosesWhatASceneCannotHold) {
    tImageData image;
    Edit<Dlg>(image, [&] {
        QApplication::clipboard()->setText("a\x01.png\n");
        Item(Dlg::IDC_SOURCE)->setFocus();
        Press(Qt::Key_V, Qt::ControlModifier);
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(image.src.GetTSTR(), "a.png");
}

TEST_F(ImageDialog, PathsAreRelativeOnceTheSceneHasAFile) {
    const Dlg dialog(nullptr, *Query<IViewSubscribtion>(&*m_scene), {});
    EXPECT_EQ(dialog.GetRelPath("/pictures/a.png"), "/pictures/a.png");
    WriteFile(ScratchPath("doc/other"), "");
    SaveScene("doc/scene.zeml");
    EXPECT_EQ(dialog.GetRelPath(ScratchPath("doc/a.png")), "a.png");
    EXPECT_EQ(dialog.GetRelPath(ScratchPath("doc/sub/a.png")), "sub\\a.png");
    EXPECT_EQ(dialog.GetRelPath(ScratchPath("a.png")), "..\\a.png");

    // Out of the linked folder ".." leads to "doc", not to the scratch folder.
    std::filesystem::create_directory(ScratchPath("doc/inner"));
    std::filesystem::create_directory_symlink(ScratchPath("doc/inner"), ScratchPath("link"));
    SaveScene("link/scene.zeml");
    EXPECT_EQ(dialog.GetRelPath(ScratchPath("link/sub/a.png")), "sub\\a.png");
    EXPECT_EQ(dialog.GetRelPath(ScratchPath("a.png")), ScratchPath("a.png"));
}

TEST_F(ImageDialog, TracesItsStepsAndOkEmptiesTheLog) {
    const DWORD mask = g_Log.m_Mask.fetch_or(CWmxErrorLog::kTrace);
    const platform::ScopeExit restore([&] { g_Log.m_Mask = mask; });
    tImageData image;
    Edit<Dlg>(image, [&] {
        EXPECT_THAT(g_Log.Report(), HasSubstr("Set Trigger attributes"));
        WmxLogHelper(__LINE__, __FILE__, "Before OK");
        Press(Qt::Key_Return);
        EXPECT_EQ(g_Log.Report(), "");
    });
    EXPECT_THAT(g_Log.Report(), HasSubstr("Get cursor attribute"));
}

}  // namespace
