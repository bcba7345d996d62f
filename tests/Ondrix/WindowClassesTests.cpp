#include <platform/Registry.h>
#include <support/Failures.h>

#include "StageFixture.h"
#include "framework/CompositeWinProc.h"
#include "framework/Gfx.h"

namespace {

using namespace platform;

TEST(WindowClasses, StayRegisteredUntilTheFirstCallIsBalanced) {
    const CREATESTRUCT create{kTestWindowClass, "", {0, 0, 20, 20}};
    InitWindowClass();
    InitWindowClass();
    UninitWindowClass();
    const HWND window = CreateWindow(create);
    RedrawWindow(window);
    EXPECT_EQ(GetDC(window).GetPixel({19, 19}), kRed);
    DestroyWindow(window);
    UninitWindowClass();
    EXPECT_EQ(CreateWindow(create), HWND::None);
}

TEST(WindowClasses, ReportAMissingEngineAndStillCountTheCall) {
    ASSERT_EQ(RegistryKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vellastrom\\Tandrelle Engine").Delete(), S_OK);
    const auto error = test::Raised(InitWindowClass);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code(), MakeResult(0xCD000200));
    EXPECT_STREQ(error->what(), "vellastrom.tandrelle initialization failed");
    EXPECT_EQ(test::RaisedCode(InitWindowClass), S_OK);
    UninitWindowClass();
    UninitWindowClass();
}

TEST(WindowClasses, ReportANameThatIsTaken) {
    RegisterClass({kTreeWindowClass, DefWindowProc});
    EXPECT_EQ(test::RaisedCode(InitWindowClass), MakeResult(0x80070582));
    UninitWindowClass();
}

TEST(WindowObjects, ThatCannotBeBuiltRefuseTheWindowAndLeaveNothing) {
    struct NeedyPart : CSceneObjectBase {
        void OnSiteChanged() override { Service<IClassFactory>(); }
    };
    struct Needy : CCompositeWinProc {
        explicit Needy(HWND window) : CCompositeWinProc(window) { AddPart<NeedyPart>(); }
    };
    const int before = CComBase::ActiveComponents();
    RegisterClass({"needy", StaticWinProc<Needy>});
    EXPECT_EQ(CreateWindow({"needy"}), HWND::None);
    EXPECT_EQ(CComBase::ActiveComponents(), before);
    UnregisterClass("needy");
}

TEST(Shading, DividesBy256AndSkipsOpaqueAndClearColors) {
    engine::cBitmap bitmap(3, 1, false);
    std::ranges::fill(bitmap.Pixels(), 0xFFFFFFFF);
    FillAlphaRect(bitmap, {-5, -5, 1, 9}, 0x40000000);
    FillAlphaRect(bitmap, {1, 0, 2, 1}, 0x40004000);
    FillAlphaRect(bitmap, {2, 0, 9, 1}, 0xFF000000);
    FillAlphaRect(bitmap, {2, 0, 9, 1}, 0x00000000);
    EXPECT_EQ(bitmap.Pixels()[0], 0xCEBEBEBE);
    EXPECT_EQ(bitmap.Pixels()[1], 0xCEBECEBE);
    EXPECT_EQ(bitmap.Pixels()[2], 0xFFFFFFFF);
}

}  // namespace
