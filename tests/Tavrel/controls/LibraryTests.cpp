#include <Ondrix/FrameListMessages.h>
#include <Ondrix/Ondrix.h>
#include <Tavrel/FrameManagerWnd.h>
#include <Tavrel/GlobalSettings.h>
#include <Tavrel/Library.h>
#include <Tavrel/Pictures.h>
#include <helpers/RegistryManager.h>
#include <platform/Paths.h>
#include <platform/Window.h>
#include <support/Failures.h>
#include <support/Files.h>
#include <support/ui/UiTest.h>

#include <QApplication>

#include <filesystem>

namespace {

using platform::RegistryKey;
using testing::ElementsAre;

constexpr platform::TextEntry kProgramStrings[] = {{IDS_BYTES, "octets"}};
const CStringTable g_programStrings(kProgramStrings);

using Library = test::UiTest;

TEST_F(Library, ItsStringsWinWhileItsStateIsCurrent) {
    EXPECT_EQ(WmxLoadString(IDS_BYTES), "octets");
    EXPECT_EQ(LoadResourceString(IDS_BYTES), "bytes");
    const WMX_MAINTAIN_STATE library(WmxGetResourceState());
    EXPECT_EQ(WmxLoadString(IDS_BYTES), "bytes");
}

TEST_F(Library, EveryPictureInTheTablesIsShipped) {
    for (UINT id = 0; id <= ID_SPACE_VALUE; ++id) {
        const QIcon icon = WmxLoadIcon(id);
        const bool mustExist = (id >= 261 && id <= 275) || id == 281 || (id >= IDI_STAGE && id <= IDI_SUCCESS);
        if (icon.isNull() && !mustExist) continue;
        EXPECT_FALSE(icon.pixmap(kSmallIconSize).isNull()) << id;
    }
    EXPECT_EQ(WmxLoadBitmap(IDB_EVENT_ITEMS).size(), QSize(320, 16));
    EXPECT_EQ(WmxLoadBitmap(IDB_CLOCK).size(), QSize(150, 150));
}

class FrameManager : public test::UiTest {
protected:
    FrameManager() {
        InitWindowClass();
        *g_GlobalSettings.GetData() = {};
    }
    ~FrameManager() override {
        m_manager.DestroyWindow();
        UninitWindowClass();
    }

    static RegistryKey Settings(std::string_view page) {
        return RegistryKey(HKEY_CURRENT_USER, kApplicationKey) / "Settings" / page;
    }

