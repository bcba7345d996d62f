#include <platform/Registry.h>
#include <support/Files.h>
#include <support/Processes.h>
#include <support/compiler/Compile.h>

#include <gtest/gtest.h>

namespace {

using test::ScratchPath;

test::ProcessOutcome Zemlc(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), test::ProgramPath("zemlc"));
    return test::RunProcess(arguments);
}

std::string WriteScene(const std::string& name, const std::string& body, const std::string& version = "1.1") {
    return test::WriteFile(ScratchPath(name), test::Document(version, body));
}

TEST(Zemlc, WritesBesideTheSceneOrWhereItIsTold) {
    test::WriteFile(ScratchPath("my scènes #1/art/b.bmp"), "BM pixels");
    const std::string scene =
        WriteScene("my scènes #1/a.b.zeml", "<BITMAP_DECLARE name='b'><FILE src='art\\b.bmp'/></BITMAP_DECLARE>");
    const test::ProcessOutcome outcome = Zemlc({scene});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.output + outcome.errors, "");
    const std::string stream = test::ReadFile(ScratchPath("my scènes #1/a.b.zrf"));
    EXPECT_TRUE(stream.starts_with("ZS"));

    EXPECT_EQ(Zemlc({"-o", ScratchPath("other.zrf"), scene}).exitCode, 0);
    EXPECT_EQ(test::ReadFile(ScratchPath("other.zrf")), stream);
}

TEST(Zemlc, PrintsEachDiagnosticOnOneLine) {
    const std::string scene = WriteScene("a.zeml", "", "2&#10;0");
    const test::ProcessOutcome warned = Zemlc({scene});
    EXPECT_EQ(warned.exitCode, 0);
    // At the start tag of BEGIN_STREAM, whose attribute it is.
    EXPECT_EQ(warned.errors, scene + ":2:7: warning E003: Invalid stream version (2 0). Assuming 1.1.\n");
    const std::string earlier = test::ReadFile(ScratchPath("a.zrf"));

    WriteScene("a.zeml",
               "<CLASS_DECLARE name='A'><MESSAGE name='Ping'><CODE>\nreturn 5;</CODE></MESSAGE></CLASS_DECLARE>");
    const test::ProcessOutcome failed = Zemlc({scene});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.errors.starts_with(scene + ":4:")) << failed.errors;
    EXPECT_TRUE(failed.errors.ends_with(": error A013: Semicolon is expected. [class A, method Ping]\n"))
        << failed.errors;
    EXPECT_EQ(test::ReadFile(ScratchPath("a.zrf")), earlier);
}

