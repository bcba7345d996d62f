#include "Markup.h"

namespace markup {
namespace {

std::string Class(std::string_view name, std::string_view content, std::string_view parent = "") {
    return Concat("<CLASS_DECLARE name='", name, "' parent='", parent, "'>", content, "</CLASS_DECLARE>");
}

std::string Member(std::string_view name, std::string_view type = "long", std::string_view more = "") {
    return Concat("<MEMBER name='", name, "' type='", type, "' ", more, "/>");
}

std::string Parameter(std::string_view name, std::string_view type = "long", std::string_view more = "") {
    return Concat("<PARAMETER name='", name, "' type='", type, "' ", more, "/>");
}

std::string Message(std::string_view name, std::string_view parameters = "", std::string_view script = "") {
    return Concat("<MESSAGE name='", name, "'>", parameters, "<CODE>", script, "</CODE></MESSAGE>");
}

std::string Constructor(std::string_view script) {
    return Message("OnCreate", "", script);
}

std::vector<std::uint32_t> Ids(const test::zrf::Class& declared) {
    std::vector<std::uint32_t> ids;
    for (const test::zrf::Message& message : declared.messages) ids.push_back(message.id);
    return ids;
}

// The script of the last message of the last class.
std::string LastScript(const test::Compilation& compilation) {
    return compilation.Stream().classes.back().messages.back().Code();
}

std::string Uninitialized(std::string_view member, std::string_view owner) {
    return Concat("E004 Member '", member, "' of class '", owner,
                  "' not initialized in constructor. Using default value");
}

TEST(Objects, StateALengthOf48For36Bits) {
    constexpr std::size_t kEmptyClassBits = 16 + 12 + 44;
    const std::string bits = BitsBehindHeader(Compile11(Class("A", "") + "<OBJECT_DECLARE name='o' class='A'/>"));
    EXPECT_EQ(bits.substr(kEmptyClassBits, 56),
              Unspaced("10000001 100000110000 110000000000 110000000000 100000000000"));
}

TEST(Objects, AndClassesTakeTheLongFormFromId2048) {
    const auto stream =
        Compile11(Repeat("<CLASS_DECLARE name='c$'/><OBJECT_DECLARE name='o$' class='c$'/>", 1025)).Stream();
    EXPECT_EQ(stream.classes.back().id, 2048U);
    EXPECT_EQ(stream.objects.back().id, 2048U);
    EXPECT_EQ(stream.objects.back().classId, 2048U);
}

TEST(Messages, TakeBuiltInIdsAndShareTheirOwnBySignature) {
    const std::string classes =
        Class("A", Constructor("") + Message("OnTimer", Parameter("id")) + Message("OnMouseEnter") +
                       Message("Zoom", Parameter("by")) + Message("Zoom", Parameter("by", "float")) +
                       Message("OnMovieOpen") + Message("Start") + Message("OpenURL", Parameter("url", "string"))) +
        Class("B",
              Message("Zoom", Parameter("other", "float")) + Message("Zoom", Parameter("by", "long", "byref='true'")));

    const auto first = Compile11(classes).Stream().classes;
    EXPECT_EQ(Ids(first[0]), (std::vector<std::uint32_t>{1, 0x190, 0x50000106, 1024, 1025, 1026, 0x321, 0x48000100}));
    EXPECT_EQ(Ids(first[1]), (std::vector<std::uint32_t>{1025, 1027}));
    const auto second = Compile12(classes).Stream().classes;
    EXPECT_EQ(Ids(second[0]), (std::vector<std::uint32_t>{1, 0x190, 0x50000106, 1024, 1025, 0x30B, 0x321, 0x48000100}));
}

TEST(Messages, DifferByArrayAndClassInMarkup12) {
    const auto stream =
        Compile12(Class("A", Message("f", Parameter("p")) + Message("f", Parameter("p", "long", "array='true'")) +
                                 Message("f", Parameter("p", "A")) + Message("f", Parameter("p", "trajectory"))))
            .Stream();
    EXPECT_EQ(Ids(stream.classes[0]), (std::vector<std::uint32_t>{1024, 1025, 1026, 1027}));
}

TEST(Messages, ThatOverrideKeepTheirOwnParameterNames) {
    const auto stream =
        Compile11(Class("A", Message("OnTimer", Parameter("which"), "long n = which; which = n;"))).Stream();
    const test::zrf::Message& message = stream.classes[0].GetMessage(0x190);
    EXPECT_EQ(message.Code(), "v2=v1; v1=v2;");
    EXPECT_EQ(message.variableCount, 2U);
}

TEST(Messages, WithoutCodeHaveNoBody) {
    const test::Compilation compilation = Compile11(Class("A", Member("n") + "<MESSAGE name='OnCreate'/>"));
    EXPECT_EQ(compilation.Reports(),
              Reports{"E005 No constructor defined in class 'A': class members are not initialized."});
    EXPECT_EQ(compilation.Stream().classes[0].GetMessage(1).bits, "");
}

TEST(Messages, InheritTheOverloadsThatAreNotOverridden) {
    const std::string parent = Class("A", Message("f", Parameter("p")) + Message("f", Parameter("p", "float")));
    const std::string child = Class("B", Message("f", Parameter("p")) + Message("g", "", "f(1); f(1.5);"), "A");
    const std::string script = LastScript(Compile12(parent + child));
    EXPECT_NE(script.find("0x400(1)"), std::string::npos) << script;
    EXPECT_NE(script.find("0x401(1.5)"), std::string::npos) << script;
}

TEST(Members, CountOverTheChainAndMayHideInheritedOnes) {
    const std::string classes = Class("A", Member("a") + Member("b")) + Class("B", Member("c"), "A") +
                                Class("C", Member("a") + Message("f", "", "a = b; c = a;"), "B");
    EXPECT_EQ(LastScript(Compile11(classes)), "m3=m1; m2=m3;");
}

TEST(Members, OfAFullClassAreCountedAsZero) {
    const auto stream = Compile11(Class("A", Repeat(Member("m$"), 256) + Message("f", "", "m255 = 1;"))).Stream();
    EXPECT_EQ(stream.classes[0].memberCount, 0U);
    EXPECT_EQ(stream.classes[0].messages[0].Code(), "m255=1;");
}

TEST(Constructors, GetDefaultsForUnassignedMembersInFront) {
    const std::string parent = Class("A", Member("s", "string") + Constructor("s = \"x\";"));
    const std::string members = Member("z", "bool") + Member("n") + Member("h", "handle");

    const test::Compilation own = Compile11(parent + Class("B", members + Constructor(" super ( ) ; n = 1;"), "A"));
    EXPECT_EQ(own.Reports(), (Reports{Uninitialized("h", "B"), Uninitialized("z", "B")}));
    EXPECT_EQ(LastScript(own), "super(); m3=null; m1=false; m2=1;");

    const test::Compilation all = Compile11(parent + Class("B", Member("n") + Constructor("n = 1;"), "A"));
    EXPECT_EQ(all.Reports(), Reports{Uninitialized("s", "B")});
    EXPECT_EQ(LastScript(all), "m0=\"\"; m1=1;");
}

TEST(Constructors, ReportTheSameColumnsWithDefaultsAsWithout) {
    const auto faults = [](const std::string& members, const char* script) {
        Reports reports =
            Compile12(Class("A", Constructor("")) + Class("B", members + Constructor(script), "A")).Reports();
        std::erase(reports, Uninitialized("unset", "B"));
        return reports;
    };
    for (const char* script : {"gone = 1;", "super(); gone = 1;\n lost = 2;", "\n  super(); long n = 1.5; n ="}) {
        ASSERT_NE(faults("", script), Reports{}) << script;
        EXPECT_EQ(faults(Member("unset"), script), faults("", script)) << script;
    }
}

TEST(Constructors, LeaveArraysAndTypesWithoutALiteralAlone) {
    const test::Compilation second = Compile12(Class(
        "A", Member("list", "long", "array='true'") + Member("v", "variant") + Member("o", "A") + Constructor("")));
    EXPECT_EQ(second.Reports(), (Reports{Uninitialized("o", "A"), Uninitialized("v", "A")}));
    EXPECT_EQ(LastScript(second), "m2=null;");
    EXPECT_EQ(LastScript(Compile11(Class("A", Member("odd", "Long") + Constructor("")))), "");
}

TEST(Constructors, WithAFaultKeepTheMethodsFromBeingCompiled) {
    const test::Compilation compilation =
        Compile11(Class("A", "") + Class("B", Constructor("super();\nsuper();") + Message("f", "", "gone = 1;"), "A"));
    EXPECT_EQ(compilation.Reports(), Reports{"A025 Invalid call to parent class constructor. The super() function must "
                                             "be the first instruction in constructors. @2:7"});
    EXPECT_EQ(std::ranges::count(compilation.phases, "MethodEnd"), 0);
}

TEST(Classes, ReportTheirFaults) {
    const std::string noConstructor = "E005 No constructor defined in class 'A': class members are not initialized.";
    ExpectFaults({
        {"1.1", Class("", ""), {"9017 Invalid value for attribute name of symbol CLASS_DECLARE : (No name)."}},
        {"1.1", Class("text", ""), {"900C Invalid use of reserved word : 'text' in node CLASS_DECLARE."}},
        {"1.1", Class("A", "") + Class("A", ""), {"9014 Symbol already defined: 'A' in element : 'CLASS_DECLARE'."}},
        {"1.2", Class("trajectory", ""), {"9014 Symbol already defined: 'trajectory' in element : 'CLASS_DECLARE'."}},
        {"1.1", Class("A", "", "B") + Class("B", ""), {"9007 Undefined parent class B in A."}},
        {"1.1", Class("A", "", "A"), {"9007 Undefined parent class A in A."}},
        {"1.1", Class("A", "", "a b"), {"900B Malformed symbol : 'a b' (character  ) in node CLASS_DECLARE."}},
        {"1.1",
         Class("A", Member("n") + Member("n")),
         {"9014 Symbol already defined: 'n' in element : 'MEMBER'.", noConstructor}},
        {"1.1", Class("A", Member("")), {"9017 Invalid value for attribute name of symbol MEMBER : (No name)."}},
        {"1.2", Class("A", Member("o", "Gone")), {"9006 Undefined symbol Gone in class A.", noConstructor}},
        {"1.2", Class("A", Message("f", Parameter(""))), {"900C Invalid use of reserved word : '' in node PARAMETER."}},
        {"1.1",
         Class("C", Message("M", Parameter("x") + Parameter("x"))),
         {"9019 Duplicate parameter x in method M of class C."}},
        {"1.1", Class("A", Message("f") + Message("f")), {"9014 Symbol already defined: 'f' in element : 'A'."}},
        {"1.1", Class("A", Message("OnCreate", Parameter("p"))), {"9011 Overloading not allowed : method 'OnCreate'."}},
        {"1.1", Class("A", Member("n") + Constructor("/* n")), {"A01F Unexpected end of script in a comment. @1:5"}},
        {"1.1", "<OBJECT_DECLARE name='o' class='trajectory'/>", {"9006 Undefined symbol trajectory in class o."}},
        {"1.1", "<OBJECT_DECLARE name='o'/>", {"900C Invalid use of reserved word : '' in node OBJECT_DECLARE."}},
        {"1.2",
         "<OBJECT_DECLARE name='Math' class='trajectory'/>",
         {"9014 Symbol already defined: 'Math' in element : 'OBJECT_DECLARE'."}},
    });
}

TEST(Classes, RefuseWhatEightBitsCannotNumber) {
    const std::string members = Repeat(Member("m$"), 255) + Constructor(Repeat("m$=0;", 255));
    const std::string tooMany = "9020 Too many parameters in class B. 255 maximum allowed.";
    ExpectFaults({
        {"1.1",
         Class("A", members) + Class("B", Member("a") + Member("b") + Constructor("super(); a=0;"), "A"),
         {"9020 Too many parameters in class B. 256 maximum allowed."}},
        {"1.1", Class("B", Message("f", Repeat(Parameter("p$"), 256))), {tooMany}},
        {"1.1", Class("B", Message("f", Repeat(Parameter("p$"), 200), Repeat("long v$=0;", 56))), {tooMany}},
    });
    const auto full = Compile11(Class("B", Message("f", Repeat(Parameter("p$"), 200), Repeat("long v$=0;", 55))));
    EXPECT_EQ(full.Stream().classes[0].messages[0].variableCount, 255U);
}

TEST(Classes, MayInheritToAnyDepth) {
    std::string classes = Class("c0", "");
    for (int i = 1; i < 100000; ++i) classes += Class("c" + std::to_string(i), "", "c" + std::to_string(i - 1));
    EXPECT_TRUE(Compile11(classes).succeeded);
}

}  // namespace
}  // namespace markup