    CFrameManagerWnd m_manager;
};

TEST_F(FrameManager, AnEmptyRegistryGivesTheDefaults) {
    ASSERT_TRUE(m_manager.Create());
    EXPECT_NE(m_manager.GetDocManager(), nullptr);
    const CGlobalSettings& s = *g_GlobalSettings.GetData();
    EXPECT_THAT((std::array{s.GuidesColor, s.RulersBgColor, s.RulersTxtColor, s.SelMaskColor, s.SelMaskColorBg,
                            s.SelRectShadowColor, s.GridColor1, s.GridColor2, s.GridSize}),
                ElementsAre(0xFF844A, 0xFFFFFF, 0, 0x004000, 0xFF, 0xFF, 0xFFFFFF, 0xC0C0C0, 2));
    EXPECT_THAT((std::array{s.SceneAreaCustomColor, s.ShowAttrDlg, s.WarnReadOnly, s.ExternalSynchro}),
                ElementsAre(false, true, true, true));
    EXPECT_EQ(s.SceneAreaColor, ToColorRef(QApplication::palette().color(QPalette::Button)));
    EXPECT_EQ(s.GridPixels(), 10);
    EXPECT_EQ(s.HTMLFile, "");
    EXPECT_EQ(s.ExternalEditor, "notepad.exe");
}

TEST_F(FrameManager, SettingsAreLoadedAtCreationAndSavedAtDestruction) {
    const std::string longPath = "/" + std::string(400, 'p') + ".html";
    ASSERT_EQ(Settings("General").Set("ShowAttrDlg", DWORD{0x100}), S_OK);
    ASSERT_EQ(Settings("General").Set("ExternalEditor", "vi"), S_OK);
    ASSERT_EQ(Settings("BgAppearance").Set("GridSize", DWORD{4}), S_OK);
    ASSERT_EQ((RegistryKey(HKEY_LOCAL_MACHINE, kApplicationKey) / "Preview").Set("HTML", longPath), S_OK);
    ASSERT_TRUE(m_manager.Create());
    EXPECT_FALSE(g_GlobalSettings->ShowAttrDlg);
    EXPECT_EQ(g_GlobalSettings->GridPixels(), 0);
    EXPECT_EQ(g_GlobalSettings->ExternalEditor, "vi");

    g_GlobalSettings->GuidesColor = 0x123456;
    g_GlobalSettings->ExternalEditor = "notepad.exe";
    m_manager.DestroyWindow();
    EXPECT_EQ(Settings("RulersAndGuides").Dword("GuidesColor"), 0x123456U);
    EXPECT_EQ(Settings("BgAppearance").Dword("GridSize"), 4U);
    EXPECT_EQ(Settings("General").Dword("ShowAttrDlg"), 0U);
    EXPECT_EQ(Settings("General").String("ExternalEditor"), "vi");
    EXPECT_EQ(Settings("Preview").String("HTMLFile"), longPath);

    ASSERT_EQ(Settings("General").Set("ExternalEditor", ""), S_OK);
    ASSERT_EQ(Settings("Preview").Set("HTMLFile", longPath + "x"), S_OK);
    ASSERT_TRUE(m_manager.Create());
    EXPECT_EQ(g_GlobalSettings->ExternalEditor, "notepad.exe");
    EXPECT_EQ(g_GlobalSettings->HTMLFile, longPath + "x");
}

TEST_F(FrameManager, WithoutTheDocumentManagerCreationFailsAndSavesNothing) {
    ASSERT_EQ(RegistryKey(HKEY_CLASSES_ROOT, "CLSID\\{0814D923-8EAC-4564-BC46-29D29A33DD55}").Delete(), S_OK);
    EXPECT_FALSE(m_manager.Create());
    EXPECT_FALSE(Settings("General").Exists());
}

TEST_F(FrameManager, SettingsThatCannotBeSavedAreRaisedOnceTheWindowIsGone) {
    ASSERT_TRUE(m_manager.Create());
    const HWND window = m_manager.GetSafeHwnd();
    std::filesystem::remove_all(platform::UserConfigFolder());
    test::WriteFile(platform::UserConfigFolder(), "not a folder");
    EXPECT_TRUE(test::Raised([&] { m_manager.DestroyWindow(); }));
    EXPECT_FALSE(platform::IsWindow(window));
}

TEST_F(FrameManager, MessagesReachTheFramesNewestFirst) {
    ASSERT_TRUE(m_manager.Create());
    const HWND manager = m_manager.GetSafeHwnd();
    EXPECT_EQ(platform::SendMessage(manager, 0x9DC, 0, 0x140), 1);

    std::vector<std::tuple<int, UINT, LPARAM>> received;
    const CREATESTRUCT create{kTestWindowClass};
    for (const int number : {1, 2}) {
        const auto frame = platform::FromParam<HWND>(platform::SendMessage(manager, MSDIM_CREATE, 0, &create));
        platform::SubclassWindow(frame, [&received, number](HWND, UINT message, WPARAM, LPARAM lParam) {
            received.emplace_back(number, message, lParam);
            return std::nullopt;
        });
    }
    EXPECT_EQ(platform::SendMessage(manager, 0x9DC, 0, 0x140), 1);
    EXPECT_EQ(platform::SendMessage(manager, 0x9DD, 0, 5), 1);
    using std::tuple;
    EXPECT_THAT(received,
                ElementsAre(tuple(2, 0x7FD, 0x140), tuple(1, 0x7FD, 0x140), tuple(2, 0x7FF, 0), tuple(1, 0x7FF, 0)));
    m_manager.DestroyWindow();
}

}  // namespace
