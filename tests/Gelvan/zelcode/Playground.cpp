#include "Playground.h"

#include <platform/Numbers.h>
#include <platform/Text.h>
#include <support/Files.h>

#include <gtest/gtest.h>

namespace test {
namespace {

using platform::Concat;

struct Member {
    std::string_view name;
    std::string_view type;
    bool needs12 = false;
};

struct Method {
    std::string_view name;
    std::string_view parameters;  // types; '&' in front passes by reference
    std::string_view suffix;      // tells overloads apart in decoded code
    bool needs12 = false;
};

struct Class {
    std::string_view name;
    std::string_view parent;
    std::vector<Member> members;
    std::vector<Method> methods;
};

const Class kClasses[] = {
    {"Shape",
     "",
     {},
     {{"Draw"},
      {"Getvalue", "&long"},
      {"Setvalue", "long"},
      {"Getlabel", "&string"},
      {"Getcopy", "long"},
      {"Getboth", "&long"},
      {"Getboth", "&float"},
      {"Setsize", "long", "_long"},
      {"Setsize", "float", "_float"},
      {"Run", "long &long"},
      {"Getpeer", "&Shape", "", true}}},
    {"Circle", "Shape", {}, {}},
    {"Gauge", "", {}, {{"Getvalue", "&float", "_float"}, {"Getpeer", "&Gauge", "_Gauge", true}}},
    {"Test",
     "Shape",
     {{"n", "long"},
      {"a", "long"},
      {"b", "long"},
      {"c", "long"},
      {"d", "long"},
      {"x", "float"},
      {"p", "bool"},
      {"q", "bool"},
      {"s", "string"},
      {"h", "handle"},
      {"list", "long[]", true},
      {"shape", "Shape", true},
      {"shapes", "Shape[]", true}},
     {{"f"},
      {"g", "long"},
      {"pair", "long long"},
      {"store", "&long"},
      {"any", "variant"},
      {"over", "long", "_long"},
      {"over", "float", "_float"},
      {"twin", "long", "_value"},
      {"twin", "&long", "_reference"},
      {"cheapFirst", "long variant", "_1"},
      {"cheapFirst", "variant variant", "_2"},
      {"cheapLast", "variant variant"},
      {"cheapLast", "long variant"},
      {"average", "float[]", "", true},
      {"paint", "Shape", "", true},
      {"roll", "Circle", "", true},
      {"pick", "Shape", "_Shape", true},
      {"pick", "Circle", "_Circle", true}}},
};

constexpr std::string_view kOtherElements = R"(
<OBJECT_DECLARE name="o" class="Shape"/>
<OBJECT_DECLARE name="circle" class="Circle"/>
<BITMAP_DECLARE name="picture"><FILE src="picture.png"/></BITMAP_DECLARE>
<VIEW_DECLARE name="view"/>)";

std::string Variable(std::string_view element, std::string_view name, std::string_view type) {
    const bool byReference = type.starts_with('&');
    const bool array = type.ends_with("[]");
    type.remove_prefix(byReference ? 1 : 0);
    type.remove_suffix(array ? 2 : 0);
    return Concat('<', element, " name='", name, "' type='", type, '\'', byReference ? " byref='true'" : "",
                  array ? " array='true'" : "", "/>");
}

std::string Message(const Method& method) {
    std::string text = Concat("<MESSAGE name='", method.name, "'>");
    for (const std::string_view type : platform::Split(method.parameters, ' ')) {
        if (!type.empty()) text += Variable("PARAMETER", "p" + std::to_string(text.size()), type);
    }
    return text + "</MESSAGE>";
}

std::string Elements(bool is12, std::string_view script) {
    std::string text;
    for (const Class& declared : kClasses) {
        text += Concat("<CLASS_DECLARE name='", declared.name, "' parent='", declared.parent, "'>");
        for (const Member& member : declared.members) {
            if (is12 || !member.needs12) text += Variable("MEMBER", member.name, member.type);
        }
        for (const Method& method : declared.methods) {
            if (is12 || !method.needs12) text += Message(method);
        }
        if (declared.name == "Test") {
            text += Concat("<MESSAGE name='Run'>", Variable("PARAMETER", "arg", "long"),
                           Variable("PARAMETER", "out", "&long"), "<CODE>", platform::EscapeMarkup(script),
                           "</CODE></MESSAGE>");
        }
        text += "</CLASS_DECLARE>\n";
    }
    return Concat(text, kOtherElements);
}

// What only markup 1.2 has comes last in its list, so positions are the same in both versions.
zrf::Names NamesOf(const zrf::Stream& stream) {
    zrf::Names names = {{"object#1024", "o"}, {"object#1025", "circle"}};
    for (std::size_t i = 0; i < std::size(kClasses); ++i) {
        const auto& [name, parent, members, methods] = kClasses[i];
        const std::vector<zrf::Message>& messages = stream.classes.at(i).messages;
        for (std::size_t m = 0; m < members.size(); ++m) names["m" + std::to_string(m)] = members[m].name;
        for (std::size_t m = 0; m < std::min(methods.size(), messages.size()); ++m) {
            names.emplace("method#0x" + platform::ToHex(messages[m].id, 1, platform::HexCase::Lower),
                          Concat(methods[m].name, methods[m].suffix));
        }
    }
    return names;
}

}  // namespace

Playground::Playground() {
    WriteFile(ScratchPath("picture.png"), "pixels");
}

ScriptOutcome Playground::Run(std::string_view version, std::string_view script) const {
    const std::string document = Document(version, Elements(version == "1.2", script));
    const Compilation compilation = CompileFile(*m_compiler, WriteFile(ScratchPath("Playground.zeml"), document));

    ScriptOutcome outcome;
    for (const Diagnostic& diagnostic : compilation.diagnostics) {
        if (diagnostic.isError || diagnostic.method == "Test.Run") outcome.reports.push_back(diagnostic.ToString());
    }
    outcome.succeeded = compilation.succeeded;
    if (!outcome.succeeded) {
        EXPECT_TRUE(compilation.bytes.empty());
        return outcome;
    }
    const zrf::Stream stream = compilation.Stream();
    const zrf::Message& run = stream.classes.back().messages.back();
    outcome.bits = run.bits;
    outcome.code = run.Code(NamesOf(stream));
    return outcome;
}

}  // namespace test
