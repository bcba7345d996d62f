#include <platform/Numbers.h>
#include <support/LoopbackServer.h>
#include <support/Processes.h>

#include <atomic>

#include "Markup.h"

namespace markup {
namespace {

constexpr std::string_view kEmpty11 = "5A5381001000104804880820000000007FFF00000010FFFF";
constexpr std::string_view kPublicId = "PUBLIC '+//Vellastrom//Vellastrom Stream Markup Language//US'";
const std::string kFatal = "8006 One or more fatal error(s) occured while parsing XML file : stopping compilation.";

std::string Hex(const test::Compilation& compilation) {
    std::string hex;
    for (const std::uint8_t byte : compilation.bytes) hex += platform::ToHex(byte, 2);
    return hex;
}

std::string Root(std::string_view elements) {
    return Concat("<ZEML><BEGIN_STREAM version='1.1'/>", elements, "<END_STREAM/></ZEML>");
}

std::string ClassWithScript(std::string_view script) {
    return Concat("<CLASS_DECLARE name='A'><MESSAGE name='f'><CODE>", script, "</CODE></MESSAGE></CLASS_DECLARE>");
}

std::string WithSubset(std::string_view subset, std::string_view elements) {
    return Concat("<!DOCTYPE ZEML ", kPublicId, " 'x' [", subset, "]>", Root(elements));
}

// The entities e0 to e9, of which each is ten of the one before.
std::string Bomb(std::string_view kind, std::string_view referenceMark, std::string_view text) {
    std::string entities = Concat("<!ENTITY ", kind, " e0 '", text, "'>");
    for (int i = 1; i < 10; ++i) {
        const std::string below = Concat(referenceMark, "e", std::to_string(i - 1), ";");
        entities += Concat("<!ENTITY ", kind, " e", std::to_string(i), " '", Repeat(below, 10), "'>");
    }
    return entities;
}

TEST(Document, AnEmptyOneIsHeaderPaddingAndTrailer) {
    EXPECT_EQ(Hex(Compile11("")), kEmpty11);
    EXPECT_EQ(Hex(Compile12("")), "5A5381001020104804880820000000007FFF00000010FFFF");
}

TEST(Document, AnUnknownVersionWarnsAndCompilesAsTheFirst) {
    for (const auto& [version, quoted] : {std::pair{"1.10", "1.10"}, {"2.0", "2.0"}, {"", "no version specified"}}) {
        const test::Compilation compilation = test::Compile(test::Document(version, ""));
        EXPECT_EQ(compilation.Reports(), Reports{Concat("E003 Invalid stream version (", quoted, "). Assuming 1.1.")});
        EXPECT_EQ(Hex(compilation), kEmpty11);
    }
}

TEST(Document, NeedsNoPaddingAtAMultipleOf32Bits) {
    const test::Compilation compilation = Compile11(R"(
        <CLASS_DECLARE name="A"><MESSAGE name="Ping"><CODE/></MESSAGE><MESSAGE name="Pong"><CODE/></MESSAGE></CLASS_DECLARE>
        <CLASS_DECLARE name="B" parent="A"/>)");
    EXPECT_EQ(Hex(compilation),
              platform::ToUpper("5a538100100010480480101870c0080000c0000799300401e64800010182cc01c0000"
                                "8007fff00000010ffff"));
}

TEST(Document, AnnouncesItsPhasesAndItsClassesInNameOrder) {
    const test::Compilation compilation = Compile11(R"(
        <CLASS_DECLARE name="b"><MESSAGE name="z"><CODE/></MESSAGE><MESSAGE name="a"><CODE/></MESSAGE></CLASS_DECLARE>
        <CLASS_DECLARE name="Z"/>)");
    EXPECT_EQ(compilation.phases, (Reports{"ParsingBegin", "ParsingEnd", "CompileBegin", "ClassBegin Z", "ClassEnd",
                                           "ClassBegin b", "MethodBegin z", "MethodEnd", "MethodBegin a", "MethodEnd",
                                           "ClassEnd", "CompileEnd", "LinkBegin", "LinkEnd"}));
    EXPECT_EQ(test::Compile("<").phases, (Reports{"ParsingBegin", "ParsingEnd"}));
}

TEST(Document, ReportsEveryFaultInOneRun) {
    const test::Compilation compilation = Compile11(R"(
        <CLASS_DECLARE name="2D"><MEMBER name="dropped-unseen"/></CLASS_DECLARE>
        <CLASS_DECLARE name="A">
            <MEMBER name="a-b" type="long"/>
            <MESSAGE name="f"><PARAMETER name="for" type="long"/></MESSAGE>
        </CLASS_DECLARE>
        <OBJECT_DECLARE name="o" class="A"/><OBJECT_DECLARE name="o" class="A"/>
        <VIEW_DECLARE name="v" opacity="300" y="speed"/>)");
    EXPECT_EQ(compilation.Reports(), (Reports{"900B Malformed symbol : '2D' (character 2) in node CLASS_DECLARE.",
                                              "900B Malformed symbol : 'a-b' (character -) in node MEMBER.",
                                              "900C Invalid use of reserved word : 'for' in node PARAMETER.",
                                              "9014 Symbol already defined: 'o' in element : 'OBJECT_DECLARE'.",
                                              "9017 Invalid value for attribute opacity of symbol v : 300.",
                                              "901F Invalid value : 'speed'. No class defined for v"}));
    EXPECT_FALSE(compilation.succeeded);
    EXPECT_TRUE(compilation.bytes.empty());
}

TEST(Document, JoinsAScriptHoweverTheParserCutsIt) {
    const test::Compilation cut = test::Compile(
        WithSubset("<!ENTITY two '2'>", ClassWithScript("if (1 &lt; &two;)<!-- c --> ret<![CDATA[urn]]>;")));
    EXPECT_EQ(cut.Reports(), Reports{});
    EXPECT_EQ(cut.bytes, Compile11(ClassWithScript("<![CDATA[if (1 < 2) return;]]>")).bytes);
}

TEST(Document, IsValidatedAgainstOurDtdWhicheverItNames) {
    std::atomic<int> requests = 0;
    test::LoopbackServer server;
    server.Get("/zeml.dtd", [&](const auto&, auto&) { ++requests; });
    server.Start();
    const std::string url = server.Url("/zeml.dtd");

    // A parameter entity that is only declared does not get in the way.
    const test::Compilation other = test::Compile(
        Concat("<!DOCTYPE ZEML PUBLIC 'other' '", url, "' [<!ENTITY % p SYSTEM '", url, "'>]>", Root("")));
    EXPECT_EQ(other.Reports(), Reports{"E001 Unrecognized public identifier : assuming "
                                       "+//Vellastrom//Vellastrom Stream Markup Language//US"});
    EXPECT_EQ(Hex(other), kEmpty11);

    const test::Compilation used = test::Compile(
        Concat("<!DOCTYPE ZEML ", kPublicId, " '", url, "' [<!ENTITY % p SYSTEM '", url, "'> %p;]>", Root("")));
    EXPECT_FALSE(used.succeeded);
    EXPECT_EQ(requests, 0);
}

TEST(Document, OpensNoExternalEntity) {
    const std::string entity = Concat("<!ENTITY e SYSTEM '", test::WriteFile(test::ScratchPath("e"), "return;"), "'>");
    const test::Compilation compilation = test::Compile(WithSubset(entity, ClassWithScript("&e;")));
    EXPECT_FALSE(compilation.succeeded);
    ASSERT_FALSE(compilation.diagnostics.empty());
    EXPECT_NE(compilation.diagnostics[0].text.find("external entity"), std::string::npos) << compilation.Reports()[0];
}

// With a DTD of its own a document can put anything anywhere.
TEST(Document, SurvivesWhatOurDtdWouldRefuse) {
    std::string doctype = "<!DOCTYPE ROOT [";
    for (const char* element : {"ROOT", "ZEML", "BEGIN_STREAM", "END_STREAM", "CLASS_DECLARE", "MEMBER", "MESSAGE",
                                "CODE", "FILE", "TEMPLATE", "BITMAP_DECLARE", "VIEW_DECLARE"}) {
        doctype += Concat("<!ELEMENT ", element, " ANY><!ATTLIST ", element, " name CDATA 'n' version CDATA '1.1'>");
    }
    const auto compile = [&](std::string_view body) {
        return test::Compile(Concat(doctype, "]><ROOT>", body, "</ROOT>"));
    };

    const test::Compilation tolerated = compile(R"(
        text <BEGIN_STREAM>text<MEMBER/></BEGIN_STREAM>
        <CLASS_DECLARE>text<CODE><MESSAGE/>junk</CODE><MESSAGE>junk<MEMBER/></MESSAGE></CLASS_DECLARE>
        <BITMAP_DECLARE><CODE/></BITMAP_DECLARE><VIEW_DECLARE><FILE/></VIEW_DECLARE><END_STREAM/>)");
    const test::zrf::Stream stream = tolerated.Stream();
    EXPECT_EQ(stream.order, "CBV");
    EXPECT_EQ(stream.classes.at(0).messages.at(0).bits, "");
    EXPECT_EQ(stream.bitmaps.at(0).trigger, 255U);

    EXPECT_EQ(compile("<BEGIN_STREAM/><MEMBER/><MESSAGE/><ZEML/><FILE/><TEMPLATE/><END_STREAM/>").Reports(),
              Reports(5, "8005 Unimplemented XML Node."));

    const std::string noHeader = "1000 the document must begin with its one element 'BEGIN_STREAM'";
    const std::string noTrailer = "1000 the document must end with an element 'END_STREAM'";
    const std::pair<const char*, Reports> unframed[] = {
        {"", {noHeader, noTrailer}},
        {"<CLASS_DECLARE/><BEGIN_STREAM/><END_STREAM/>", {noHeader}},
        {"<BEGIN_STREAM/><CLASS_DECLARE><BEGIN_STREAM version='1.2'/></CLASS_DECLARE><END_STREAM/>", {noHeader}},
        {"<BEGIN_STREAM/><CLASS_DECLARE><END_STREAM/></CLASS_DECLARE>", {noTrailer}},
    };
    for (const auto& [body, reports] : unframed) {
        const test::Compilation compilation = compile(body);
        EXPECT_EQ(compilation.Reports(), reports) << body;
        EXPECT_FALSE(compilation.succeeded);
    }
}

TEST(Document, GoesOnWithWhatItHasAfterAValidityError) {
    const test::Compilation compilation =
        Compile11(ClassWithScript("gone = 1;") + "<CLASS_DECLARE name='B'><MESSAGE name='g'><WHAT/>");
    ASSERT_EQ(compilation.diagnostics.size(), 2U);
    EXPECT_EQ(compilation.diagnostics[0].number, 0x1000);
    EXPECT_EQ(compilation.diagnostics[0].line, 3);
    EXPECT_EQ(compilation.diagnostics[1].number, 0xA003);
}

TEST(Document, CompilesDespiteAWarningOfTheParser) {
    const test::Compilation compilation = test::Compile(WithSubset("<!ATTLIST TIMER period CDATA #IMPLIED>", ""));
    ASSERT_EQ(compilation.diagnostics.size(), 1U);
    EXPECT_FALSE(compilation.diagnostics[0].isError);
    EXPECT_EQ(compilation.diagnostics[0].number, 0x7000);
    EXPECT_EQ(Hex(compilation), kEmpty11);
}

TEST(Document, ThatIsBrokenFailsWithADiagnostic) {
    const std::string whole = test::Document("1.1", ClassWithScript("return;"));
    const std::pair<std::string, std::string> cases[] = {
        {"", "error 8006"},
        {whole.substr(0, whole.find("urn;")), "error 0000"},
        {std::string("\x89PNG\r\n\x1A\n\0\0\xFF\xFE", 12), "error 8006"},
        {WithSubset(Bomb("", "&", "return;"), ClassWithScript("&e9;")), "entity expansions"},
        {test::Document("1.1", "<BITMAP_DECLARE name='b'><FILE src='x.bmp'/></BITMAP_DECLARE>"),
         "error B003: Failed to retrieve file: 'x.bmp'."},
    };
    for (const auto& [content, expected] : cases) {
        const auto outcome =
            test::RunProcess({test::ProgramPath("zemlc"), test::WriteFile(test::ScratchPath("a.zeml"), content)});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_NE(outcome.errors.find(expected), std::string::npos) << outcome.errors;
    }
}

TEST(Document, CannotBeBlownUpByItsDoctype) {
    const std::string megabyte(1 << 20, 'a');
    const std::string wide = Concat("<!ENTITY w '", megabyte, "'>");
    std::string chain = "<!ENTITY e0 ' '>";
    for (int i = 1; i <= 100; ++i) {
        chain += Concat("<!ENTITY e", std::to_string(i), " '&e", std::to_string(i - 1), ";'>");
    }

    const std::string documents[] = {
        WithSubset(wide, ClassWithScript(Repeat("&w;", 10000))),
        WithSubset(wide, Concat("<VIEW_DECLARE name='", Repeat("&w;", 10000), "'/>")),
        WithSubset(Bomb("", "&", "") + "<!ATTLIST ZEML more CDATA '&e9;'>", ""),
        WithSubset(Bomb("%", "&#37;", " ") + "%e9;", ""),
        WithSubset(chain, "&e100;"),
        WithSubset(Concat("<!ATTLIST VIEW_DECLARE more CDATA '", megabyte, "'>"),
                   Repeat("<VIEW_DECLARE name='v$'/>", 100)),
        // A content model too long for the stack, and one whose automaton has 2^40 states.
        Concat("<!DOCTYPE ZEML [<!ELEMENT ZEML (ZEML", Repeat(",ZEML", 300000), ")>]><ZEML/>"),
        Concat("<!DOCTYPE a [<!ELEMENT b ANY><!ELEMENT a ((a|b)*,b", Repeat(",(a|b)", 40), ")>]><a><b/></a>"),
    };
    for (const std::string& document : documents) {
        const test::Compilation compilation = test::Compile(document);
        const auto isTooLarge = [](const test::Diagnostic& diagnostic) { return diagnostic.number == 0xB004; };
        EXPECT_TRUE(std::ranges::any_of(compilation.diagnostics, isTooLarge)) << document.substr(document.size() - 99);
        EXPECT_FALSE(compilation.succeeded);
    }
}

// Each further entity moves the place where the limit strikes, here through the building of the root's content model.
TEST(Document, CanBeGivenUpAnywhereInTheParser) {
    const test::CompilerLibrary library;
    const auto compiler = library.CreateCompiler();
    const auto compiles = [&](int entities) {
        const std::string document = WithSubset(Repeat("<!ENTITY e$ ''>", entities), "");
        return test::CompileFile(*compiler, test::WriteFile(test::ScratchPath("a.zeml"), document)).succeeded;
    };
    int most = 0;
    for (int step = 1 << 14; step != 0; step /= 2) most += compiles(most + step) ? step : 0;
    for (int more = 1; more <= 40; ++more) EXPECT_FALSE(compiles(most + more));
}

TEST(Document, AnInternalErrorEndsTheParse) {
    ExpectFaults({{"1.2",
                   "<CLASS_DECLARE name='A'><MEMBER name=''/></CLASS_DECLARE><CLASS_DECLARE name='1'/>",
                   {R"(8001 Internal parser error in file 'Content\xml\1.2\cXmlNode_MEMBER12' at line 1.)", kFatal}}});
}

}  // namespace
}  // namespace markup
