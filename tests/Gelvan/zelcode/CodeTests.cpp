// What a small case cannot show: exact bits, limits, and scripts that need a document of their own.
#include <platform/Text.h>
#include <support/Files.h>
#include <support/Texts.h>

#include <gmock/gmock.h>

#include <bitset>
#include <thread>

#include "Playground.h"

namespace test {
namespace {

using platform::Concat;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

constexpr std::string_view kVersions[] = {"1.1", "1.2"};

std::string Word(std::uint32_t value) {
    return std::bitset<32>(value).to_string();
}

std::string Packed(std::string_view bits) {
    return platform::ReplaceAll(bits, " ", "");
}

std::string Method(std::string_view name, std::string_view script, std::string_view parameters = {}) {
    return Concat("<MESSAGE name='", name, "'>", parameters, "<CODE>", script, "</CODE></MESSAGE>");
}

std::string Class(std::string_view name, std::string_view content, std::string_view parent = {}) {
    return Concat("<CLASS_DECLARE name='", name, "' parent='", parent, "'>", content, "</CLASS_DECLARE>");
}

TEST(Code, IsExactToTheBit) {
    const std::string stop = "1100 1010001 0 0010 10111 010" + Word(0x322) + "0000 0000";
    const std::pair<std::string_view, std::string> statements[] = {
        {"return;", "1000011 1 00"},
        {"Background.Stop();", "1000010 0 1101 1010001 0 0010 10100 010" + Word(3) + "0000" + stop},
        {"OnDestroy();", "1000010 0 1101 1010100 1 00 1100 1010001 0 0010 10111 010" + Word(2) + "0000 0000"},
        {"n = 1;", "1000001 1 10 1100010 0 0010 10000 0000 11 1010001 0 0010 10001 010" + Word(1) + "0000 00"},
    };
    const Playground playground;
    for (const std::string_view version : kVersions) {
        EXPECT_EQ(playground.Run(version, " ").bits, Packed("1001100 1 00"));
        for (const auto& [script, bits] : statements) {
            EXPECT_EQ(playground.Run(version, script).bits, Packed("1001100 1 11" + bits + "00")) << script;
        }
    }
    EXPECT_THAT(playground.Run("1.2", "n = a % b;").bits, HasSubstr(Packed("1011000 0 0010 000 00010000 1111")));
}

// The reader refuses a length or a number in the wrong one of its forms.
TEST(Code, LongStringsAndHighVariablesTakeTheLongForms) {
    const Playground playground;
    for (const int length : {254, 255}) {
        const std::string statement = "s=\"" + test::Repeat("z", length) + "\";";
        EXPECT_EQ(playground.Run("1.1", statement).code, statement);
    }

    std::string locals;
    for (int index = 3; index <= 255; ++index) locals += "long k" + std::to_string(index) + "[];";
    EXPECT_EQ(playground.Run("1.2", locals + "k15[0] = k16[0]; redim k15[1]; redim k255[1];").code,
              "v15[0]=v16[0]; redim v15[1]; redim v255[1];");
    for (const std::string_view oneMore : {"long k = 1;", "n = o.value;"}) {
        EXPECT_THAT(playground.Run("1.2", Concat(locals, oneMore)).reports, ElementsAre(StartsWith("9020")));
    }
}

TEST(Code, NestingIsBounded) {
    struct Nest {
        std::string_view start, open, middle, close, end;
    };
    const Nest nests[] = {
        {"", "{", "", "}", ""},
        {"", "if (p) f(); else ", "f();", "", ""},
        {"", "do ", "f();", "while (p);", ""},
        {"", "switch (n) { default: ", "f();", "}", ""},
        {"n = ", "list[", "0", "]", ";"},
        {"n = ", "a + ", "a", "", ";"},
        {"n = ", "a + (", "a", ")", ";"},
        {"n = ", "-", "a", "", ";"},
    };
    const Playground playground;
    for (const Nest& nest : nests) {
        const auto run = [&](int depth) {
            return playground.Run("1.2", Concat(nest.start, test::Repeat(nest.open, depth), nest.middle,
                                                test::Repeat(nest.close, depth), nest.end));
        };
        EXPECT_TRUE(run(999).succeeded) << nest.open;
        EXPECT_THAT(run(1001).reports, ElementsAre(StartsWith("A020"))) << nest.open;
        EXPECT_THAT(run(100'000).reports, ElementsAre(StartsWith("A020"))) << nest.open;
    }
}

TEST(Code, SuperNeedsAMethodToOverride) {
    const std::string classes =
        Class("Base", Method("Run", "super();")) + Class("Derived", Method("Own", "super();"), "Base");
    EXPECT_THAT(
        Compile(Document("1.1", classes)).Reports(),
        ElementsAre("A017 Class does not have a base class. @1:7", "A018 Method Own not found in parent class. @1:7"));
}

TEST(Code, SuperPassesWhatTheCompilerAccepts) {
    const std::string_view parameters = "<PARAMETER name='v' type='variant'/><PARAMETER name='h' type='handle'/>";
    const std::string elements = Class("Base", Method("Run", "", parameters)) +
                                 Class("Derived", Method("Run", "super(1, Browser);", parameters), "Base");
    EXPECT_EQ(Compile(Document("1.2", elements)).Stream().classes[1].messages[0].Code(), "super(1,object#4);");
}

TEST(Code, NothingOfOneMethodReachesTheNext) {
    const std::string methods = Method("First", "do { } while (Background.Length > 0);") + Method("Next", "return;");
    const zrf::Stream stream = Compile(Document("1.2", Class("A", methods))).Stream();
    EXPECT_EQ(stream.classes[0].messages[0].variableCount, 1U);
    EXPECT_EQ(stream.classes[0].messages[1].Code(), "return;");

    const std::string broken = Method("First", "for (First(); true; First(") + Method("Next", "return; return;");
    EXPECT_THAT(Compile(Document("1.2", Class("A", broken))).Reports(), ElementsAre(StartsWith("A00C")));
}

TEST(Code, CompilesOnTwoThreadsAtOnce) {
    const CompilerLibrary library;
    const auto compile = [&](const std::string& path, const std::string& expected) {
        const TComPtr<Gelvan> compiler = library.CreateCompiler();
        for (int round = 0; round < 20; ++round) {
            EXPECT_EQ(CompileFile(*compiler, path).Stream().classes[0].messages[0].Code(), expected);
        }
    };
    const auto write = [](std::string_view version) {
        return WriteFile(ScratchPath(Concat(version, "/Scene.zeml")),
                         Document(version, Class("A", Method("Run", "long k = 1; Background.Seek(k);"))));
    };
    const std::jthread older(compile, write("1.1"), "v1=1; object#3.method#0x352(v1);");
    const std::jthread newer(compile, write("1.2"), "v1=0; v1=1; object#3.method#0x352(v1);");
}

// The class that the editor puts in front of a scene which is exported for offline use.
TEST(Code, OfflinePlayerCompilesWithDeprecationWarningsOnly) {
    const Compilation compilation = Compile(ReadFile(SourcePath("tests/Gelvan/zelcode/cases/OfflinePlayer.zeml")));
    EXPECT_THAT(compilation.Reports(), testing::Each(StartsWith("C004 Method CreateMessage")));
    EXPECT_EQ(compilation.diagnostics.size(), 6U);
    EXPECT_EQ(compilation.Stream().classes[0].messages[2].Code({{"object#4", "Browser"}}),
              "if(m0!=v1){m0=v1; v2=null; v2=null; Browser.method#0x48000001(&v2,1); "
              "Browser.method#0x48000002(v2,m0); Browser.method#0x48000003(v2);}");
}

}  // namespace
}  // namespace test
