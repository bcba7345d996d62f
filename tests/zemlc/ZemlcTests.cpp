#include <platform/Paths.h>
#include <platform/Registry.h>
#include <platform/Text.h>
#include <support/Files.h>
#include <support/Processes.h>
#include <support/compiler/Compile.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

namespace fs = std::filesystem;

namespace {

using test::ScratchPath;

test::ProcessOutcome Zemlc(std::vector<std::string> arguments, const test::ProcessSetup& setup = {}) {
    arguments.insert(arguments.begin(), test::ProgramPath("zemlc"));
    return test::RunProcess(arguments, setup);
}

std::string WriteScene(const std::string& name, const std::string& body, const std::string& version = "1.1") {
    return test::WriteFile(ScratchPath(name), test::Document(version, body));
}

// UTF-8 text in another encoding, as the C library names it.
std::string Encoded(std::string text, const char* encoding) {
    const iconv_t converter = ::iconv_open(encoding, "UTF-8");
    std::string encoded(4 * text.size(), '\0');
    char* from = text.data();
    char* to = encoded.data();
    std::size_t fromLeft = text.size(), toLeft = encoded.size();
    EXPECT_NE(::iconv(converter, &from, &fromLeft, &to, &toLeft), static_cast<std::size_t>(-1)) << encoding;
    ::iconv_close(converter);
    encoded.resize(encoded.size() - toLeft);
    return encoded;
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

// A scene whose body begins on line 7, with two entities of its own, each standing for a line break.
std::string WriteSceneWithEntities(const std::string& name, const std::string& body, const std::string& version) {
    return test::WriteFile(
        ScratchPath(name),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE ZEML PUBLIC \"+//Vellastrom//Vellastrom Stream Markup Language//US\" \"zeml.dtd\" [\n"
        "<!ENTITY two \"long b = 1;&#10;b = 2;\">\n"
        "<!ENTITY bad \"long c = 1;&#10;yy = 2;\"><!ENTITY note \"<!-- a -->\"><!ENTITY raw \"<![CDATA[/* a */]]>\">"
        "<!ENTITY timer \"<TIMER name='u' period='5'/>\"><!ENTITY fi_ve \"5\">\n"
        "]>\n"
        "<ZEML><BEGIN_STREAM version=\"" +
            version + "\"/>\n" + body + "\n<END_STREAM/></ZEML>\n");
}

// A line break that a reference stands for is none of the file's: the line goes on behind the reference, which counts
// as the characters that it takes in the file. The fault "zz = 1;" is reported behind its "=".
TEST(Zemlc, CountsOnlyTheFilesOwnLineBreaks) {
    // The script of a SCRIPT begins in column 51, that of a CODE in column 52.
    const std::string script = "<TIMER name=\"t\" period=\"5\"><SCRIPT event=\"OnTime\">";
    const std::string code = "<CLASS_DECLARE name=\"A\"><MESSAGE name=\"Ping\"><CODE>";
    const std::string endScript = "</SCRIPT></TIMER>", endCode = "</CODE></MESSAGE></CLASS_DECLARE>";
    const struct {
        std::string body;
        std::string place;
    } cases[] = {
        {script + "long a = 0;&#10;zz = 1;" + endScript, ":7:71:"},
        {script + "long a = 0;&#10;a = 1;\nzz = 1;" + endScript, ":8:5:"},
        {script + "long a = 0;&#13;&#10;zz = 1;" + endScript, ":7:76:"},
        {script + "long a = 0;&#13;&#10;a = 1;\nzz = 1;" + endScript, ":8:5:"},
        {script + "&two;zz = 1;" + endScript, ":7:60:"},
        {script + "&two;\nzz = 1;" + endScript, ":8:5:"},
        {script + "&#10;zz = 1;" + endScript, ":7:60:"},
        {script + "long a = 0;&#10;a = 1;\n  a = 2;&#10;zz = 1;" + endScript, ":8:18:"},
        {script + "long a = 0;&#13;zz = 1;" + endScript, ":7:71:"},
        {script + "\tlong a = 0;&#10;\tzz = 1;" + endScript, ":7:73:"},
        // A comment puts the columns right again, as the parser counts them.
        {script + "long a = 0;&#10;<!-- c -->zz = 1;" + endScript, ":7:81:"},
        {script + "long a = 0;&#10;<!-- c\n-->zz = 1;" + endScript, ":8:8:"},
        // References in the attributes before a script take the columns that they take in the file.
        {"<TIMER name=\"t\" period=\"&#53;\"><SCRIPT event=\"On&#84;ime\">zz = 1;" + endScript, ":7:63:"},
        // Inside the entity: behind its reference, whatever it holds.
        {script + "&bad;" + endScript, ":7:56:"},
        {script + "&two;<![CDATA[b = 3;\nzz = 1;]]>" + endScript, ":8:5:"},
        // Behind the reference of an entity that holds markup, and of one in a value.
        {script + "&note;zz = 1;" + endScript, ":7:61:"},
        {script + "&raw;zz = 1;" + endScript, ":7:60:"},
        {"&timer;" + code + "zz = 1;" + endCode, ":7:63:"},
        {"<TIMER name=\"t\" period=\"&fi_ve;\"><SCRIPT event=\"OnTime\">zz = 1;" + endScript, ":7:61:"},
        {code + "long a = 0;&#10;zz = 1;" + endCode, ":7:72:"},
        {code + "long a = 0;&#13;&#10;zz = 1;" + endCode, ":7:77:"},
        {code + "long a = 0;&#10;a = 1;\nzz = 1;" + endCode, ":8:5:"},
        {code + "&two;zz = 1;" + endCode, ":7:61:"},
        {code + "&two;\nzz = 1;" + endCode, ":8:5:"},
        {code + "long a = 0;&#13;&#10;a = 1;\n\tzz = 1;" + endCode, ":8:6:"},
        // The markers of a CDATA section take nine columns.
        {code + "long a = 0;&#10;<![CDATA[zz = 1;]]>" + endCode, ":7:81:"},
        {code + "&two;<![CDATA[zz = 1;]]>" + endCode, ":7:70:"},
        {code + "&#10;<![CDATA[long a = 1;\nzz = 1;]]>" + endCode, ":8:5:"},
        {code + "&#13;&#10;<![CDATA[\nzz = 1;]]>" + endCode, ":8:5:"},
        {code + "long a = 0;&#13;&#10;<![CDATA[zz = 1;]]>" + endCode, ":7:86:"},
        // Inside a CDATA section a reference is five characters of the script.
        {code + "<![CDATA[string s = \"&#10;\"; zz = 1;]]>" + endCode, ":7:85:"},
    };
    for (const auto& [body, place] : cases) {
        const std::string scene = WriteSceneWithEntities("entities.zeml", body, "1.2");
        const test::ProcessOutcome outcome = Zemlc({scene});
        const std::string symbol = body.find("&bad;") != std::string::npos ? "yy" : "zz";
        EXPECT_EQ(outcome.errors, scene + place + " error A003: Unknown symbol '" + symbol + "'. [class " +
                                      (body.starts_with("<TIMER") ? "t@Class, method ontime" : "A, method Ping") +
                                      "]\n")
            << body;
    }
}

// A character beyond UTF-16's first plane is one column, as any other: in a script, in what a reference stands for,
// in a comment or a processing instruction before a fault, and in a file in UTF-8 or UTF-16.
TEST(Zemlc, CountsEveryCharacterAsOneColumn) {
    test::WriteFile(ScratchPath("p.bmp"), "BM pixels");
    const std::string emoji = "\U0001F600", clef = "\U0001D11E", nel = "\u0085", ls = "\u2028";
    // The script of a SCRIPT begins in column 51, on line 3.
    const std::string script = "<TIMER name=\"t\" period=\"5\"><SCRIPT event=\"OnTime\">";
    const std::string endScript = "</SCRIPT></TIMER>";
    // Its B003 stands at the FILE, 26 columns behind the BITMAP_DECLARE.
    const std::string missing = "<BITMAP_DECLARE name=\"bb\"><FILE src=\"missing.bmp\"/></BITMAP_DECLARE>";
    const std::string unknown = " error A003: Unknown symbol '";
    const std::string inTimer = "'. [class t@Class, method ontime]\n";
    const std::string notFound = " error B003: Failed to retrieve file: 'missing.bmp'.\n";
    const struct {
        std::string body;
        std::string diagnostic;
    } cases[] = {
        {script + emoji + emoji + "zz = 1;" + endScript, ":3:57:" + unknown + emoji + emoji + "zz" + inTimer},
        {script + clef + "zz = 1;" + endScript, ":3:56:" + unknown + clef + "zz" + inTimer},
        {script + "long a = 1;\n" + emoji + emoji + "zz = 1;" + endScript,
         ":4:7:" + unknown + emoji + emoji + "zz" + inTimer},
        {script + "&#x1F600;zz = 1;" + endScript, ":3:64:" + unknown + emoji + "zz" + inTimer},
        {script + "long a = 1;<!--" + emoji + emoji + "-->zz = 1;" + endScript, ":3:75:" + unknown + "zz" + inTimer},
        {"<!--" + emoji + emoji + "-->" + missing, ":3:36:" + notFound},
        {"<?x " + emoji + emoji + "?>" + missing, ":3:35:" + notFound},
        {"<!--" + emoji + "\n" + emoji + "-->" + missing, ":4:31:" + notFound},
        {"<!--" + emoji + "\r\n" + emoji + "-->" + missing, ":4:31:" + notFound},
        // NEL and the line separator, which end no line in XML 1.0, in text and in markup.
        {script + "long a = 1;/*" + nel + ls + "*/<!--" + nel + ls + "-->zz = 1;" + endScript,
         ":3:81:" + unknown + "zz" + inTimer},
        {script + "<![CDATA[long a = 1;/*" + nel + "*/]]><?p " + ls + "?>zz = 1;" + endScript,
         ":3:90:" + unknown + "zz" + inTimer},
        {script + "/*" + nel + "*/long a = 1;<!---->zz = 1;" + endScript, ":3:78:" + unknown + "zz" + inTimer},
        // Text again behind a comment or a CDATA section that holds a quote, and a comment whose opening's dashes
        // close nothing; the parser gives no column to one right behind a ']' in text.
        {script + "long a = 1;<!---->/*" + nel + ls + "*/<?p ?>zz = 1;" + endScript,
         ":3:85:" + unknown + "zz" + inTimer},
        {script + "long a = 1;<![CDATA[/*'*/]]>/*" + nel + ls + "*/<?p ?>zz = 1;" + endScript,
         ":3:95:" + unknown + "zz" + inTimer},
        {script + "long a = 1;<!-->" + nel + "-->/*" + ls + "*/<?p ?>zz = 1;" + endScript,
         ":3:86:" + unknown + "zz" + inTimer},
        {script + "long a = 1;/*]" + nel + "]" + ls + ls + "*/<?p ?>zz = 1;" + endScript,
         ":3:81:" + unknown + "zz" + inTimer},
    };
    for (const auto& [body, diagnostic] : cases) {
        const std::string scene = WriteScene("wide.zeml", body, "1.2");
        EXPECT_EQ(Zemlc({scene}).errors, scene + diagnostic) << body;
    }

    // The same scene as the first in UTF-16, with its byte-order mark.
    std::u16string text = u"\uFEFF" + platform::ToUtf16(test::Document("1.2", cases[0].body));
    text.replace(text.find(u"UTF-8"), 5, u"UTF-16");
    std::string bytes;
    for (const char16_t unit : text) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    const std::string scene = test::WriteFile(ScratchPath("wide-16.zeml"), bytes);
    EXPECT_EQ(Zemlc({scene}).errors, scene + cases[0].diagnostic);

    // The parser's own diagnostics stand where they would with two letters in place of the two characters.
    const auto parserErrors = [](const std::string& comment) {
        const std::string scene = WriteScene("parser.zeml", "<!--" + comment + "--><NOSUCH/>", "1.2");
        const std::string errors = Zemlc({scene}).errors;
        return errors.starts_with(scene) ? errors.substr(scene.size()) : errors;
    };
    EXPECT_EQ(parserErrors(emoji + clef), parserErrors("ab"));

    // In Latin-1 the bytes that begin such a character in UTF-8 are letters of one column each.
    const std::string latin = test::WriteFile(
        ScratchPath("latin.zeml"),
        platform::ReplaceAll(test::Document("1.2", "<!--\xF0\xF0\xF0\xF0-->" + missing), "UTF-8", "ISO-8859-1"));
    EXPECT_EQ(Zemlc({latin}).errors, latin + ":3:38:" + notFound);
}

// A character reference or a predefined entity before the fault on its line takes the characters that it takes in the
// file, in text, in a value and beside a CDATA section, whether the file is in UTF-8, UTF-16, UCS-4 or Latin-1.
TEST(Zemlc, CountsAReferenceAsTheCharactersThatItTakesInTheFile) {
    test::WriteFile(ScratchPath("p.bmp"), "BM pixels");
    // The script of a SCRIPT begins in column 51, on line 3, that of a CODE in column 52.
    const std::string script = "<TIMER name=\"t\" period=\"5\"><SCRIPT event=\"OnTime\">";
    const std::string code = "<CLASS_DECLARE name=\"A\"><MESSAGE name=\"Ping\"><CODE>";
    const std::string endScript = "</SCRIPT></TIMER>", endCode = "</CODE></MESSAGE></CLASS_DECLARE>";
    const std::string inTimer = " error A003: Unknown symbol 'zz'. [class t@Class, method ontime]\n";
    const std::string inClass = " error A003: Unknown symbol 'zz'. [class A, method Ping]\n";
    const struct {
        std::string body;
        std::string diagnostic;
    } cases[] = {
        {script + "/*&lt;*/zz = 1;" + endScript, ":3:63:" + inTimer},
        {script + "/*&gt;&amp;&apos;&quot;*/zz = 1;" + endScript, ":3:80:" + inTimer},
        {script + "/*&amp;amp;*/zz = 1;" + endScript, ":3:68:" + inTimer},
        {script + "string s = \"&amp;amp;\";zz = 1;" + endScript, ":3:78:" + inTimer},
        {script + "/*&#20013;&#x4E2D;*/zz = 1;" + endScript, ":3:75:" + inTimer},
        {script + "/*&#x0041;&#0065;*/zz = 1;" + endScript, ":3:74:" + inTimer},
        {script + "/*&#x1F600;&#128512;*/zz = 1;" + endScript, ":3:77:" + inTimer},
        {script + "long a = 1;&#13;&#10;/*&#x4E2D;*/zz = 1;" + endScript, ":3:88:" + inTimer},
        // On a later line of the script.
        {script + "long a = 1;\n/*&lt;&#x4E2D;*/zz = 1;" + endScript, ":4:21:" + inTimer},
        // Last on its line, and first on the next; among tabs.
        {script + "/*&lt;\n&gt;*/zz = 1;" + endScript, ":4:11:" + inTimer},
        {script + "/*&lt;\t&#x4E2D;*/\tzz = 1;" + endScript, ":3:73:" + inTimer},
        {script + "long a = 1;&#10;\n&#10;zz = 1;" + endScript, ":4:10:" + inTimer},
        // In the values of the tags before the script.
        {"<TIMER name=\"t\" period=\"&#53;\"><SCRIPT event=\"On&#84;ime\">/*&lt;*/zz = 1;" + endScript,
         ":3:71:" + inTimer},
        // Inside a CDATA section a reference is none; before and behind one it is.
        {script + "<![CDATA[/*&lt;*/]]>/*&gt;*/zz = 1;" + endScript, ":3:83:" + inTimer},
        {script + "/*&lt;*/<![CDATA[zz = 1;]]>" + endScript, ":3:72:" + inTimer},
        {code + "/*&quot;&#x4E2D;*/zz = 1;" + endCode, ":3:74:" + inClass},
        {code + "/*<![CDATA[&amp;]]>&amp;*/zz = 1;" + endCode, ":3:82:" + inClass},
        // An element's place, behind references in the values before it.
        {"<BITMAP_DECLARE name=\"&#98;&#98;\"><FILE src=\"missing.bmp\"/></BITMAP_DECLARE>",
         ":3:35: error B003: Failed to retrieve file: 'missing.bmp'.\n"},
        // A fault in a later value of the same tag.
        {"<BITMAP_DECLARE name=\"bc\"><FILE near=\"&lt;&#x4E2D;\" src=\"p.bmp\" bogus=\"&amp;\"/></BITMAP_DECLARE>",
         ":3:71: error 1000: attribute 'bogus' is not declared for element 'FILE'\n"},
    };
    const std::string mark = "\uFEFF";
    for (const auto& [body, diagnostic] : cases) {
        const std::string document = test::Document("1.2", body);
        const auto declaring = [&](const char* encoding) { return platform::ReplaceAll(document, "UTF-8", encoding); };
        for (const auto& [encoding, bytes] : {std::pair<std::string, std::string>{"UTF-8", document},
                                              {"UTF-16LE", Encoded(mark + declaring("UTF-16"), "UTF-16LE")},
                                              {"UTF-16BE", Encoded(mark + declaring("UTF-16"), "UTF-16BE")},
                                              {"UCS-4BE", Encoded(declaring("UCS-4"), "UCS-4BE")},
                                              {"ISO-8859-1", Encoded(declaring("ISO-8859-1"), "ISO-8859-1")}}) {
            const std::string scene = test::WriteFile(ScratchPath("references.zeml"), bytes);
            EXPECT_EQ(Zemlc({scene}).errors, scene + diagnostic) << encoding << " " << body;
        }
    }
}

// The parser reads more encodings than UTF-8 and UTF-16. In UCS-4 it makes two units of a character beyond the first
// plane as well; in EBCDIC, or in Latin-1 behind a UTF-8 byte-order mark, a byte that would begin one in UTF-8 is a
// character of its own. In XML 1.1, NEL and the line separator end lines, and CR NEL is one line break.
TEST(Zemlc, CountsCharactersInEveryEncodingAndLineBreakThatTheParserReads) {
    const std::string emoji = "\U0001F600", mark = "\uFEFF";
    const std::string missing = "<BITMAP_DECLARE name=\"bb\"><FILE src=\"missing.bmp\"/></BITMAP_DECLARE>";
    const std::string notFound = " error B003: Failed to retrieve file: 'missing.bmp'.\n";
    const auto declaring = [](const std::string& body, const std::string& encoding,
                              const std::string& version = "1.0") {
        return platform::ReplaceAll(platform::ReplaceAll(test::Document("1.2", body), "UTF-8", encoding),
                                    "version=\"1.0\"", "version=\"" + version + "\"");
    };
    const auto brokenBy = [&](const std::string& lineBreak) {
        return declaring("<!--" + emoji + lineBreak + emoji + "-->" + missing, "UTF-8", "1.1");
    };
    const std::string wide = "<!--" + emoji + emoji + "-->" + missing;
    // The missing FILE behind one whose value is given.
    const auto beside = [&](const std::string& value) {
        return "<BITMAP_DECLARE name=\"bb\"><FILE src=\"p.bmp\" near=\"" + value +
               "\"/><FILE src=\"missing.bmp\"/></BITMAP_DECLARE>";
    };
    test::WriteFile(ScratchPath("p.bmp"), "BM pixels");
    // On one line, so that the column of the FILE is that of its place in the text.
    const std::string oneLine = platform::ReplaceAll(declaring(missing, "IBM037"), "\n", "");
    const struct {
        std::string bytes;
        std::string diagnostic;
    } cases[] = {
        {Encoded(mark + declaring(wide, "UCS-4"), "UCS-4LE"), ":3:36:"},
        {Encoded(declaring(wide, "UCS-4"), "UCS-4BE"), ":3:36:"},
        {Encoded(mark + declaring(wide, "UTF-16"), "UTF-16LE") + '\0', ":3:36:"},  // and a byte that ends no unit
        {mark + Encoded(declaring("<!--\u00F0\u00F0\u00F0\u00F0-->" + missing, "ISO-8859-1"), "ISO-8859-1"), ":3:38:"},
        {Encoded(oneLine, "IBM037"), ":1:" + std::to_string(oneLine.find("<FILE") + 1) + ":"},
        {brokenBy("\u0085"), ":4:31:"},
        {brokenBy("\u2028"), ":4:31:"},
        {brokenBy("\r\u0085"), ":4:31:"},
        // In XML 1.0 they end no line, and are a column each as the paragraph separator is, in a comment, a
        // processing instruction or a value, at the start or the end of a line, in UTF-8 or UTF-16.
        {platform::ReplaceAll(brokenBy("\u2028"), "version=\"1.1\"", "version=\"1.0\""), ":3:37:"},
        {declaring("<!--\u0085\u2028\u2029-->" + missing, "UTF-8"), ":3:37:"},
        {Encoded(mark + declaring("<!--\u0085\u2028\u2029-->" + missing, "UTF-16"), "UTF-16LE"), ":3:37:"},
        {Encoded(mark + declaring("<!--\u0085\u2028\u2029-->" + missing, "UTF-16"), "UTF-16BE"), ":3:37:"},
        {declaring("<?x \u0085\u2028?>" + missing, "UTF-8"), ":3:35:"},
        {declaring("<!--a\n\u0085-->" + missing, "UTF-8"), ":4:31:"},
        {declaring("<!--\u2028\n-->" + missing, "UTF-8"), ":4:30:"},
        {declaring(beside("\u0085\u2028"), "UTF-8"), ":3:56:"},
        {Encoded(mark + declaring(beside("\u2028\u0085"), "UTF-16"), "UTF-16LE"), ":3:56:"},
        {declaring(beside("\u2029\u0085"), "UTF-8", "1.1"), ":4:4:"},
        // There the parser counts no line for a line separator that it skips as white space in markup.
        {declaring("<?p \u2028?>" + missing, "UTF-8", "1.1"), ":4:29:"},
        {declaring("<BITMAP_DECLARE\u2028name=\"bb\"\u2028><FILE src=\"missing.bmp\"/></BITMAP_DECLARE>", "UTF-8",
                   "1.1"),
         ":5:2:"},
        {platform::ReplaceAll(declaring(missing, "UTF-8", "1.1"), "zeml.dtd\"", "zeml.dtd\" [\u2028]"), ":4:27:"},
        {declaring(
             "<?p \u2028?><TIMER name=\"t\" period=\"5\"><SCRIPT event=\"OnTime\">\nlong a = 1;</SCRIPT></TIMER>" +
                 missing,
             "UTF-8", "1.1"),
         ":5:55:"},
    };
    for (const auto& [bytes, diagnostic] : cases) {
        const std::string scene = test::WriteFile(ScratchPath("encoded.zeml"), bytes);
        EXPECT_EQ(Zemlc({scene}).errors, scene + diagnostic + notFound) << diagnostic;
    }
    // A script's later line behind such a line separator.
    const std::string script = test::WriteFile(ScratchPath("skipped.zeml"),
                                               declaring("<?p \u2028?><TIMER name=\"t\" period=\"5\"><SCRIPT "
                                                         "event=\"OnTime\">long a = 1;\n  zz = 1;</SCRIPT></TIMER>",
                                                         "UTF-8", "1.1"));
    EXPECT_EQ(Zemlc({script}).errors,
              script + ":5:7: error A003: Unknown symbol 'zz'. [class t@Class, method ontime]\n");
}

// The SCRIPTs of one handler are joined into one script, and each keeps the places of its own lines.
TEST(Zemlc, KeepsThePlacesOfEachScriptOfAHandler) {
    const std::string scene = WriteSceneWithEntities(
        "joined.zeml",
        "<BACKGROUND_EVENT name=\"e\"><SCRIPT event=\"OnFrame\" at=\"3\">long a = 0;&#10;zz = 1;</SCRIPT>\n"
        "<SCRIPT event=\"OnFrame\" at=\"3\">&two;<!-- c -->yy = 1;&#13;&#10;\n"
        "  xx = 1;</SCRIPT></BACKGROUND_EVENT>",
        "1.2");
    const std::string where = "[class e@Class, method onframe3]\n";
    EXPECT_EQ(Zemlc({scene}).errors, scene + ":7:79: error A003: Unknown symbol 'zz'. " + where + scene +
                                         ":8:51: error A003: Unknown symbol 'yy'. " + where + scene +
                                         ":9:7: error A003: Unknown symbol 'xx'. " + where);
}

// What an element makes of its children stands at the child's start tag; a string that a STATE's default leaves open
// too, though the text ends in what its parent made.
TEST(Zemlc, PlacesWhatAStateMakesAtTheState) {
    test::WriteFile(ScratchPath("p.bmp"), "BM pixels");
    for (const std::string version : {"1.1", "1.2"}) {
        const std::string scene = WriteSceneWithEntities("states.zeml",
                                                         "<TIMER name=\"t\" period=\"5\">\n"
                                                         "  <STATE name=\"s\" type=\"string\" default='a\"b'/>\n"
                                                         "</TIMER>\n"
                                                         "<IMG name=\"i\" src=\"p.bmp\"><STATE\n"
                                                         "    name=\"s\" type=\"string\" default='a\"b'/></IMG>",
                                                         version);
        const test::ProcessOutcome outcome = Zemlc({scene});
        for (const std::string expected : {
                 ":8:3: error A013: Semicolon is expected. [class t@Class, method OnCreate]\n",
                 ":8:3: error A01E: Unexpected end of script in a string. [class t@Class, method OnCreate]\n",
                 ":10:27: error A013: Semicolon is expected. [class i@Class, method OnCreate]\n",
                 ":10:27: error A01E: Unexpected end of script in a string. [class i@Class, method OnCreate]\n",
             }) {
            EXPECT_NE(outcome.errors.find(scene + expected), std::string::npos)
                << version << expected << outcome.errors;
        }
    }
}

// A diagnostic about an element stands at its start tag, a warning about what it made of an attribute too, and one
// about the scene as a whole nowhere.
TEST(Zemlc, PlacesWhatIsWrongWithAnElementAtItsStartTag) {
    test::WriteFile(ScratchPath("p.bmp"), "BM pixels");
    const std::string scene = WriteScene(
        "elements.zeml",
        "<TIMER name=\"t\" period=\"5\"><SCRIPT event=\"OnTime\">long a = 1;</SCRIPT>\n"
        "  <SCRIPT event=\"ontime\">long b = 1;</SCRIPT></TIMER>\n"
        "<BITMAP_DECLARE name=\"bb\" trigger=\"\"><FILE src=\"missing.bmp\"/></BITMAP_DECLARE>\n"
        "<CLASS_DECLARE name=\"K\"><MEMBER name=\"m\" type=\"long\"/></CLASS_DECLARE>\n"
        "<BACKGROUND_EVENT name=\"e\"><SCRIPT event=\"OnFrame\" at=\"x\">long c = 1;</SCRIPT></BACKGROUND_EVENT>\n"
        "  <BACKGROUND name=\"g\" src=\"p.bmp\" autostart=\"maybe\"/>",
        "1.2");
    const test::ProcessOutcome outcome = Zemlc({scene});
    EXPECT_EQ(outcome.errors, scene + ":4:3: error 901C: ontime : event already defined in t\n" + scene +
                                  ":5:1: error 9017: Invalid value for attribute trigger of symbol bb : .\n" + scene +
                                  ":5:38: error B003: Failed to retrieve file: 'missing.bmp'.\n" + scene +
                                  ":7:28: error 9017: Invalid value for attribute at of symbol onframe : x.\n" + scene +
                                  ":8:3: warning C003: Invalid value used for attribute autostart of symbol g : maybe. "
                                  "Using false instead.\n" +
                                  scene +
                                  ":6:1: warning E005: No constructor defined in class 'K': class members are not "
                                  "initialized. [class K]\n");

    const std::string missing = ScratchPath("missing.zeml");
    EXPECT_TRUE(Zemlc({missing}).errors.starts_with(missing + ": error B003: Failed to retrieve file: '"));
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

namespace {

std::string ReadToEnd(int descriptor) {
    std::string bytes;
    char buffer[65536];
    for (ssize_t count; (count = ::read(descriptor, buffer, sizeof buffer)) != 0;) {
        if (count > 0) bytes.append(buffer, static_cast<std::size_t>(count));
        if (count < 0 && errno != EINTR) break;
    }
    return bytes;
}

// A pipe or a socket that a program writes into, read to its end in the meantime.
class Reader {
public:
    enum Kind { kPipe, kSocket };

    explicit Reader(Kind kind) {
        int ends[2] = {-1, -1};
        EXPECT_EQ(kind == kPipe ? ::pipe2(ends, O_CLOEXEC) : ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends),
                  0);
        m_writer = ends[1];
        m_read = std::async(std::launch::async, [reader = ends[0]] {
            std::string bytes = ReadToEnd(reader);
            ::close(reader);
            return bytes;
        });
    }
    ~Reader() {
        if (m_writer >= 0) Take();
    }

    int Writer() const { return m_writer; }
    // Once the program has ended.
    std::string Take() {
        ::close(std::exchange(m_writer, -1));
        return m_read.get();
    }

private:
    int m_writer;
    std::future<std::string> m_read;
};

// Whether a replacement left a copy behind.
bool HasHiddenCopies(const std::string& folder) {
    return std::ranges::any_of(fs::recursive_directory_iterator(folder), [](const fs::directory_entry& entry) {
        return entry.path().filename().string().starts_with(".corvath-");
    });
}

const std::string kExample = test::SourcePath("examples/Harbour.zeml");

// What a compile of the example writes into a file.
std::string ExampleStream() {
    const std::string file = ScratchPath("file.zrf");
    EXPECT_EQ(Zemlc({kExample, "-o", file}).exitCode, 0);
    return test::ReadFile(file);
}

TEST(Zemlc, WritesIntoADescriptorAPipeOrADeviceAsItStands) {
    const std::string stream = ExampleStream();
    ASSERT_GT(stream.size(), 1000U);

    // Behind what is there, as a shell's ">>" opened it.
    const std::string before = "what stood there before\n";
    const std::string log = test::WriteFile(ScratchPath("log.txt"), before);
    const int appending = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const test::ProcessOutcome appended = Zemlc({kExample, "-o", "/dev/stdout"}, {.descriptors = {{appending, 1}}});
    ::close(appending);
    EXPECT_EQ(appended.exitCode, 0) << appended.errors;
    EXPECT_EQ(test::ReadFile(log), before + stream);

    fs::create_symlink("/dev/stdout", ScratchPath("to-stdout.zrf"));
    const struct {
        std::string output;
        Reader::Kind kind;
        int number;
    } rows[] = {
        {"/dev/stdout", Reader::kPipe, 1},     {"/dev/fd/1", Reader::kPipe, 1},
        {"/proc/self/fd/1", Reader::kPipe, 1}, {ScratchPath("to-stdout.zrf"), Reader::kPipe, 1},
        {"/dev/stdout", Reader::kSocket, 1},   {"/dev/fd/3", Reader::kSocket, 3},
        {"/dev/fd/3", Reader::kPipe, 3},       {"/dev/stderr", Reader::kPipe, 2},
    };
    for (const auto& [output, kind, number] : rows) {
        Reader reader(kind);
        const test::ProcessOutcome outcome =
            Zemlc({kExample, "-o", output}, {.descriptors = {{reader.Writer(), number}}});
        EXPECT_EQ(outcome.exitCode, 0) << output << outcome.errors;
        EXPECT_EQ(reader.Take(), stream) << output << kind;
    }

    const std::string fifo = ScratchPath("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::future<std::string> fromFifo = std::async(std::launch::async, [&] {
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
        std::string bytes = ReadToEnd(reader);
        ::close(reader);
        return bytes;
    });
    const test::ProcessOutcome intoFifo = Zemlc({kExample, "-o", fifo});
    // Lets the reader go, should the program never have come to open the pipe.
    while (fromFifo.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        if (const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0) ::close(writer);
    }
    EXPECT_EQ(intoFifo.exitCode, 0) << intoFifo.errors;
    EXPECT_EQ(fromFifo.get(), stream);

    const test::ProcessOutcome checked = Zemlc({kExample, "-o", "/dev/null"});
    EXPECT_EQ(checked.exitCode, 0);
    EXPECT_EQ(checked.output + checked.errors, "");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(HasHiddenCopies(ScratchPath()));
}

TEST(Zemlc, SaysWhyItCannotWriteIntoWhatIsNoFile) {
    int gone[2];
    ASSERT_EQ(::pipe2(gone, O_CLOEXEC), 0);
    ::close(gone[0]);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    const std::string named = ScratchPath("socket");
    ASSERT_LT(named.size(), sizeof address.sun_path);
    named.copy(address.sun_path, named.size());
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(socket, 1), 0);

    const struct {
        std::string output;
        test::ProcessSetup setup;
        std::string complaint;
    } rows[] = {
        {"/dev/stdout", {.descriptors = {{-1, 1}}}, "The handle is invalid."},
        {"/dev/fd/7", {}, "The handle is invalid."},
        {"/dev/stdout", {.descriptors = {{gone[1], 1}}}, "The pipe has been ended."},
        {named, {}, "Access is denied."},
    };
    for (const auto& [output, setup, complaint] : rows) {
        const test::ProcessOutcome outcome = Zemlc({kExample, "-o", output}, setup);
        EXPECT_EQ(outcome.exitCode, 2) << output;
        EXPECT_EQ(outcome.errors, "zemlc: cannot write " + output + ": " + complaint + "\n");
    }
    ::close(gone[1]);
    ::close(socket);
}

// A warning for each of its 3,000 statements: enough lines to fill a pipe several times.
std::string WriteNoisyScene(const std::string& name, const std::string& more = "") {
    std::string statements = "long a = 0;\n";
    for (int i = 0; i < 3000; ++i) statements += "a = 1.5;\n";
    return WriteScene(
        name, "<TIMER name='t' period='5'><SCRIPT event='OnTime'>" + statements + "</SCRIPT></TIMER>" + more, "1.2");
}

TEST(Zemlc, CompilesOnWhenNobodyReadsItsDiagnostics) {
    const std::string scene = WriteNoisyScene("noisy.zeml");
    const test::ProcessOutcome heard = Zemlc({scene, "-o", ScratchPath("heard.zrf")});
    ASSERT_EQ(heard.exitCode, 0);
    ASSERT_GT(heard.errors.size(), 200'000U);
    const std::string stream = test::ReadFile(ScratchPath("heard.zrf"));
    const std::string failing = WriteNoisyScene(
        "failing.zeml", "<CLASS_DECLARE name='A'><MESSAGE name='Ping'><CODE>return 5</CODE></MESSAGE></CLASS_DECLARE>");

    for (const bool readsTheFirstLine : {false, true}) {
        for (const auto& [compiled, exitCode] : {std::pair{scene, 0}, std::pair{failing, 1}}) {
            SCOPED_TRACE(compiled + (readsTheFirstLine ? ", read up to its first line" : ", closed"));
            const std::string output = ScratchPath("unheard.zrf");
            int ends[2];
            ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
            std::future<std::string> firstLine = std::async(std::launch::async, [&, reader = ends[0]] {
                std::string bytes;
                char buffer[256];
                while (readsTheFirstLine && bytes.find('\n') == std::string::npos) {
                    const ssize_t count = ::read(reader, buffer, sizeof buffer);
                    if (count <= 0) break;
                    bytes.append(buffer, static_cast<std::size_t>(count));
                }
                ::close(reader);
                return bytes.substr(0, bytes.find('\n') + 1);
            });
            if (!readsTheFirstLine) firstLine.wait();
            const test::ProcessOutcome outcome = Zemlc({compiled, "-o", output}, {.descriptors = {{ends[1], 2}}});
            ::close(ends[1]);
            EXPECT_EQ(outcome.exitCode, exitCode);
            const std::string line = firstLine.get();
            EXPECT_EQ(line.starts_with(compiled + ":") && line.ends_with('\n'), readsTheFirstLine) << line;
            if (exitCode == 0) {
                EXPECT_EQ(test::ReadFile(output), stream);
            } else {
                EXPECT_FALSE(fs::exists(output));
            }
            fs::remove(output);
        }
    }
}

// With its standard error closed, the warnings that it would print there do not end up in what it writes into.
TEST(Zemlc, WritesOnlyTheStreamWhenItHasNoStandardError) {
    const std::string scene = WriteNoisyScene("noisy.zeml");
    ASSERT_EQ(Zemlc({scene, "-o", ScratchPath("file.zrf")}).exitCode, 0);
    const std::string stream = test::ReadFile(ScratchPath("file.zrf"));

    for (const bool throughItsOwnDescriptor : {true, false}) {
        Reader reader(Reader::kPipe);
        // A pipe of another process is opened afresh.
        const std::string output = throughItsOwnDescriptor ? "/dev/stdout"
                                                           : platform::Concat("/proc/", std::to_string(::getpid()),
                                                                              "/fd/", std::to_string(reader.Writer()));
        test::ProcessSetup setup{.descriptors = {{-1, 2}}};
        if (throughItsOwnDescriptor) setup.descriptors.emplace_back(reader.Writer(), 1);
        EXPECT_EQ(Zemlc({scene, "-o", output}, setup).exitCode, 0) << output;
        EXPECT_TRUE(reader.Take() == stream) << output;
    }
}

// Every name that leads to a picture, a template or another file that the compile reads is refused, and the file
// keeps what it holds.
TEST(Zemlc, RefusesAnOutputThatTheCompileReads) {
    const std::string templates = ScratchPath("templates");
    fs::copy(platform::DataFolder() + "/templates", templates, fs::copy_options::recursive);
    const platform::RegistryKey simple(HKEY_LOCAL_MACHINE,
                                       R"(Software\Vellastrom\Corvath Evaluation Edition\Gelvan\SimpleZEML)");
    ASSERT_EQ(simple.Set("Path", templates), S_OK);
    const std::string picture = test::WriteFile(ScratchPath("pictures/p.bmp"), "BM pixels");
    const std::string bitmap = test::WriteFile(ScratchPath("art/b.bmp"), "BM more pixels");
    const std::string scene = WriteScene("reads.zeml",
                                         "<IMG name='i' src='pictures\\p.bmp'/><TIMER name='t' period='5'/>"
                                         "<BITMAP_DECLARE name='b'><FILE src='art\\b.bmp'/></BITMAP_DECLARE>");
    ASSERT_EQ(Zemlc({scene, "-o", ScratchPath("reads.zrf")}).exitCode, 0);

    const std::string timerTemplate = templates + "/@TIMER@Class/OnCreate.zsc";
    // The settings that the test has just made are read by the compile too.
    for (const std::string& file : {picture, bitmap, timerTemplate, platform::UserRegistryFile()}) {
        const std::string held = test::ReadFile(file);
        const std::string name(platform::FileNameOf(file));
        const std::string folder(platform::FolderOf(file));
        fs::create_directories(ScratchPath("links"));
        fs::create_symlink(file, ScratchPath("links/soft-" + name));
        fs::create_hard_link(file, ScratchPath("links/hard-" + name));
        const std::string names[] = {
            file,
            fs::relative(file).string(),
            folder + "/../" + std::string(platform::FileNameOf(folder)) + "/./" + name,
            ScratchPath("links/soft-" + name),
            ScratchPath("links/hard-" + name),
        };
        for (const std::string& output : names) {
            const test::ProcessOutcome outcome = Zemlc({scene, "-o", output});
            EXPECT_EQ(outcome.exitCode, 2) << output;
            EXPECT_TRUE(outcome.errors.ends_with("zemlc: the output would replace " + file +
                                                 ", which the compile reads\nusage: zemlc SCENE.zeml [-o OUT.zrf]\n"))
                << output << outcome.errors;
        }
        // Nor is it written into through a descriptor that leads to it.
        const int appending = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        EXPECT_EQ(Zemlc({scene, "-o", "/dev/stdout"}, {.descriptors = {{appending, 1}}}).exitCode, 2);
        ::close(appending);
        EXPECT_EQ(test::ReadFile(file), held) << file;
    }
    EXPECT_FALSE(HasHiddenCopies(ScratchPath()));
}

TEST(Zemlc, SaysWhichFolderItCannotWriteIn) {
    const std::string scene = WriteScene("a.zeml", "");
    const struct {
        std::string output;
        std::string complaint;
    } rows[] = {
        {ScratchPath("missing/a.zrf"), "there is no folder " + ScratchPath("missing")},
        {ScratchPath("missing/deeper/a.zrf"), "there is no folder " + ScratchPath("missing/deeper")},
        {"missing/a.zrf", "there is no folder missing"},
        // Not even for the superuser.
        {"/sys/a.zrf", "the folder /sys cannot be written to"},
        {ScratchPath("a.zeml/a.zrf"), "A folder on the path is a file."},
    };
    for (const auto& [output, complaint] : rows) {
        const test::ProcessOutcome outcome = Zemlc({scene, "-o", output}, {.folder = ScratchPath()});
        EXPECT_EQ(outcome.exitCode, 2) << output;
        EXPECT_EQ(outcome.errors, "zemlc: cannot write " + output + ": " + complaint + "\n");
    }
}

TEST(Zemlc, TellsASceneOverTheLimitOfWhatItReadsAsTooLarge) {
    const std::string scene = WriteScene("huge.zeml", "");
    fs::resize_file(scene, (std::uint64_t{1} << 30) + 1);  // sparse: it takes no room
    const test::ProcessOutcome outcome = Zemlc({scene});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.errors,
              scene + ": error B004: Content too large : 1073741825 (maximum allowed is 1073741824)\n" + scene +
                  ": error 8006: One or more fatal error(s) occured while parsing XML file : stopping compilation.\n");
}

TEST(Zemlc, TakesWhatFollowsTwoDashesForTheScene) {
    WriteScene("-a.zeml", "");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--", "-a.zeml"}, ""},
        {{"-o", "out.zrf", "--", "-a.zeml"}, ""},
        {{"--", "-a.zeml", "-o", "x.zrf"}, "zemlc: more than one scene\n"},
        {{"--", "-a.zeml", "--"}, "zemlc: more than one scene\n"},
        {{"-a.zeml"}, "zemlc: unknown option -a.zeml\n"},
    };
    for (const auto& [arguments, complaint] : cases) {
        const test::ProcessOutcome outcome = Zemlc(arguments, {.folder = ScratchPath()});
        EXPECT_EQ(outcome.exitCode, complaint.empty() ? 0 : 2) << arguments.back();
        EXPECT_EQ(outcome.errors, complaint.empty() ? "" : complaint + "usage: zemlc SCENE.zeml [-o OUT.zrf]\n");
    }
    EXPECT_TRUE(fs::exists(ScratchPath("-a.zrf")));
    EXPECT_TRUE(fs::exists(ScratchPath("out.zrf")));
    EXPECT_FALSE(fs::exists(ScratchPath("x.zrf")));
}