// Lines are the file's. Columns are the compiler's, which stands behind the "=" here, with what comes before a script
// on its first line added. Text that an element makes stands at the element.
TEST(Zemlc, NamesThePlaceInTheFile) {
    test::WriteFile(ScratchPath("p.bmp"), "BM pixels");
    const std::string scene =
        WriteScene("places.zeml",
                   "<CLASS_DECLARE name='A'><MESSAGE name='Ping'><CODE><![CDATA[\n"
                   "\tn = 1;\n"
                   "]]></CODE></MESSAGE>\n"
                   "<MESSAGE name='Pong'><CODE>m = 2;</CODE></MESSAGE>\n"
                   "<MESSAGE name='Pang'><CODE><![CDATA[v = 1;]]></CODE></MESSAGE></CLASS_DECLARE>\n"
                   "<IMG name='i' src='p.bmp'><SCRIPT event='onclick'>\n"
                   "  k = 3;\n"
                   "</SCRIPT><SCRIPT event='onmouseover'>j = 4;</SCRIPT></IMG>\n"
                   "  <TIMER name='t'\n"
                   "    period='5'/>\n"
                   "<IMG name='h' src='p.bmp'><SCRIPT event='onclick'>aa = 1; <!-- two\n"
                   "lines -->bb = 2;\n"
                   "  cc = 3;</SCRIPT></IMG>\n"
                   "<CLASS_DECLARE name='B'><MESSAGE name='Mix'><CODE>long m = 1; <![CDATA[m = ss;]]> m = tt;</CODE>"
                   "</MESSAGE></CLASS_DECLARE>");
    const test::ProcessOutcome outcome = Zemlc({scene});
    EXPECT_EQ(outcome.exitCode, 1);
    for (const std::string_view expected : {
             ":4:5: error A003: Unknown symbol 'n'. [class A, method Ping]\n",
             ":6:31: error A003: Unknown symbol 'm'. [class A, method Pong]\n",
             ":7:40: error A003: Unknown symbol 'v'. [class A, method Pang]\n",
             ":9:6: error A003: Unknown symbol 'k'. [class i@Class, method onclick]\n",
             ":10:41: error A003: Unknown symbol 'j'. [class i@Class, method onmouseover]\n",
             ":11:3: warning C004: Method CreateTimer has been deprecated",
             // A comment inside a script leaves what follows it where it stands.
             ":13:55: error A003: Unknown symbol 'aa'. [class h@Class, method onclick]\n",
             ":14:14: error A003: Unknown symbol 'bb'. [class h@Class, method onclick]\n",
             ":15:7: error A003: Unknown symbol 'cc'. [class h@Class, method onclick]\n",
             // The markers of a CDATA section are no part of the script, but they do take columns.
             ":16:79: error A003: Unknown symbol 'ss'. [class B, method Mix]\n",
             ":16:90: error A003: Unknown symbol 'tt'. [class B, method Mix]\n",
         }) {
        EXPECT_NE(outcome.errors.find(scene + std::string(expected)), std::string::npos) << expected << outcome.errors;
    }
}

TEST(Zemlc, SaysWhatIsWrongWithItsArguments) {
    const std::string scene = WriteScene("a.zeml", "");
    const std::string text = test::ReadFile(scene);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "no scene"},
        {{scene, scene}, "more than one scene"},
        {{scene, "-o"}, "-o needs"},
        {{scene, "-o", "a", "-o", "b"}, "more than one output"},
        {{"-x", scene}, "unknown option -x"},
        {{scene, "-o", ScratchPath("./a.zeml")}, "the output would replace the scene"},
        {{scene, "-o", ScratchPath("missing/a.zrf")}, "cannot write " + ScratchPath("missing/a.zrf")},
    };
    for (const auto& [arguments, complaint] : cases) {
        const test::ProcessOutcome outcome = Zemlc(arguments);
        EXPECT_EQ(outcome.exitCode, 2) << complaint;
        EXPECT_TRUE(outcome.errors.starts_with("zemlc: " + complaint)) << outcome.errors;
    }
    EXPECT_EQ(test::ReadFile(scene), text);

    const test::ProcessOutcome help = Zemlc({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.starts_with("usage: zemlc SCENE.zeml [-o OUT.zrf]"));
}

TEST(Zemlc, SaysWhyItCannotCompileAtAll) {
    const test::ProcessOutcome missing = Zemlc({ScratchPath("missing.zeml")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.errors.find(": error "), std::string::npos) << missing.errors;

    const platform::RegistryKey dtd(HKEY_LOCAL_MACHINE, R"(Software\Vellastrom\Corvath Evaluation Edition\Gelvan\DTD)");
    ASSERT_EQ(dtd.Set("Path", ScratchPath()), S_OK);
    const test::ProcessOutcome unstarted = Zemlc({WriteScene("a.zeml", "")});
    EXPECT_EQ(unstarted.exitCode, 1);
    EXPECT_EQ(unstarted.errors, "zemlc: cannot start the compiler: Reading the DTD: File not found\n");

    test::WriteFile(ScratchPath("zeml.dtd"), "");
    const test::ProcessOutcome empty = Zemlc({WriteScene("a.zeml", "")});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.errors, "zemlc: cannot start the compiler: Reading the DTD: Memory Full\n");
}

}  // namespace
