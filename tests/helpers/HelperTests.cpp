#include <helpers/FileMapping.h>
#include <helpers/RegistryManager.h>
#include <helpers/Results.h>
#include <support/Failures.h>
#include <support/Files.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

using test::RaisedCode;

constexpr HRESULT kNotFound = MakeResult(0x80070002);
constexpr HRESULT kMoreData = MakeResult(0x800700EA);

TEST(Results, RaiseOnlyFailures) {
    EXPECT_EQ(wHRESULT(S_FALSE), S_FALSE);
    EXPECT_EQ(RaisedCode([] { wHRESULT() = E_POINTER; }), E_POINTER);
    const auto failWith = [](int reason) {
        errno = reason;
        wBOOL() = false;
    };
    EXPECT_EQ(RaisedCode([&] { failWith(EACCES); }), E_ACCESSDENIED);
    EXPECT_EQ(test::Raised([&] { failWith(0); })->Code(), S_OK);
}

TEST(RegistryManager, WorksOnTheKeyAtTheTopOfItsStack) {
    CRegistryManager registry;
    DWORD number = 5;
    registry.CloseKey();
    EXPECT_EQ(RaisedCode([&] { registry.Create(false, HKEY_CURRENT_USER, kApplicationKey); }), kNotFound);
    EXPECT_EQ(registry.GetValue("n", number), E_HANDLE);

    registry.Create(true, HKEY_CURRENT_USER, kApplicationKey);
    constexpr DWORD kDepth = 10;
    for (DWORD depth = 1; depth <= kDepth; ++depth) {
        ASSERT_EQ(registry.CreateKey("k"), S_OK);
        ASSERT_EQ(registry.SetValue("n", depth), S_OK);
    }
    EXPECT_EQ(registry.OpenKey("missing"), kNotFound);
    for (DWORD depth = 0; depth < kDepth; ++depth) registry.CloseKey();
    EXPECT_EQ(registry.GetKeyAndValue("k\\k", "n", number), S_OK);
    EXPECT_EQ(registry.RecurseDeleteKey("k"), S_OK);
    EXPECT_EQ(registry.GetKeyAndValue("k\\k", "n", number), kNotFound);
    EXPECT_EQ(number, 2U);
}

TEST(RegistryManager, HonoursSizesAndAccess) {
    CRegistryManager registry;
    registry.Create(true, HKEY_CURRENT_USER, "Test");
    ASSERT_EQ(registry.SetValue("short", "a"), S_OK);
    ASSERT_EQ(registry.SetValue("long", "abcd"), S_OK);
    registry.Create(false, HKEY_CURRENT_USER, "Test");

    EXPECT_EQ(registry.SetValue("short", "b"), E_ACCESSDENIED);
    EXPECT_EQ(registry.SetKeyAndValue("", "short", "b"), E_ACCESSDENIED);
    EXPECT_EQ(registry.SetKeyAndValue("sub", "n", 1), E_ACCESSDENIED);
    EXPECT_EQ(registry.CreateKey("sub"), E_ACCESSDENIED);
    std::string text;
    EXPECT_EQ(registry.GetValue("short", text), S_OK);
    EXPECT_EQ(text, "a");
    DWORD number = 0;
    EXPECT_EQ(registry.GetKeyAndValue("sub", "n", number), kNotFound);
    EXPECT_EQ(registry.IsKeyValid("short"), S_OK);
    EXPECT_EQ(registry.IsKeyValid("long"), kMoreData);
    std::array<std::uint8_t, 4> buffer{};
    std::size_t size = 0;
    EXPECT_EQ(registry.GetValue("long", buffer, size), kMoreData);
    EXPECT_EQ(size, 5U);
}

TEST(FileMapping, HandsOutViewsAtAnyOffset) {
    const std::string path = test::ScratchPath("file");
    std::ranges::fill(CZFileMapping(path, 70'010, true).Allocate(10, 70'000), 'x');
    EXPECT_EQ(test::ReadFile(path), std::string(70'000, '\0') + "xxxxxxxxxx");

    CZFileMapping file(path);
    const auto first = file.Allocate(0, 100);
    const auto second = file.Allocate(0, 100);
    file.Free(first.data());
    EXPECT_EQ(file.Size(first.data()), 0U);
    EXPECT_EQ(file.Size(second.data()), 69'910U);
    EXPECT_EQ(second.back(), 'x');
}

TEST(FileMapping, RefusesWhatWouldFault) {
    EXPECT_EQ(RaisedCode([] { CZFileMapping(test::ScratchPath("missing")).Size(); }), MakeResult(0xC0000200));
    CZFileMapping empty(test::WriteFile(test::ScratchPath("empty"), ""));
    EXPECT_EQ(RaisedCode([&] { empty.Allocate(0); }), E_INVALIDARG);
    CZFileMapping file(test::WriteFile(test::ScratchPath("file"), "abc"));
    EXPECT_EQ(RaisedCode([&] { file.Allocate(3, 1); }), E_INVALIDARG);
    EXPECT_EQ(RaisedCode([&] { file.Allocate(~0ULL, 2); }), E_INVALIDARG);
}

}  // namespace