TEST(Zemlc, NamesTheStreamOfAHiddenSceneAfterAllOfItsName) {
    const std::pair<std::string, std::string> cases[] = {
        {".hidden", ".hidden.zrf"},      {"sub/.hidden", "sub/.hidden.zrf"},
        {".hidden.zeml", ".hidden.zrf"}, {"..zeml", "..zrf"},
        {"plain", "plain.zrf"},
    };
    for (const auto& [scene, stream] : cases) {
        WriteScene(scene, "");
        EXPECT_EQ(Zemlc({scene}, {.folder = ScratchPath()}).exitCode, 0) << scene;
        EXPECT_TRUE(fs::exists(ScratchPath(stream))) << stream;
    }
}

// A compile that fails writes nothing, so only its start can have taken the copy of the killed one away.
TEST(Zemlc, RemovesTheCopiesOfCompilesThatWereKilledAsItStarts) {
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string left = test::WriteFile(ScratchPath("out/.corvath-" + std::to_string(gone) + "-1"), "half");
    const std::string alive = test::WriteFile(ScratchPath("out/.corvath-" + std::to_string(::getpid()) + "-1"), "");
    const std::string failing = WriteScene("failing.zeml", "<NOSUCH/>");
    EXPECT_EQ(Zemlc({failing, "-o", ScratchPath("out/a.zrf")}).exitCode, 1);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(alive));
}

}  // namespace
