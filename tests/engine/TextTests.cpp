#include <engine/Paths.h>
#include <engine/Strings.h>
#include <engine/Urls.h>

#include <sys/stat.h>

#include <fstream>

#include "Setup.h"

namespace {

using namespace engine;

TEST(Strings, CopyingRespectsTheDestination) {
    char buffer[4];
    StrCpy(buffer, "abc");
    EXPECT_STREQ(buffer, "abc");
    StrCpy(buffer, "abcd");
    EXPECT_STREQ(buffer, "");
    StrCpyN(buffer, "abcdef", 2);
    EXPECT_STREQ(buffer, "ab");
    StrCpyN(buffer, "a", 4);
    EXPECT_STREQ(buffer, "");

    StrBlock block = StrDup("ab");
    StrAppend(block, "cd");
    EXPECT_STREQ(block.get(), "abcd");
    EXPECT_EQ(StrTrim("  \ta b "), "\ta b");
    EXPECT_EQ(StrTrim("   "), "");
}

TEST(Strings, ComparingAndSearching) {
    EXPECT_EQ(StrCmp("ab", "ad"), -2);
    EXPECT_EQ(StrCmp("a\xE9", "a"), -23);
    EXPECT_EQ(StrCmpI("ab", "AB"), 0);
    EXPECT_EQ(StrCmpN("ab", "ab", 3), -1);
    EXPECT_EQ(StrCmpNI("abc", "ab", 3), 1);
    EXPECT_EQ(StrCmpNI("abcx", "ABCy", 3), 0);
    EXPECT_EQ(StrStr("abcabc", "ca"), 2U);
    EXPECT_FALSE(StrStr("abcabc", "ca", 2));
    EXPECT_FALSE(StrStr("abc", ""));
    EXPECT_EQ(StrChrI("abc", 'B'), 1U);
    EXPECT_FALSE(ChecknCharExist("abc", 2, 'c'));
}

TEST(Strings, KindsOfText) {
    struct Kind {
        bool (*test)(std::string_view);
        std::vector<std::string_view> yes;
        std::vector<std::string_view> no;
    };
    const Kind kinds[] = {
        {[](std::string_view s) { return StrIsNum(s, true); }, {"", "-1", "07"}, {"1-", "+1"}},
        {IsLong, {"1"}, {"", "-1", "1 "}},
        {IsFloat, {"1", "1.25"}, {"", ".5", "1.2.3"}},
        {IsPercent, {"50%"}, {"%", "50", "5.5%"}},
        {IsHexa, {}, {"0xFF", "FF"}},
        {IsBool, {"TRUE", "FALSE"}, {"true"}},
        {StringIsIP, {"1.2. 3.999", "..."}, {"1.2.3", "a.b.c.d"}},
    };
    for (const Kind& kind : kinds) {
        for (const std::string_view text : kind.yes) EXPECT_TRUE(kind.test(text)) << text;
        for (const std::string_view text : kind.no) EXPECT_FALSE(kind.test(text)) << text;
    }
    EXPECT_EQ(StrToInt("-12", true), -12);
    EXPECT_EQ(StrToInt("-12", false), 0);
    EXPECT_EQ(MakeVariantParameterLong("%v %v"), "%ld %v");
    EXPECT_EQ(MakeVariantParameterBool("a%v"), "a%s");
    EXPECT_FALSE(MakeVariantParameterHandle("%d"));
    EXPECT_EQ(RemoveAllVariantParameters("%v %v"), "%% %%");
}

TEST(Paths, Parts) {
    EXPECT_EQ(PathFindExtension("a.b\\c.tar.gz"), ".gz");
    EXPECT_EQ(PathFindExtension("a.b/c"), "");
    EXPECT_EQ(PathFindExtension("a.b:c"), "");
    EXPECT_EQ(PathCombine("a/", "b") + PathCombine("c", "d"), "a/bc\\d");
    EXPECT_EQ(GetRootDriveFromPath("C:\\a"), "C:\\");
    EXPECT_EQ(GetRootFromNetworkPath("\\\\srv\\share"), "\\\\srv");
    EXPECT_TRUE(PathIsUNC("\\\\srv\\share"));
    EXPECT_FALSE(PathIsUNC("\\\\srv\\"));
    for (const char* path : {"a", "/a", "C:a", "file:/a"}) EXPECT_TRUE(PathIsRelative(path)) << path;
    for (const char* path : {"C:/a", "//a", "\\\\a", "a+b:/\\c"}) EXPECT_FALSE(PathIsRelative(path)) << path;

    std::string url = "http://h/a/b?c/d";
    EXPECT_TRUE(PathRemoveFileSpecEx(url));
    EXPECT_EQ(url, "http://h/a");
}

TEST(Paths, MakePathSuperPretty) {
    const std::string longName(300, 'n');
    const std::string cases[][3] = {
        // path, base, result
        {"file:///C|/a/b", "", "C:/a/b"},
        {"FILE:////srv/x", "", "\\\\srv/x"},
        {"file:///pics/a.png", "", "/pics/a.png"},
        {"/pics/a.png", "/home/u", "/pics/a.png"},
        {"/a", "C:\\b\\c", "C:/a"},
        {"/a", "\\\\srv\\share\\c", "\\\\srv\\share/a"},
        {"/a", "http://h/b/c", "http://h/a"},
        {"../a", "http://h/b/c", "http://h/b/a"},
        {"http://h/../../a/./b", "", "http://h/a/b"},
        {".\\x\\..\\..\\a", "C:\\b\\c", "C:\\b\\a"},
        {"C:\\..\\..\\a", "", "C:\\a"},
        {"x\\..\\..\\a", "/home/u", "/home/u\\..\\a"},
        {longName, "/b/", "/b/" + longName},
    };
    for (const auto& [path, base, result] : cases) EXPECT_EQ(MakePathSuperPretty(path, base), result) << path;

    const cEngineSession session;
    EXPECT_EQ(MakePathSuperPretty("a.png"), platform::AbsolutePath("a.png"));
}

TEST(Paths, PathRelativePathTo) {
    const std::tuple<const char*, const char*, const char*, bool> cases[] = {
        {"C:\\a\\b\\", "c:\\A\\B\\f", "f", true},          {"C:\\a\\b", "C:\\a\\bc\\f", "..\\bc\\f", true},
        {"C:\\a\\x\\..\\b", "C:\\f", "..\\..\\f", true},   {"C:\\a", "D:\\a\\f", "D:\\a\\f", false},
        {"\\\\one\\a", "\\\\two\\a", "\\\\two\\a", false}, {"C:\\a", "..\\..\\f", "", false},
    };
    for (const auto& [from, to, path, related] : cases) {
        EXPECT_EQ(PathRelativePathTo(from, to).path, path);
        EXPECT_EQ(PathRelativePathTo(from, to).related, related) << to;
    }
}

TEST(Paths, Compacting) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"abcdefgh", 0, ""},
        {"abcdefgh", 1, "."},
        {"abcdefgh", 2, ".."},
        {"abcdefgh", 5, "ab..."},
        {"abcdefgh", 8, "abcdefgh"},
        {"folder/name", 4, "...\\name"},
        {"folder/name", 6, ".../name"},
        {"folder/name", 10, "fo.../name"},
        {"folder/name", 11, "folder/name"},
    };
    for (const auto& [path, limit, result] : cases) {
        EXPECT_EQ(PathCompactPathEx(path, limit), result);
        EXPECT_EQ(PathCompactPath([](std::string_view text) { return 7 * int(text.size()); }, path, 7 * limit), result);
    }
}

