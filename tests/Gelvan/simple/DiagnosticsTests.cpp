// What the simple elements say about documents that are wrong.
#include "Scenes.h"

namespace test {
namespace {

using platform::Concat;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

struct Case {
    std::string_view version;
    std::string elements;
    std::vector<std::string> reports;  // how each begins
};

void ExpectReports(std::initializer_list<Case> cases) {
    for (const Case& expected : cases) {
        std::vector<testing::Matcher<std::string>> beginnings;
        for (const std::string& report : expected.reports) beginnings.push_back(StartsWith(report));
        EXPECT_THAT(ReportsOf(expected.version, expected.elements), testing::ElementsAreArray(beginnings))
            << expected.version << ' ' << expected.elements;
    }
}

std::string Timer(std::string_view children) {
    return Element("TIMER name='T' period='1'", children);
}

std::string Background(std::string_view children) {
    return Element("BACKGROUND name='B'", children);
}

TEST(SimpleDiagnostics, Names) {
    ExpectReports({
        {"1.2", "<TIMER name='a-b'/>", {"900B Malformed symbol : 'a-b' (character -) in node TIMER."}},
        {"1.2", "<IMG name='hand'/>", {"900C Invalid use of reserved word : 'hand' in node IMG."}},
        {"1.2", Timer("") + "<IMG name='T'/>", {"9014 Symbol already defined: 'T' in element : 'IMG'."}},
        // The templates must still reach the player's object of that name.
        {"1.2", "<BACKGROUND name='Background'/>", {"9014 Symbol already defined: 'Background'"}},
        {"1.1", "<BACKGROUND/><BACKGROUND/>", {"901E BACKGROUND : Only one element of this type is allowed"}},
        {"1.2", "<BACKGROUND name='if'/><BACKGROUND/>", {"900C", "901E"}},
    });
}

TEST(SimpleDiagnostics, AttributeValues) {
    const struct {
        std::string_view element, attribute;
        std::vector<std::string_view> values;
    } cases[] = {
        {"TIMER", "period", {"", "-", "#", "-5", "1.5"}},
        {"TIMER period='1'", "repeat", {"", "x", "-1"}},
        {"TIMER period='1'", "autostart", {"", "True"}},
        {"BROWSER_EVENT", "event", {"", "abc", "-1"}},
        {"IMG src='p.gif'", "x", {"-", "1.5"}},
        {"IMG src='p.gif'", "centerx", {"-5"}},
        {"IMG src='p.gif'", "rotate", {"50%"}},
        {"IMG src='p.gif'", "height", {"tall"}},
        {"IMG src='p.gif'", "opacity", {"101%", "-0.5"}},
        {"IMG src='p.gif'", "trigger", {"", "1.5", "-0.5"}},
        {"IMG src='p.gif'", "visible", {"", "maybe"}},
        {"BACKGROUND", "volume", {"-1"}},
        {"BACKGROUND", "loop", {"0", "-1"}},
        {"BACKGROUND", "mode", {"-1"}},
        {"BACKGROUND", "color", {"-5", "#1234567"}},
    };
    for (const auto& [element, attribute, values] : cases) {
        for (const std::string_view value : values) {
            EXPECT_THAT(
                ReportsOf("1.2", Concat('<', element, " name='N' ", attribute, "='", value, "'/>")),
                ElementsAre(Concat("9017 Invalid value for attribute ", attribute, " of symbol N : ", value, '.')));
        }
    }
    ExpectReports({
        {"1.2", "<IMG src='p.gif' cursor='finger'/>", {"9009 Unknown cursor name finger in IMG."}},
        {"1.1",
         "<BACKGROUND name='B' autostart='yes'/>",
         {"C003 Invalid value used for attribute autostart of symbol B : yes. Using false instead."}},
        // Markup 1.1 does not make a float of a whole number.
        {"1.1", "<IMG src='p.gif' trigger='1'/><BACKGROUND volume='80'/>", {"A023", "A023"}},
        {"1.2", "<IMG src='p.gif' trigger='1'/><BACKGROUND volume='80'/>", {}},
    });
}

TEST(SimpleDiagnostics, Pictures) {
    WriteFile(ScratchPath("pic"), "GIF89a");
    WriteFile(ScratchPath("a.b.txt"), "words");
    ExpectReports({
        {"1.1",
         "<IMG name='I' src='pic'/>",
         {"900A 'pic' does not have an extension: unable to determine file type in I."}},
        {"1.2", "<IMG name='I' src='pic'/>", {}},
        {"1.1", "<IMG name='I' src='a.b.txt'/>", {"9001 Unhandled file type 'txt' in I."}},
        {"1.2", "<IMG name='I' src='a.b.txt'/>", {"9001 Unhandled file type 'a.b.txt' in FILE."}},
        {"1.2", "<IMG src='x.bmp'/>", {"B003 Failed to retrieve file: 'x.bmp'."}},
        // The object is still there for the scripts that name it.
        {"1.1",
         "<IMG name='I' src='p.gif' rollover_src='x.bmp'/>" + Timer(Script("ontime", "I.x = 1;")),
         {"B003 Failed to retrieve file: 'x.bmp'."}},
    });
}

TEST(SimpleDiagnostics, Scripts) {
    const std::string wrong = "gone();";  // a text that is taken draws A003
    ExpectReports({
        {"1.2", Timer(Script("ontime", " ") + Script("OnTime", wrong)), {"901C ontime : event already defined in T"}},
        {"1.2", Timer(Script("ontime", "") + Script("ontime", "Stop();", "x")), {}},
        {"1.1", Timer(Script("OnPause", wrong)), {"9008 Invalid event : 'OnPause' in T."}},
        {"1.2", Timer(Script("OnPause", wrong)), {"A003"}},
        {"1.2", Timer(Script("on time", wrong)), {"900B Malformed symbol : 'on time' (character  ) in element T."}},
        {"1.2", Timer(Script("while", wrong)), {"900C Invalid use of reserved word : 'while' in element T."}},
        {"1.2",
         Timer(Script("", wrong)),
         {R"(8001 Internal parser error in file 'Content\SimpleZEML\cSimpleZEMLNodeTIMER')", "8006"}},
        {"1.2", Background(Script("onclick", wrong)), {"9008 Invalid event : 'onclick' in BACKGROUND."}},
        {"1.2",
         Element("BACKGROUND_EVENT name='E'", Script("onclick", wrong)),
         {"9008 Invalid event : 'onclick' in E."}},
        {"1.2", Background(Script("onframe", " ") + Script("onframe", wrong)), {"901C onframe"}},
        {"1.2",
         Background(Script("OnLoad", wrong, "5")),
         {"900E Event onload does not support the 'at' attribute.", "A003"}},
        {"1.2",
         Background(Script("onposition", wrong, "-5")),
         {"9017 Invalid value for attribute at of symbol onposition : -5.", "A003"}},
        {"1.2", Background(Script("onframe", " ", "3000000000")), {"9017"}},
    });
}

TEST(SimpleDiagnostics, States) {
    ExpectReports({
        {"1.2", Timer(State("2x", "long", "1")), {"900B Malformed symbol : '2x' (character 2) in element T."}},
        {"1.2", Timer(State("", "long", "1")), {"8001", "8006"}},
        {"1.2", Timer(State("s", "bool", "1")), {"901D 1 : Invalid value for state s in T."}},
        {"1.2", Timer(State("s", "number", "1")), {"901D"}},
        {"1.1", Timer(State("s", "float", "1")), {"901D"}},
        {"1.2", Timer(State("s", "float", "1")), {}},
        {"1.2", Timer(State("s", "variant", "")), {"E004"}},
        {"1.2",
         Timer(State("s", "long", "1") + State("s", "bool", "true")),
         {"9014 Symbol already defined: 's' in element : 'T'."}},
        {"1.2", Timer(State("count", "long", "1")), {"9014 Symbol already defined: 'Getcount' in element : 'T'."}},
    });
}

TEST(SimpleDiagnostics, InheritedMembersCountTowardsTheLimitOfStates) {
    std::string states;
    for (int i = 0; i < 249; ++i) states += State("s" + std::to_string(i), "long", "0");
    EXPECT_THAT(ReportsOf("1.2", Timer(states)), IsEmpty());
    EXPECT_THAT(ReportsOf("1.2", Timer(states + State("last", "long", "0"))),
                ElementsAre("9021 Too many states defined in T. 256 maximum allowed."));
}

}  // namespace
}  // namespace test
