// How the scripts of the template classes are found and read.
#include <platform/Registry.h>
#include <support/Texts.h>

#include <filesystem>

#include "Scenes.h"

namespace test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// Has the compiler read a copy of the shipped templates.
class TemplateFiles : public testing::Test {
protected:
    void SetUp() override {
        const auto key = platform::RegistryKey(HKEY_LOCAL_MACHINE, platform::ToUtf8(kGelvanSettingsKey)) / "SimpleZEML";
        std::filesystem::copy(key.String("Path").value(), m_folder, std::filesystem::copy_options::recursive);
        ASSERT_EQ(key.Set("Path", m_folder), S_OK);
    }

    std::string PathOf(std::string_view name) const { return platform::Concat(m_folder, '/', name); }

private:
    const std::string m_folder = ScratchPath("templates");
};

TEST_F(TemplateFiles, AreUtf16WithOrWithoutAMark) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xFF\xFE" + test::Utf16Bytes("Stop();"), "method#0x322();"},
        {test::Utf16Bytes("Stop();") + "x", "method#0x322();"},
        {test::Utf16Bytes("Stop();\0Start();"s), "method#0x322();"},
        {"", ""},
    };
    for (const auto& [content, code] : cases) {
        WriteFile(PathOf("@TIMER12@Class/OnTimer@Lv.zsc"), content);
        EXPECT_EQ(CompileScene("1.2", "<TIMER period='1'/>").Stream().classes[0].GetMessage(0x190).Code(), code);
    }
}

TEST_F(TemplateFiles, AMissingOneEndsTheParseOfItsOwnVersion) {
    const auto fatal = ElementsAre(
        StartsWith(R"(8001 Internal parser error in file 'Content\SimpleZEML\cSimpleZEMLNode')"), StartsWith("8006"));
    const std::string_view scene = "<BROWSER_EVENT event='1'/>";

    ASSERT_TRUE(std::filesystem::remove(PathOf("@BROWSER_EVENT12@Class/GetString@LvSr.zsc")));
    EXPECT_THAT(ReportsOf("1.2", scene), fatal);
    EXPECT_THAT(ReportsOf("1.1", scene), IsEmpty());

    ASSERT_TRUE(std::filesystem::remove(PathOf("@BROWSER_EVENT@Class/GetString.zsc")));
    EXPECT_THAT(ReportsOf("1.1", scene), fatal);
}

}  // namespace
}  // namespace test
