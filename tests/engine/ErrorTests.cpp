#include <platform/MessageBox.h>
#include <platform/ScopeExit.h>
#include <platform/Text.h>

#include "Setup.h"

namespace {

using namespace engine;
using namespace test;

const std::string kFallback = "Unable to retrieve error description.\nPlease reinstall your application.";

TEST(Error, TextsComeFromTheLibraryOrFallBack) {
    for (const int id : {6, 11, 12, 13, 17, 18, 96}) EXPECT_NE(cError(id).Text(), kFallback) << id;
    EXPECT_EQ(cError(-6).Text(), kFallback);
    ASSERT_EQ(EngineKey().DeleteValue("Errors"), S_OK);
    const cError error(17, Severity::Fatal);
    EXPECT_EQ(error.Text(), kFallback);
    EXPECT_EQ(error.Id(), 17);
    EXPECT_TRUE(error.Fatal());
}

TEST(Error, OnlyTwoArgumentsAreInsertedAndTheTextIsCut) {
    WriteFile(EngineFile("texts"), "[Errors]\r\n17=<%s|%n%d|%s|%s>\r\n");
    Set(EngineKey(), "Errors", "texts");
    EXPECT_EQ(cError(17, "%s", "b").Text(), "<%s|%n%d|b|%s>");
    EXPECT_EQ(cError(17).Text(), "< |%n%d||%s>");
    EXPECT_EQ(cError(17, std::string(600, 'x')).Text(), '<' + std::string(514, 'x'));

    char buffer[] = "............";
    cError("0123456789abc", 1, Severity::Recoverable).Text(buffer, 10);
    EXPECT_EQ(std::string(buffer, 12), std::string("0123456789\0.", 12));
}

TEST(Error, FaultsAreDescribed) {
    const std::tuple<std::uint32_t, tFaultInfo, std::string> cases[] = {
        {0xC0000094, {0xABC}, "Integer division by zero at instruction '0x00000abc'"},
        {0xC0000005, {1, 1, 2}, "The instruction '0x00000001' tried to write memory at '0x00000002'"},
        {0xC0000005, {1, 8, 2}, "The instruction '0x00000001' tried to read memory at '0x00000002'"},
        {0x1234, {1}, "Unknown exception at instruction '0x00000001'"},
    };
    for (const auto& c : cases) {
        const EngineError error = EngineErrorOf([&] { cError::Exception(std::get<0>(c), std::get<1>(c)); });
        EXPECT_EQ(static_cast<std::uint32_t>(error.id), std::get<0>(c));
        EXPECT_EQ(error.text, std::get<2>(c));
        EXPECT_TRUE(error.fatal);
    }
}

TEST(Error, AMissingClassIsShownWithWhatIsKnownOfIt) {
    std::string shown;
    const auto former = platform::SetMessagePresenter(
        [&](HWND, std::string_view text, std::string_view caption) { shown = platform::Concat(caption, ": ", text); });
    const platform::ScopeExit restore([&] { platform::SetMessagePresenter(former); });
    const std::string id = "{96C1ADC7-EDE0-11D3-B07A-0050DA3D10AF}";
    const auto report = [&] {
        const auto error = EngineErrorOf([] { cError::FindComponent(CLSID_PlayerControl, {}, Severity::Fatal); });
        EXPECT_EQ(error.id, 0);
        EXPECT_EQ(error.text, "A component could not be found.\nPlease update your application.");
        return shown;
    };
    EXPECT_EQ(report(), "Error: A component could not be found:\n" + id + "\nPlease update your application.");

    const cEngineSession session;
    HostEngineIn(HWND::None);
    const platform::RegistryKey key(HKEY_CLASSES_ROOT, "CLSID\\" + id);
    Set(key, "", "Player");
    Set(key / "InprocServer32", "", "p.so");
    EXPECT_EQ(report(),
              "Host: A component could not be found:\nPlayer\n" + id + "\np.so\nPlease update your application.");
}

}  // namespace
