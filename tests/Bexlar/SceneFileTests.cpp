#include <platform/Registry.h>
#include <platform/ScopeExit.h>
#include <support/Texts.h>

#include <linux/capability.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "SceneFixture.h"

using namespace std::string_literals;
using platform::Concat;
using platform::ReplaceAll;

namespace {

using SceneFile = SceneFixture;

const std::string kDoctype =
    R"(<!DOCTYPE ZEML PUBLIC "+//Vellastrom//Vellastrom Stream Markup Language//US" "http://www.vellastrom.example/dtd/zeml.dtd")";
const std::string kNewBody =
    kDoctype + ">\r\n\r\n<ZEML>\r\n\t<BEGIN_STREAM version = \"1.2\"/>\r\n\t<END_STREAM/>\r\n</ZEML>";
const std::string kUtf16Declaration = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n";

// Everything that the editor would never write itself.
const std::string kHandEdited =
    "<?xml version='1.0' encoding='iso-8859-1'?>\n<?tool a='>?>\n"
    "<!DOCTYPE ZEML SYSTEM 'a>b.dtd' [ <!-- it's ] > --> <!ENTITY n \"]>\"> <!ENTITY blank ' '> ]>\r"
    "<ZEML><!-- <BEGIN_STREAM version='9'/> -->\n"
    "  <BEGIN_STREAM version='1.1' ></BEGIN_STREAM >\n\r"
    "  <IMG src='x = \"9\" />' name='A' x='1'/><?tool?>\n"
    "  <CLASS_DECLARE name='c'><MESSAGE name='m'><CODE>a<![CDATA[ <IMG name='no'/> "
    "]]>b</CODE></MESSAGE></CLASS_DECLARE>\n"
    "  &blank;<TIMER\n name = \"T\" period=\"5\"><SCRIPT event='OnTime'/><STATE name='s'/>\n"
    "    <SCRIPT event='OnLoad'><![CDATA[ </SCRIPT> ]]><!-- </SCRIPT> -->A.x = 2;</SCRIPT ></TIMER>\r\n"
    "  <BACKGROUND_EVENT/>\n"
    "  <BACKGROUND name='B' src='&n;'></BACKGROUND>\n"
    "  <END_STREAM></END_STREAM><!-- last -->\n"
    "</ZEML>\n<!-- after -->\n\n";

TEST_F(SceneFile, NewScene) {
    const std::string text = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n" + kNewBody;
    EXPECT_EQ(platform::ToUtf8(scene->SerializeUTF16()), kUtf16Declaration + kNewBody);
    EXPECT_EQ(scene->SerializeUTF16Len(), kUtf16Declaration.size() + kNewBody.size());
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(scene->SerializeStringLen(), text.size());
    Reload();
    EXPECT_EQ(Saved(), text);
}

TEST_F(SceneFile, ComponentWithoutDocument) {
    Check(platform::CoCreateInstance(*platform::ClassIdFromProgId("Corvath.EditorScene.1"), scene));
    EXPECT_EQ(scene->SerializeUTF16Len() + scene->SerializeStringLen() + scene->SerializeUTF16().size(), 0U);
    EXPECT_EQ(scene->Serialize(test::ScratchPath("none.zeml")), SceneError::MarkupNotFound);
    EXPECT_EQ(test::RaisedCode([&] { Add(u"I"); }), SceneError::MarkupNotFound);
}

TEST_F(SceneFile, VersionOnlyRises) {
    EXPECT_FALSE(scene->CheckAndModifyZEMLVersion(1.2F, record));
    EXPECT_TRUE(record);
    ExpectReversible([&] { EXPECT_TRUE(scene->CheckAndModifyZEMLVersion(1.3F, record)); });
    EXPECT_TRUE(Holds("<BEGIN_STREAM version = \"1.3\"/>"));

    Load(Document(""));
    ExpectReversible([&] { EXPECT_TRUE(scene->CheckAndModifyZEMLVersion(1.2F, record)); });
    EXPECT_TRUE(Holds("<BEGIN_STREAM version = \"1.2\"/>"));
}

TEST_F(SceneFile, KeepsItsEncoding) {
    using Encode = std::string (*)(std::string_view);
    const Encode utf8 = [](std::string_view text) { return std::string(text); };
    const Encode bytes = [](std::string_view text) { return ReplaceAll(text, "é", "\xE9"); };
    const Encode little = [](std::string_view text) { return test::Utf16Bytes(text, false); };
    const Encode big = [](std::string_view text) { return test::Utf16Bytes(text, true); };
    const struct {
        std::string_view declared, mark;
        Encode encode;
        std::string_view name, newSource;
    } cases[] = {
        {"iso-8859-1", "", bytes, "é", "é&#8364;&#128512;"},
        {"windows-1252", "", bytes, "é", "&#233;&#8364;&#128512;"},
        {"US-ASCII", "", bytes, "e", "&#233;&#8364;&#128512;"},
        {"UTF-8", "", utf8, "é", "é€😀"},
        {"utf-8", "\xEF\xBB\xBF", utf8, "é", "é€😀"},
        {"UTF-16", "\xFF\xFE", little, "é", "é€😀"},
        {"UTF-16", "\xFE\xFF", big, "é", "é€😀"},
        {"UTF-16", "", little, "é", "é€😀"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        const std::string text = Document(Concat("<IMG name='", c.name, "' src='@'/>"), c.declared);
        const std::string file = Concat(c.mark, c.encode(text));
        Load(file);
        EXPECT_EQ(Saved(), file);
        EXPECT_EQ(platform::ToUtf8(scene->SerializeUTF16()), ReplaceAll(text, c.declared, "UTF-16"));

        Set(scene->GetObject(c.name), ImageAttribute::Src, CVariant::String("é€😀"));
        EXPECT_EQ(Saved(), Concat(c.mark, c.encode(ReplaceAll(text, "@", c.newSource))));
        Reload();
        EXPECT_EQ(scene->GetAttribute(scene->GetObject(c.name), ImageAttribute::Src).GetTSTR(), "é€😀");
    }
}

TEST_F(SceneFile, WithoutDeclarationIsUtf8) {
    const std::string text = "<?xml-stylesheet href='é'?>" + kNewBody;
    Load(text);
    EXPECT_EQ(platform::ToUtf8(scene->SerializeUTF16()), kUtf16Declaration + text);
}

TEST_F(SceneFile, HandEditedTextSurvivesDeletingAnyObject) {
    Load(kHandEdited);
    EXPECT_EQ(Saved(), kHandEdited);
    EXPECT_EQ(Names(), "B A T BackgroundEvent ");

    for (const std::string name : {"B", "A", "T", "BackgroundEvent"}) {
        Load(kHandEdited);
        const std::string others = ReplaceAll(" " + Names(), " " + name + " ", " ").substr(1);
        Check(scene->DeleteObject(scene->GetObject(name), record));
        const std::string without = Saved();
        EXPECT_TRUE(Holds("&blank;"));
        scene->Undo(record);
        EXPECT_EQ(Saved(), kHandEdited);
        EXPECT_EQ(Names(), "B A T BackgroundEvent ");
        Load(without);
        EXPECT_EQ(Names(), others);
    }
}

TEST_F(SceneFile, AnEditChangesOnlyItsOwnBytes) {
    Load(kHandEdited);
    const ObjectHandle image = scene->GetObject("A");
    const auto expectOnly = [&](std::string_view before, std::string_view after) {
        EXPECT_EQ(Saved(), ReplaceAll(kHandEdited, before, after));
        scene->Undo(record);
    };
    EXPECT_EQ(scene->GetAttribute(image, ImageAttribute::X).GetLong(), 1);

    Set(image, ImageAttribute::X, CVariant::Long(2));
    expectOnly("x='1'", "x='2'");
    Set(image, ImageAttribute::Y, CVariant::Long(3));
    expectOnly("x='1'", "x='1' y = \"3\"");
    Set(image, ImageAttribute::Name, CVariant::String("it's"));
    expectOnly("name='A'", "name='it&apos;s'");
    Set(image, ImageAttribute::Src, CVariant::String(""));
    expectOnly(" src='x = \"9\" />'", "");
    Set(scene->GetObject("BackgroundEvent"), kNameAttribute, CVariant::String("E"));
    expectOnly("<BACKGROUND_EVENT/>", "<BACKGROUND_EVENT name = \"E\"/>");
    scene->CheckAndModifyZEMLVersion(1.2F, record);
    expectOnly("version='1.1'", "version='1.2'");
    Add(u"N");
    expectOnly("<END_STREAM>", "\r\n\t<IMG name = \"N\">\r\n\t</IMG><END_STREAM>");

    Check(scene->DeleteObject(scene->GetBackgroundObject(), record));
    Add(u"N", &IEditorScene::AddBackground);
    EXPECT_TRUE(Holds("</BEGIN_STREAM >\n\r  \r\n\t<BACKGROUND name = \"N\">"));
}

TEST_F(SceneFile, WrittenDefaultsStayUntilAValueIsSetToTheDefault) {
    const std::string image =
        "<IMG name='I' x='0' y = \"0\" opacity='100%' width='100.00%' cursor='arrow' zindex='00'/>";
    const std::string file = Document(image + "<IMG name='J' opacity='12.9%'/>");
    Load(file);
    for (auto object = scene->GetFirstObject(); object; object = scene->GetNextObject(object)) {
        for (AttributeId id = 0; id < scene->GetObjectDefaultAttributesCount(object); ++id) {
            EXPECT_FALSE(Set(object, id, scene->GetAttribute(object, id))) << id;
        }
    }
    EXPECT_EQ(Saved(), file);

    const ObjectHandle i = scene->GetObject("I");
    ExpectReversible([&] { Set(i, ImageAttribute::X, CVariant::Long(5)); });
    EXPECT_EQ(Saved(), ReplaceAll(file, "x='0'", "x='5'"));
    ExpectReversible([&] { Set(i, ImageAttribute::X, CVariant::Long(0)); });
    EXPECT_EQ(Saved(), ReplaceAll(file, " x='0'", ""));
    ExpectReversible([&] { Set(i, ImageAttribute::ZIndex, CVariant::Long(1)); });
    ExpectReversible([&] { Set(i, ImageAttribute::ZIndex, CVariant::Long(0)); });
    EXPECT_EQ(Saved(), ReplaceAll(ReplaceAll(file, " x='0'", ""), " zindex='00'", ""));
}

TEST_F(SceneFile, AnAttributeSetToItsDefaultGoesWithTheBlankBeforeIt) {
    const struct {
        std::string before;
        AttributeId attribute;
        CVariant value;
        std::string after;
    } cases[] = {
        {"<IMG name='A' x='5' cursor='hand' ></IMG>", ImageAttribute::Cursor, CVariant::Handle("arrow"),
         "<IMG name='A' x='5' ></IMG>"},
        {"<IMG name='A' x='5' cursor='hand' ></IMG>", ImageAttribute::X, CVariant::Long(0),
         "<IMG name='A' cursor='hand' ></IMG>"},
        {"<IMG name='A'\r\n     x = '5'\r\n     y='1'/>", ImageAttribute::X, CVariant::Long(0),
         "<IMG name='A'\r\n     y='1'/>"},
        {"<IMG name='A'\r\n     x = '5'\r\n/>", ImageAttribute::X, CVariant::Long(0), "<IMG name='A'\r\n/>"},
        {"<IMG x='5'\tname='A'/>", ImageAttribute::X, CVariant::Long(0), "<IMG\tname='A'/>"},
    };
    for (const auto& c : cases) {
        Load(Document(c.before));
        Set(scene->GetFirstObject(), c.attribute, c.value);
        EXPECT_EQ(Saved(), Document(c.after)) << c.before;
        scene->Undo(record);
        EXPECT_EQ(Saved(), Document(c.before));
    }
}

TEST_F(SceneFile, UnreadableValuesKeepTheirDefaults) {
    Load(Document(
        R"(<IMG name="&#x41;&gt;" visible="maybe" src="&e;" x="12px" y="" opacity="0.5" width="" trigger="1"/>)"
        R"(<TIMER repeat="infinite" autostart="false"/>)",
        "UTF-8", " [<!ENTITY e 'text'>]"));
    std::string values;
    for (auto object = scene->GetFirstObject(); object; object = scene->GetNextObject(object)) {
        for (AttributeId id = 0; id < scene->GetObjectDefaultAttributesCount(object); ++id) {
            values += scene->GetAttribute(object, id).GetTText(TextFlag::Integer) + "|";
        }
    }
    EXPECT_EQ(values, "A>||true||12|0|0|50%|100%|100%|arrow|100%|Timer|0|infinite|false|");
}

TEST_F(SceneFile, SettingWhatWasReadKeepsUnreadableValues) {
    Load(Document("<IMG name='I' src='&e;' x='&n;' y='top' visible='maybe' zindex='0'/>", "UTF-8",
                  " [<!ENTITY e 'a.png'><!ENTITY n '5'>]"));
    const ObjectHandle image = scene->GetFirstObject();
    for (AttributeId id = 0; id < scene->GetObjectDefaultAttributesCount(image); ++id) {
        Set(image, id, scene->GetAttribute(image, id));
    }
    EXPECT_TRUE(Holds("<IMG name='I' src='&e;' x='&n;' y='top' visible='maybe' zindex='0'/>"));
    Set(image, ImageAttribute::X, CVariant::Long(1));
    EXPECT_TRUE(Holds("x='1'"));
}

TEST_F(SceneFile, RefusesBadDocumentsAndKeepsItsContents) {
    const std::string ownDtd = "<!DOCTYPE ZEML [<!ELEMENT ZEML ANY><!ELEMENT IMG ANY><!ELEMENT G ANY>]>";
    std::string deep;
    for (int i = 0; i < 300; ++i) deep = "<G>" + deep + "</G>";
    std::string laughs = " [<!ENTITY e0 'ha'>";
    for (int i = 1; i < 40; ++i) {
        const std::string previous = "&e" + std::to_string(i - 1) + ";";
        laughs += "<!ENTITY e" + std::to_string(i) + " '" + previous + previous + "'>";
    }
    const struct {
        std::string content;
        HRESULT code;
        std::string_view message;
    } cases[] = {
        {Document("<IMG colour='red'/>"), MakeResult(0xCD010203),
         "Invalid Vellastrom XML syntax\r\nLine : 3  Column : "},
        {Document("<IMG>"), SceneError::InvalidSyntax, "Invalid"},
        {"", SceneError::InvalidSyntax, "Invalid"},
        {"<ZEML/>", SceneError::InvalidSyntax, "Invalid"},
        {Document("<IMG name='&e39;'/>", "UTF-8", laughs + "]"), SceneError::InvalidSyntax, "Invalid"},
        {Document("", "UTF-8", laughs + "<!ATTLIST IMG more CDATA '&e39;'>]"), SceneError::InvalidSyntax, "Invalid"},
        {Document("<BACKGROUND/><BACKGROUND/>"), MakeResult(0xCD010207), "Too many BACKGROUND tags"},
        {Document("<IMG><SCRIPT/></IMG>"), MakeResult(0xCD010201), "<ZEML> markup not found"},
        {"<!DOCTYPE IMG SYSTEM 'a'><IMG/>", MakeResult(0xCD010205), "markup not found"},
        {ownDtd + "<ZEML><IMG><G><IMG/></G></IMG></ZEML>", SceneError::IncorrectStructure, "Incorrect"},
        {ownDtd + "<ZEML>" + deep + "</ZEML>", SceneError::IncorrectStructure, "Incorrect"},
    };
    const ObjectHandle kept = Add(u"I");
    for (const auto& c : cases) {
        const auto error = test::Raised([&] { Load(c.content); });
        ASSERT_TRUE(error) << c.content;
        EXPECT_EQ(error->Code(), c.code) << c.content;
        EXPECT_TRUE(std::string_view(error->what()).starts_with(c.message)) << error->what();
    }
    EXPECT_TRUE(Failed(TryLoad("\xFF\xFE" + test::Utf16Bytes(Document("", "UTF-16"), false) + "\n")));
    EXPECT_TRUE(Failed(TryLoad(Document("", "UTF-8") + "\xC3")));
    EXPECT_EQ(scene->CreateSceneFromFile(test::ScratchPath("missing.zeml")), SceneError::CannotOpenFile);
    EXPECT_TRUE(scene->IsSceneObject(kept));
}

TEST_F(SceneFile, OpensNoExternalEntity) {
    const std::string secret = test::WriteFile(test::ScratchPath("secret"), "<!-- -->");
    const int watch = inotify_init1(IN_NONBLOCK);
    const platform::ScopeExit closeWatch([&] { close(watch); });
    ASSERT_GE(inotify_add_watch(watch, secret.c_str(), IN_OPEN), 0);

    EXPECT_EQ(TryLoad(Document("&e;", "UTF-8", " [<!ENTITY e SYSTEM '" + secret + "'>]")), SceneError::InvalidSyntax);
    EXPECT_EQ(TryLoad(Document("", "UTF-8", " [<!ENTITY % e SYSTEM '" + secret + "'> %e;]")),
              SceneError::InvalidSyntax);
    const std::string namingIt = ReplaceAll(Document(""), "any.dtd", secret);
    EXPECT_EQ(TryLoad(namingIt), S_OK);

    const platform::RegistryKey key(HKEY_LOCAL_MACHINE, R"(Software\Vellastrom\Corvath Evaluation Edition\Gelvan\DTD)");
    Check(key.Set("ZEMLFileName", "%DTDPath%/missing.dtd"s));
    EXPECT_EQ(TryLoad(namingIt), ToResult(SystemError::FileNotFound));
    Check(key.Delete());
    EXPECT_EQ(TryLoad(namingIt), ToResult(SystemError::FileNotFound));

    inotify_event event;
    EXPECT_EQ(read(watch, &event, sizeof event), -1);
}

TEST_F(SceneFile, AFailedSaveLeavesTheOldFileWhole) {
    const std::string path = test::WriteFile(test::ScratchPath("folder/scene.zeml"), "old");
    {
        rlimit usual;
        getrlimit(RLIMIT_FSIZE, &usual);
        const auto usualHandler = std::signal(SIGXFSZ, SIG_IGN);
        const platform::ScopeExit restore([&] {
            setrlimit(RLIMIT_FSIZE, &usual);
            std::signal(SIGXFSZ, usualHandler);
        });
        const rlimit fullDisk{100, usual.rlim_max};
        setrlimit(RLIMIT_FSIZE, &fullDisk);
        EXPECT_TRUE(Failed(scene->Serialize(path)));
        EXPECT_TRUE(Failed(scene->SerializeOffline(path)));
    }
    EXPECT_EQ(test::ReadFile(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(test::ScratchPath("folder")), {}), 1);
    EXPECT_TRUE(Failed(scene->Serialize(test::ScratchPath("no folder/scene.zeml"))));
}

TEST_F(SceneFile, AReadOnlyFolderLeavesTheOldFileWhole) {
    namespace fs = std::filesystem;
    const std::string path = test::WriteFile(test::ScratchPath("folder/scene.zeml"), "old");
    fs::permissions(test::ScratchPath("folder"), fs::perms::owner_read | fs::perms::owner_exec);
    // Root may write anywhere, unless the thread gives its capabilities up.
    std::thread([&] {
        __user_cap_header_struct thisThread{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
        ASSERT_EQ(syscall(SYS_capset, &thisThread, none), 0);
        EXPECT_EQ(scene->Serialize(path), E_ACCESSDENIED);
    }).join();
    fs::permissions(test::ScratchPath("folder"), fs::perms::owner_all);
    EXPECT_EQ(test::ReadFile(path), "old");
}

TEST_F(SceneFile, OfflineFileIsTheSceneBehindThePlayerClass) {
    const std::string tail = "\n<IMG name='é'/><END_STREAM/></ZEML>";
    Load("<?xml version='1.0' encoding='iso-8859-1'?>" + kDoctype +
         "><ZEML><!-- <BEGIN_STREAM/> --><BEGIN_STREAM></BEGIN_STREAM>" + ReplaceAll(tail, "é", "\xE9"));
    const std::string path = test::ScratchPath("offline.zeml");
    Check(scene->SerializeOffline(path));

    Check(scene->CreateSceneFromFile(path));
    EXPECT_EQ(Names(), "é ");
    EXPECT_TRUE(Text().starts_with(R"(<?xml version="1.0" encoding="UTF-8"?>)" + kDoctype));
    EXPECT_TRUE(
        Holds(R"(<!ENTITY c_msgSwitch "6">]><ZEML><BEGIN_STREAM version = "1.2"/><CLASS_DECLARE name="cPlayer">)"));
    EXPECT_TRUE(
        Holds("<CODE>handle msg = null;Browser.CreateMessage(msg, &c_msgLoad;);"
              "Browser.AddParameter(msg, strZRF);Browser.SendMessage(msg);</CODE>"));
    EXPECT_TRUE(Text().ends_with(R"(<OBJECT_DECLARE name="Player" class="cPlayer"/>)" + tail));
}

TEST_F(SceneFile, OfflineFileKeepsTheEntitiesOfTheScene) {
    Load(ReplaceAll(kHandEdited, "a>b.dtd", "a[b.dtd"));
    const std::string path = test::ScratchPath("offline.zeml");
    Check(scene->SerializeOffline(path));
    EXPECT_EQ(scene->CreateSceneFromFile(path), S_OK);
    EXPECT_EQ(Names(), "B A T BackgroundEvent ");
}

}  // namespace