TEST(Urls, SplittingAndEscaping) {
    EXPECT_EQ(MyURL("ftp://u:p@h:21/a/b#f?q"), (tUrlParts{"ftp", "u", "p", "h", 21, "a/b", "f", "q"}));
    EXPECT_EQ(MyURL("http://h:0/a?q#f"), (tUrlParts{"http", "", "", "h", 80, "a", "", "q#f"}));
    EXPECT_EQ(MyURL("http://h:81"), (tUrlParts{"http", "", "", "", 80, "h:81", "", ""}));

    std::string out = ">";
    EXPECT_EQ(StringToURL("a b\n/:\xE9", &out), 7U);
    EXPECT_EQ(out, ">a%20b%0A/:%E9");
    EXPECT_EQ(StringToURL("a b", nullptr), 5U);
}

// The registered command keeps its own options; the URL is one argument where "%1" stands, and no shell sees it.
TEST(Urls, TheBrowserGetsItsOptionsAndTheUrlAsOneArgument) {
    const std::string pipe = test::ScratchPath("pipe");
    const std::string browser =
        test::WriteFile(test::ScratchPath("a browser"), "#!/bin/sh\nfor a; do printf '[%s]' \"$a\"; done >" + pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600) | chmod(browser.c_str(), 0700), 0);
    test::Set(platform::RegistryKey(HKEY_CLASSES_ROOT, ".htm"), "", "page");
    const cEngineSession session;
    test::HostEngineIn(HWND::None);

    const std::string url = "http://host/scenes/a\" -x $(b).html";
    const std::pair<std::string, std::string> cases[] = {
        {" -foo \"%1\"", "[-foo][" + url + "]"},
        {" 'a  b' \"c\\\"d\" e\\ f --url=%1 -x", "[a  b][c\"d][e f][--url=" + url + "][-x]"},
        {"", "[" + url + "]"},
    };
    for (const auto& [options, expected] : cases) {
        test::Set(platform::RegistryKey(HKEY_CLASSES_ROOT, "page\\shell\\open\\command"), "",
                  '"' + browser + '"' + options);
        ASSERT_TRUE(OpenURL("a\" -x $(b).html"));
        std::string received;
        std::getline(std::ifstream(pipe), received);
        EXPECT_EQ(received, expected) << options;
    }
}

}  // namespace
