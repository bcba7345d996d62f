#include <Lunnet/IHidableDlgManager.h>
#include <platform/Module.h>
#include <platform/Paths.h>
#include <platform/Registry.h>
#include <support/Files.h>
#include <support/Processes.h>
#include <support/documents/SceneDocument.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace test;

namespace {

platform::RegistryKey Key() {
    return platform::RegistryKey(HKEY_CURRENT_USER, "Software\\Vellastrom\\Corvath Evaluation Edition\\dlg");
}

// The state that a new process finds, before it makes the change.
std::string InNewProcess(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), DIALOG_STATE);
    const ProcessOutcome outcome = RunProcess(arguments);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    return outcome.output;
}

void BreakTheRegistry() {
    std::filesystem::remove_all(platform::UserConfigFolder());
    WriteFile(platform::UserConfigFolder(), "a file in the folder's place");
}

TEST(HidableDialogs, AChoiceOutlivesItsProcess) {
    EXPECT_EQ(InNewProcess({"DlgCloseApp", "show"}), "shown");
    EXPECT_FALSE(Key().Exists());
    EXPECT_EQ(InNewProcess({"DlgCloseApp", "hide"}), "shown");
    EXPECT_EQ(Key().Dword("DlgCloseApp"), 1U);
    EXPECT_EQ(InNewProcess({"dlgcloseapp", "show"}), "hidden");
    EXPECT_EQ(Key().Dword("DlgCloseApp"), 0U);

    const std::string longName(1000, 'n');
    InNewProcess({longName, "hide"});
    EXPECT_EQ(InNewProcess({longName}), "hidden");
}

TEST(HidableDialogs, LoadsAnyValueOfUpToFourBytesOnce) {
    const struct {
        const char* name;
        platform::RegistryValue value;
        bool hidden;
    } cases[] = {
        {"", DWORD{1}, false},
        {"long", "yes, please", false},
        {"any", DWORD{0x01000000}, true},
        {"short", platform::Bytes{0}, false},
        {"text", "y", true},
        {"zero", DWORD{0}, false},
    };
    platform::DetachModules();
    for (const auto& row : cases) Check(Key().Set(row.name, row.value));
    const auto manager = CreateComponent<IHidableDlgManager>(CLSID_HidableDlgManager);
    for (const auto& row : cases) EXPECT_EQ(manager->GetDlgState(row.name), row.hidden) << row.name;

    Check(Key().Delete());
    EXPECT_TRUE(CreateComponent<IHidableDlgManager>(CLSID_HidableDlgManager)->GetDlgState("any"));
    manager->SetDlgState("any", true);
    platform::DetachModules();
    EXPECT_FALSE(Key().Exists()) << "nothing had changed";
}

TEST(HidableDialogs, AFailedSaveDoesNotSpoilTheExit) {
    BreakTheRegistry();
    EXPECT_EQ(InNewProcess({"DlgCloseApp", "hide"}), "shown");
}

TEST(Lunnet, ReportsARegistrationThatFails) {
    HINSTANCE module = nullptr;
    ASSERT_EQ(platform::LoadModule("libLunnet.so", module), S_OK);
    EXPECT_EQ(platform::ClassIdFromProgId("HidableDlgManager"), CLSID_HidableDlgManager);
    BreakTheRegistry();
    EXPECT_TRUE(Failed(module->Find<platform::DllRegisterServerFunction>("DllUnregisterServer")()));
}

}  // namespace
