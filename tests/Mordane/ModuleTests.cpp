#include <Mordane/Allocation.h>
#include <Mordane/ErrorLog.h>
#include <Mordane/ModuleState.h>
#include <platform/Components.h>
#include <platform/Paths.h>
#include <platform/Registry.h>
#include <support/Failures.h>
#include <support/Files.h>
#include <support/Libraries.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

#include "probe/Probe.h"

namespace {

using platform::RegistryKey;

constexpr platform::TextEntry kMessages[] = {{kSharedCode, "The test's text: %1"}};
const CMessageTable g_messages(kMessages);

TComPtr<IProbe> MakeProbe() {
    Check(test::CallExport("libMordaneProbe.so", "DllRegisterServer"));
    TComPtr<IProbe> probe;
    Check(platform::CoCreateInstance(platform::ClassIdFromProgId("test.Probe").value(), probe));
    return probe;
}

TEST(Modules, ShareOneLog) {
    platform::DetachModules();
    EXPECT_EQ(g_Log.Report(), "No Report available");
    const auto probe = MakeProbe();
    ASSERT_EQ(g_Log.Create(), S_OK);
    probe->Log("A");
    WmxLogHelper(1, "", "%1", {"A"});
    WmxTrace(1, "", "tracing is off");
    probe->Log("B");
    EXPECT_EQ(g_Log.Report(), "B\nA\n");
    EXPECT_EQ(g_Log.Report(), "");

    g_Log.Destroy();
    EXPECT_EQ(test::CallExport("libMordane.so", "DllCanUnloadNow"), S_FALSE);
    platform::DetachModules();
    EXPECT_EQ(test::CallExport("libMordane.so", "DllCanUnloadNow"), S_OK);
}

TEST(Modules, FormatACodeFromTheirOwnTables) {
    const auto probe = MakeProbe();
    EXPECT_STREQ(test::Raised([] { WmxThrow(kSharedCode); })->what(), "The test's text: %1");
    EXPECT_STREQ(test::Raised([&] { probe->Throw(kSharedCode); })->what(), "The probe's text");
    EXPECT_STREQ(test::Raised([&] { Check(probe->Fail(kSharedCode)); })->what(), "The probe's text");
    EXPECT_STREQ(test::Raised([&] { Check(probe->Fail(kSharedCode + 1)); })->what(), "No error description available");
}

TEST(Modules, AreDetachedAtExitWhileTheRegistryWorks) {
    EXPECT_EXIT((MakeProbe(), std::exit(0)), testing::ExitedWithCode(0), "");
    EXPECT_EQ(RegistryKey(HKEY_CURRENT_USER, "Probe").Dword("Exited"), 1U);
}

TEST(Modules, MayFailAtExitWhileTheThreadHoldsErrorInformation) {
    const auto failAndExit = [] {
        const auto probe = MakeProbe();
        probe->Fail(kSharedCode);
        std::filesystem::remove_all(platform::UserConfigFolder());
        test::WriteFile(platform::UserConfigFolder(), "a file where the folder should be");
        std::exit(0);
    };
    EXPECT_EXIT(failAndExit(), testing::ExitedWithCode(0), "");
}

TEST(Modules, TheCurrentStateIsChosenPerThreadAndScope) {
    ASSERT_EQ(WmxInitModuleInstance(WmxThisModule()), S_OK);
    EXPECT_EQ(_WmxGetStaticModuleState()->name, "MordaneTests");
    {
        const WMX_MAINTAIN_STATE scope(_WmxGetStaticModuleState());
        EXPECT_EQ(_WmxGetInstanceHandle(), WmxThisModule());
        std::thread([] { EXPECT_EQ(_WmxGetInstanceHandle(), nullptr); }).join();
    }
    EXPECT_EQ(_WmxGetInstanceHandle(), nullptr);
}

TEST(Registration, WritesAndRemovesTheClassKeys) {
    const RegistryKey root(HKEY_CLASSES_ROOT);
    const RegistryKey classKey = root / "CLSID\\{2F3A1D63-48F4-46F5-9578-919DF7418422}";
    TComPtr<IErrorReport> report;
    ASSERT_EQ(test::CallExport("libMordane.so", "DllUnregisterServer"), S_OK);
    EXPECT_EQ(platform::CoCreateInstance(CLSID_ErrorReport, report), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE((root / "vellastrom.ErrorReport").Exists());

    ASSERT_EQ(test::CallExport("libMordane.so", "DllRegisterServer"), S_OK);
    EXPECT_EQ(platform::ClassIdFromProgId("vellastrom.ErrorReport.1"), CLSID_ErrorReport);
    EXPECT_EQ(classKey.String(), "corvath error reporting component");
    EXPECT_EQ((classKey / "VersionIndependentProgID").String(), "vellastrom.ErrorReport");
    EXPECT_EQ((root / "vellastrom.ErrorReport\\CurVer").String(), "vellastrom.ErrorReport.1");
    EXPECT_EQ(platform::CoCreateInstance(CLSID_ErrorReport, report), S_OK);

    ASSERT_EQ((classKey / "LocalServer32").Create(), S_OK);
    ASSERT_EQ(test::CallExport("libMordane.so", "DllUnregisterServer"), S_OK);
    EXPECT_THAT(classKey.SubKeys(), testing::ElementsAre("LocalServer32", "ProgID", "VersionIndependentProgID"));
}

TEST(Registration, ReportsKeysThatCannotBeWritten) {
    test::WriteFile(platform::UserConfigFolder(), "a file where the folder should be");
    EXPECT_TRUE(Failed(test::CallExport("libMordane.so", "DllRegisterServer")));
}

TEST(Boundary, ADescriptionThatNobodyTookIsNotGivenToALaterFailure) {
    EXPECT_EQ(Guarded(IID_IProbe, [] { WmxThrow(kSharedCode); }), kSharedCode);
    EXPECT_EQ(test::Raised([] { Check(E_ACCESSDENIED); })->what(), platform::SystemMessage(E_ACCESSDENIED));
}

TEST(Boundary, NeverReportsAnExceptionAsSuccess) {
    EXPECT_EQ(test::Raised([] { WmxThrow(S_OK); })->what(), platform::SystemMessage(E_FAIL));
    EXPECT_EQ(Guarded(IID_IProbe, [] { WmxThrow(S_OK); }), E_FAIL);
    EXPECT_EQ(Guarded(IID_IProbe, [] { throw std::bad_alloc(); }), E_OUTOFMEMORY);
    EXPECT_EQ(Guarded(IID_IProbe, [] { WmxNewHandler(1); }), E_OUTOFMEMORY);
    EXPECT_STREQ(test::Raised([] { Check(Guarded(IID_IProbe, [] { throw std::range_error("why"); })); })->what(),
                 "why");
}

}  // namespace
