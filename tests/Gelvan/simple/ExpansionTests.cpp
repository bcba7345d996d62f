// What the simple elements become in the stream.
#include <platform/Numbers.h>

#include <thread>

#include "Scenes.h"

namespace test {
namespace {

using platform::Concat;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

constexpr std::string_view kAllKinds =
    "<BACKGROUND src='a.avi'/><IMG src='p.gif'/><TIMER period='1'/><BACKGROUND_EVENT/><BROWSER_EVENT event='1'/>";

std::vector<std::uint32_t> MessageIds(const zrf::Class& owner) {
    std::vector<std::uint32_t> ids;
    for (const zrf::Message& message : owner.messages) ids.push_back(message.id);
    return ids;
}

// The OnCreate of a scene's only element. A call shows as "f" and the place of the method in the template class.
std::string OnCreateOf(std::string_view version, std::string_view element) {
    const zrf::Stream stream = CompileScene(version, element).Stream();
    zrf::Names names;
    int place = 0;
    for (const std::uint32_t id : MessageIds(stream.classes.at(0))) {
        names[Concat("method#0x", platform::ToLower(platform::ToHex(id, 1)))] = Concat('f', std::to_string(place++));
    }
    return stream.classes.at(1).GetMessage(kOnCreate).Code(names);
}

TEST(SimpleElements, AllKindsCompileWithTheShippedTemplates) {
    struct Case {
        std::string_view version;
        std::uint32_t code;
        std::size_t deprecatedCalls;  // markup 1.1 has no other way to create a view or a timer
        std::vector<std::size_t> methodCounts, memberCounts;
    };
    for (const Case& expected : {Case{"1.1", 0x100, 4, {29, 38, 15, 17, 12}, {11, 17, 7, 4, 2}},
                                 Case{"1.2", 0x102, 0, {61, 39, 21, 34, 12}, {11, 17, 7, 6, 2}}}) {
        SCOPED_TRACE(expected.version);
        EXPECT_THAT(ReportsOf(expected.version, kAllKinds), IsEmpty());

        const Compilation compilation = CompileScene(expected.version, kAllKinds);
        const zrf::Stream stream = compilation.Stream();
        EXPECT_EQ(compilation.diagnostics.size(), expected.deprecatedCalls);
        EXPECT_EQ(stream.version, expected.code);
        EXPECT_THAT(std::span(compilation.bytes).last(8), ElementsAre(0x7F, 0xFF, 0, 0, 0, 0x10, 0xFF, 0xFF));
        ASSERT_EQ(stream.order,
                  "CCO"
                  "CBVCO"
                  "CCO"
                  "CCO"
                  "CCO");
        for (std::size_t kind = 0; kind < expected.methodCounts.size(); ++kind) {
            const zrf::Class& templateClass = stream.classes[2 * kind];
            EXPECT_EQ(templateClass.messages.size(), expected.methodCounts[kind]);
            EXPECT_EQ(templateClass.memberCount, expected.memberCounts[kind]);
            EXPECT_EQ(stream.classes[2 * kind + 1].parent, templateClass.id);
        }
    }
}

TEST(SimpleElements, TheExampleCompilesWithoutAWord) {
    const CompilerLibrary library;
    const Compilation compilation = CompileFile(*library.CreateCompiler(), SourcePath("examples/Harbour.zeml"));
    EXPECT_THAT(compilation.Reports(), IsEmpty());
    EXPECT_EQ(compilation.Stream().objects.size(), 10U);
}

TEST(SimpleElements, ElementsOfAKindShareOneTemplateClass) {
    const zrf::Stream stream =
        CompileScene("1.1", Element("TIMER period='1000' repeat='Infinite'", Script("OnTime", "Stop();")) +
                                Element("TIMER period='1'"))
            .Stream();
    ASSERT_EQ(stream.order, "CCOCO");
    EXPECT_EQ(stream.classes[0].id, 1024U);
    EXPECT_THAT(MessageIds(stream.classes[0]),
                ElementsAre(1, 2, 0x190, 0x321, 0x322, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033));
    EXPECT_EQ(stream.classes[1].id, 1025U);
    EXPECT_EQ(stream.classes[1].parent, 1024U);
    EXPECT_EQ(stream.classes[1].GetMessage(1027).Code(), "method#0x322();");
    EXPECT_EQ(stream.classes[2].parent, 1024U);
    EXPECT_EQ(stream.objects[0].id, 1024U);
    EXPECT_EQ(stream.objects[0].classId, 1025U);
    EXPECT_EQ(stream.objects[1].classId, 1026U);
}

TEST(SimpleElements, OnCreateSetsTheAttributesAndThenCallsInit) {
    const std::string image =
        "<IMG src='p.gif' x='-5' y='010' rotate='1.5' zindex='3' width='50%' height='2' "
        "centerx='7' centery='8' trigger='50%' opacity='0.25' cursor='hand' ";
    const std::string placement = "super(); m1=-5; m2=10; m4=1.5; m5=3; m6=0.5; m7=2.0; m10=7; m11=8; ";
    const std::string looks = "m3=0.25; m15=true; m14=constant#5; m13=view#1; ";
    const std::string movie = "<BACKGROUND src='a' volume='50%' loop='2' x='-1' y='2' width='3' height='4' ";
    const struct {
        std::string_view version;
        std::string element, code;
    } cases[] = {
        {"1.1", "<TIMER period='1000' autostart='true' repeat='Infinite'/>", "super(); m0=1000; m2=true; m1=0; f5();"},
        {"1.2", "<TIMER period='5' autostart='false' repeat='3'/>", "super(); m0=5; m2=false; m1=3; f5();"},
        {"1.2", "<BROWSER_EVENT event='12'/>", "super(); m0=12; f3();"},
        {"1.2", "<BACKGROUND_EVENT/>", "super(); f7();"},
        {"1.1", image + "/>", placement + "m16=0.5; " + looks + "method#0x20(&m12,m13,m5); f7();"},
        {"1.2", image + "rollover_src='r.gif'/>",
         placement + looks + "method#0x27(m13,m5,&m12); m16=true; f19(0.5); f7();"},
        {"1.2", "<IMG src='p.gif' visible='false'/>", "super(); m13=view#1; m8=false; m16=false; f19(1.0); f7();"},
        {"1.2", "<IMG src='p.gif' visible='false' rotate='-.5' opacity='.25' trigger='.5'/>",
         "super(); m4=-0.5; m3=0.25; m13=view#1; m8=false; m16=false; f19(0.5); f7();"},
        {"1.1", movie + "mode='x'/>", R"(super(); m0=true; m2=false; m1="a"; m6=0.5; m7=2; f7();)"},
        {"1.2", movie + "mode='3' color='#FFFFFF' autostart='false'/>",
         R"(super(); m0=false; m2=true; m1="a"; f22(0.5); f23(2); f24(3); f25(-1); f26(2); f27(3); f28(4); )"
         "f29(16777215); f7();"},
        {"1.2", "<BACKGROUND autostart='TRUE'/>", R"(super(); m2=true; m1=""; f24(262148); f7();)"},
    };
    for (const auto& [version, element, code] : cases) EXPECT_EQ(OnCreateOf(version, element), code) << element;
}

TEST(SimpleElements, ABackgroundsSourceArrivesUnchanged) {
    const std::string source = R"(\\host\new//a";init();".avi\)";
    const zrf::Stream stream = CompileScene("1.2", "<BACKGROUND src='" + source + "'/>").Stream();
    EXPECT_THAT(stream.classes[1].GetMessage(kOnCreate).bits,
                HasSubstr(zrf::ToBits(std::vector<std::uint8_t>(source.begin(), source.end()))));
}

TEST(SimpleElements, AnImageBringsItsBitmapsAndAViewBoundToItsMembers) {
    std::string picture;
    for (int i = 0; i < 100; ++i) picture += static_cast<char>(i * 7);
    WriteFile(ScratchPath("100.bmp"), picture);
    const Compilation compilation = CompileScene("1.2", "<IMG src='100.bmp' rollover_src='r.gif' trigger='50%'/>");
    const zrf::Stream stream = compilation.Stream();

    ASSERT_EQ(stream.order, "CBBVCO");
    EXPECT_THAT(stream.bitmaps[0].files, ElementsAre(picture));
    EXPECT_THAT(stream.bitmaps[1].files, ElementsAre("GIF89a rollover"));
    EXPECT_THAT(stream.bitmaps, Each(testing::Field(&zrf::Bitmap::trigger, 127U)));
    // Kind 7, length 855, id 1024.
    EXPECT_THAT(zrf::ToBits(compilation.bytes), HasSubstr("10000111"
                                                          "101101010111"
                                                          "110000000000"));

    const zrf::View& view = stream.views[0];
    EXPECT_EQ(view.classId, stream.classes[1].id);
    EXPECT_THAT(view.materials, ElementsAre(1024, 1025));
    const std::map<std::string, std::string> members{{"state", "m9"},  {"opacity", "m3"},  {"x", "m1"},
                                                     {"y", "m2"},      {"rotate", "m4"},   {"scalex", "m6"},
                                                     {"scaley", "m7"}, {"centerx", "m10"}, {"centery", "m11"}};
    EXPECT_EQ(view.attributes, members);
}

TEST(SimpleElements, TriggerIsAFractionOf255) {
    std::string images;
    for (const char* trigger : {"0", "20%", "40%", "60%", "80%", "100%", "0.5", "1"}) {
        images += Concat("<IMG src='p.gif' trigger='", trigger, "'/>");
    }
    const zrf::Stream stream = CompileScene("1.2", images).Stream();
    std::vector<std::uint32_t> triggers;
    for (const zrf::Bitmap& bitmap : stream.bitmaps) triggers.push_back(bitmap.trigger);
    EXPECT_THAT(triggers, ElementsAre(0, 51, 102, 153, 204, 255, 127, 255));
}

// The scripts of a BACKGROUND_EVENT's own class behind OnCreate, in markup 1.1. "S" is a state for them to assign.
std::vector<std::string> HandlersOf(const std::string& scripts) {
    const zrf::Stream stream =
        CompileScene("1.1", Element("BACKGROUND_EVENT", scripts + State("S", "long", "0"))).Stream();
    const zrf::Names names{
        {"m0", "frame"}, {"m1", "position"},        {"m2", "positions"},        {"m3", "frames"},
        {"m4", "S"},     {"method#0x40a", "first"}, {"method#0x40b", "second"}, {"method#0x40c", "third"}};
    const std::vector<zrf::Message>& messages = stream.classes[1].messages;
    std::vector<std::string> handlers;
    for (std::size_t i = 1; i + 2 < messages.size(); ++i) handlers.push_back(messages[i].Code(names));
    return handlers;
}

TEST(SimpleElements, ScriptsWithAtAreDispatchedInDocumentOrder) {
    EXPECT_THAT(HandlersOf(Script("OnFrame", "S=1;", "50") + Script("onposition", "S=2;", "25") +
                           Script("OnFrame", "S=3;", "25") + Script("OnFrame", "S=4;")),
                ElementsAre("S=4; if((frames==0)&&(frame>=50)){first(); frames=frames+1; return;} "
                            "if((frames==1)&&(frame>=25)){third(); frames=frames+1; return;}",
                            "S=1;", "if((positions==0)&&(position>=25)){second(); positions=positions+1; return;}",
                            "S=2;", "S=3;"));
}

TEST(SimpleElements, ScriptsForOneMomentAreJoined) {
    EXPECT_THAT(HandlersOf(Script("onframe", "S=1;", "25") + Script("onframe", "S=2;", "025") +
                           Script("onframe", "S=3;", "50")),
                ElementsAre("if((frames==0)&&(frame>=25)){first(); frames=frames+1; return;} "
                            "if((frames==1)&&(frame>=50)){second(); frames=frames+1; return;}",
                            "S=1; S=2;", "S=3;"));
    EXPECT_THAT(HandlersOf(Script("onload", "S=1;") + Script("onstop", "") + Script("onload", "S=2;")),
                ElementsAre("S=1; S=2;"));
}

TEST(SimpleElements, AClosingCommentDoesNotSwallowWhatIsJoinedToIt) {
    EXPECT_THAT(HandlersOf(Script("onload", "S=1; // one") + Script("onload", "S=2;")), ElementsAre("S=1; S=2;"));
    EXPECT_THAT(HandlersOf(Script("onframe", "S=1; // always") + Script("onframe", "S=2;", "5")),
                ElementsAre(StartsWith("S=1; if((frames==0)"), "S=2;"));
}

TEST(SimpleElements, AScriptIsOnePieceHoweverItIsEscaped) {
    for (const char* at : {"25", ""}) {
        const auto handlers = HandlersOf(Script("onframe", "if (S &lt; 1 &amp;&amp; S &gt; -9) S=1;", at));
        EXPECT_THAT(handlers, testing::Contains("if((S<1)&&(S>(-9))){S=1;}"));
        EXPECT_EQ(HandlersOf(Script("onframe", "if (S <![CDATA[< 1 && S >]]> -9) <!-- x -->S=1;", at)), handlers);
    }
}

TEST(SimpleElements, StatesBecomeMembersWithAccessors) {
    const std::string states = State("speed", "long", "-3") + State("label", "string", "a b") +
                               State("ratio", "float", "") + State("lossy", "long", "1.5");
    const Compilation compilation = CompileScene("1.2", Element("BROWSER_EVENT name='B' event='1'", states));
    EXPECT_THAT(
        compilation.Reports(),
        ElementsAre("E002 Possible precision loss during conversion from float to long for state lossy in  B."));

    const zrf::Class owner = compilation.Stream().classes[1];
    EXPECT_EQ(owner.memberCount, 3U);
    ASSERT_EQ(owner.messages.size(), 7U);
    EXPECT_THAT(owner.messages[0].Code(), StartsWith(R"(super(); m4=0.0; m3="a b"; m2=-3; m0=1; )"));
    EXPECT_EQ(owner.messages[1].Code(), "m2=v1;");
    EXPECT_EQ(owner.messages[2].Code(), "v1=m2;");

    const std::string user = Script("onevent", "B.speed = B.speed + 1;");
    EXPECT_THAT(ReportsOf("1.1", Element("BROWSER_EVENT name='B' event='1'", user + State("speed", "long", "1"))),
                IsEmpty());
}

TEST(SimpleElements, NamelessOnesAreNumberedByKind) {
    const auto classNames = [] {
        std::vector<std::string> names;
        for (const std::string& phase : CompileScene("1.2", "<BACKGROUND/><TIMER period='1'/>").phases) {
            if (phase.starts_with("ClassBegin ")) names.push_back(phase.substr(phase.find(' ') + 1));
        }
        return names;
    };
    const std::vector<std::string> names = classNames();
    ASSERT_THAT(names, ElementsAre("@BACKGROUND12@Class", "@TIMER12@Class",
                                   testing::MatchesRegex("@timer@[0-9]{6,8}@[0-9]{3,6}@@[0-9]+@Class"),
                                   testing::MatchesRegex("bckg[0-9]+@Class")));
    const int number = std::stoi(names.back().substr(std::string_view("bckg").size()));
    EXPECT_EQ(classNames().back(), Concat("bckg", std::to_string(number + 1), "@Class"));
}

TEST(SimpleElements, EveryCompileMayHaveItsOwnBackground) {
    WriteFile(ScratchPath("p.gif"), "GIF89a");
    const std::string path = WriteFile(ScratchPath("Scene.zeml"), Document("1.2", kAllKinds));
    const CompilerLibrary library;
    const auto compileRepeatedly = [&] {
        const auto compiler = library.CreateCompiler();
        for (int i = 0; i < 10; ++i) EXPECT_THAT(CompileFile(*compiler, path).Reports(), IsEmpty());
    };
    const std::jthread one(compileRepeatedly), other(compileRepeatedly);
}

}  // namespace
}  // namespace test
