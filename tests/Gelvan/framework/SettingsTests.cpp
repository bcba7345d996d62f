#include <Gelvan/Gelvan.h>
#include <platform/Registry.h>
#include <support/Files.h>
#include <support/compiler/Statuses.h>

#include <gtest/gtest.h>

#include "framework/Settings.h"
#include "framework/files/FileMapping.h"
#include "framework/files/PathResolver.h"

namespace gelvan {
namespace {

void Store(const char* subkey, const char* name, const platform::RegistryValue& value) {
    ASSERT_EQ((platform::RegistryKey(HKEY_LOCAL_MACHINE, "Software\\Tést") / subkey).Set(name, value), S_OK);
}

constexpr char16_t kRoot[] = u"Software\\Tést";

TEST(Settings, AreReadByTypeWithDefaults) {
    const std::string longPath = "/é" + std::string(2000, 'x');
    Store("SimpleZEML", "Path", longPath);
    Store("DTD", "Path", DWORD{5});
    Store("Limits", "Given", DWORD{9});
    cRegistrySettings tree;
    const ValueHandle given = tree.Declare(u"Given", u"Limits", 1);
    const ValueHandle missing = tree.Declare(u"Missing", u"Limits", 2);
    tree.SetRootKeyPath(kRoot);

    EXPECT_EQ(tree.GetValueString(settings::SimpleZemlPath), platform::ToUtf16(longPath));
    EXPECT_EQ(tree.GetValue(settings::DtdPath).GetTag(), ValueTag::String);
    EXPECT_EQ(tree.GetValueString(settings::DtdPath), u"");
    EXPECT_EQ(tree.GetValueLong(given), 9);
    EXPECT_EQ(tree.GetValueLong(missing), 2);
    EXPECT_EQ(tree.GetValueName(ValueHandle{99}), u"");
}

TEST(Settings, ListKeysToTheirDepthAfreshAtEachReload) {
    Store("BitmapReaders", "bmp", DWORD{1});
    Store("BitmapReaders\\Deeper", "gif", DWORD{2});
    Store("Tree\\Branch", "leaf", "green");
    Store("Tree\\Branch\\Twig", "leaf", "brown");
    cRegistrySettings tree;
    const KeyHandle top = tree.DeclareKey(u"Tree", u"", 1);
    tree.SetRootKeyPath(kRoot);
    tree.Reload();

    EXPECT_EQ(tree.GetKeyValues(settings::BitmapReaders).size(), 1U);
    EXPECT_TRUE(tree.GetChildKeys(settings::BitmapReaders).empty());
    ASSERT_EQ(tree.GetChildKeys(top).size(), 1U);
    const KeyHandle branch = tree.GetChildKeys(top)[0];
    EXPECT_EQ(tree.GetKeyPath(branch) + u'|' + tree.GetKeyName(branch), u"Tree|Branch");
    EXPECT_TRUE(tree.GetChildKeys(branch).empty());
    const ValueHandle leaf = tree.GetKeyValues(branch).at(0);
    EXPECT_EQ(tree.GetValueString(leaf), u"green");
    EXPECT_EQ(tree.GetValueSubkey(leaf), u"Software\\Tést\\Tree\\Branch");
}

TEST(Settings, ShipWithTheDtdAndThePictureTypes) {
    cRegistrySettings& tree = GetSettings();
    tree.SetRootKeyPath(kGelvanSettingsKey);
    EXPECT_EQ(cFileMapping().Open(Resolve(tree.GetValueString(settings::DtdZemlFileName))), errors::NoError);

    std::map<cWString, std::int32_t> types;
    std::set<std::int32_t> codes;
    for (const ValueHandle reader : tree.GetKeyValues(settings::BitmapReaders)) {
        codes.insert(types[tree.GetValueName(reader)] = tree.GetValueLong(reader));
    }
    EXPECT_EQ(types.at(u"jpeg"), types.at(u"jpg"));
    EXPECT_EQ(codes.size(), 5U);
}

TEST(PathResolver, ExpandsTheFolderVariables) {
    Store("DTD", "Path", "/dtd/");
    Store("Resources", "Path", "/res");
    GetSettings().SetRootKeyPath(kRoot);
    EXPECT_EQ(Resolve(u"%dtdpath%/zeml.dtd"), u"/dtd/zeml.dtd");
    EXPECT_EQ(Resolve(u"%DTDPath%"), u"/dtd/");
    EXPECT_EQ(Resolve(u"%ResourcesPath%\\a.bin"), u"/res/a.bin");
    for (const cWStringView kept : {u"%BASEDIR%/a\\b.png", u"%other%/x", u"%", u""}) EXPECT_EQ(Resolve(kept), kept);
    EXPECT_EQ(JoinPath(u"", u"name"), u"name");
}

TEST(PathResolver, LoadsTheHeaderOnlyWhenOneIsConfigured) {
    const auto resolver = MakeObject<cPathResolver>();
    GetSettings().SetRootKeyPath(kRoot);
    EXPECT_EQ(resolver->LoadHeader(), errors::NoError);
    EXPECT_EQ(resolver->GetHeaderStream().GetSizeInBits(), 0U);

    GetSettings().SetValueString(settings::ResourcesPath, platform::ToUtf16(test::ScratchPath()));
    GetSettings().SetValueString(settings::ResourcesHeaderFileName, u"header.bin");
    EXPECT_EQ(resolver->LoadHeader(), errors::FileNotFound);
    test::WriteFile(test::ScratchPath("header.bin"), "head");
    EXPECT_EQ(resolver->LoadHeader(), errors::NoError);
    EXPECT_EQ(platform::AsText(resolver->GetHeaderStream().GetBuffer()), "head");
}

}  // namespace
}  // namespace gelvan
