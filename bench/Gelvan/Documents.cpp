#include "Documents.h"

#include <platform/Text.h>

namespace bench {
namespace {

using platform::Concat;

struct Snippet {
    int statements;  // nested ones count too
    std::string_view text;
};

// '$' stands for the number of the class.
constexpr Snippet kSnippets[] = {
    {1, "m_total = m_total + amount * 3 - (m_count + $) / 2 + m_values[m_count % 8];"},
    {3, "if (m_count > 10 && !m_visible || amount == $) m_count = m_count - 1; else m_visible = m_total >= amount;"},
    {1, "m_label = \"Item number \" + string(m_count) + \" of the scene's layer $\\n\";"},
    {4, "for (index = 0; index < amount; index = index + 1) { m_values[index] = index * m_total + $; }"},
    {1, "Item$.count = Item$.count + m_peer.count * amount;  // through the accessors"},
    {1, "Math.Pow(m_scale * 1.5 + float(amount), 2.0, m_scale);"},
    {3, "while (m_total > 1000 && m_peer.count != 0) { m_total = m_total / 2; Setcount(m_count + 1); }"},
    {5, "switch (amount % 3) { case 0: m_count = 1; break; case 1: m_count = -m_count; default: m_total = $; }"},
    {1, "CreateTimer(this, 100 * amount + $, m_count, m_visible && amount > 0, m_timer);"},
    {2, "do { m_scale = m_scale * 50% + 0.25; } while (m_scale > 1.0);  /* settle below one */"},
    {1, "redim m_values[m_count + amount * 2 + 8];"},
    {1, "Browser.OpenURL(\"http://www.vellastrom.example/scenes/$/index.html\", m_label);"},
};

constexpr int kWorkMethods = 4;
constexpr int kStatementsOfWorkMethod = 14;

// With 9 statements.
constexpr std::string_view kClassStart = R"(
  <CLASS_DECLARE name="Class$">
    <MEMBER name="m_count" type="long"/>
    <MEMBER name="m_total" type="long"/>
    <MEMBER name="m_scale" type="float"/>
    <MEMBER name="m_visible" type="bool"/>
    <MEMBER name="m_label" type="string"/>
    <MEMBER name="m_timer" type="handle"/>
    <MEMBER name="m_peer" type="Class0"/>
    <MEMBER name="m_values" type="long" array="true"/>
    <MESSAGE name="OnCreate"><CODE>
      m_count = $; m_total = 0; m_scale = 1.0; m_visible = true; m_label = ""; m_timer = null; m_peer = Item0;
    </CODE></MESSAGE>
    <MESSAGE name="Getcount"><PARAMETER name="out" type="long" byref="true"/><CODE>out = m_count;</CODE></MESSAGE>
    <MESSAGE name="Setcount"><PARAMETER name="in" type="long"/><CODE>m_count = in;</CODE></MESSAGE>)";

constexpr std::string_view kClassEnd = R"(
  </CLASS_DECLARE>
  <OBJECT_DECLARE name="Item$" class="Class$"/>)";

// '$' stands for the object's number.
constexpr std::string_view kSceneObjects[] = {
    R"(<IMG name="Image$" src="pictures/gulls.png" rollover_src="pictures/cloud.png" x="$" opacity="80%" cursor="hand">
         <SCRIPT event="OnClick">Image$.visible = false;</SCRIPT></IMG>)",
    R"(<TIMER name="Timer$" period="$"><STATE name="step$" type="long" default="1"/>
         <SCRIPT event="OnTime">Image0.x = Image0.x + step$;</SCRIPT></TIMER>)",
    R"(<BACKGROUND_EVENT name="Cue$"><SCRIPT event="OnFrame" at="$">Movie.Pause();</SCRIPT></BACKGROUND_EVENT>)",
    R"(<BROWSER_EVENT name="Message$" event="$"><SCRIPT event="OnEvent">Timer1.Start();</SCRIPT></BROWSER_EVENT>)",
};

// '$' stands for the object's number, '@' for a text beyond ASCII in a comment or a script's comment, '%' for one in a
// string, which holds Latin-1 only.
constexpr std::string_view kWrittenObjects[] = {
    R"(<IMG name="Image$" src="pictures/gulls.png" x="$"><!-- @ -->
         <SCRIPT event="OnClick">/* @ */ Image$.visible = false; // @
           Browser.OpenURL("http://www.vellastrom.example/%/$.html", "%");</SCRIPT></IMG>)",
    R"(<TIMER name="Timer$" period="$"><!-- @ @ --><SCRIPT event="OnTime">// @
         Image0.x = Image0.x + 1; /* @ */</SCRIPT></TIMER>)",
};

// Characters of two, three and four bytes in UTF-8, and ASCII of as many bytes.
constexpr std::string_view kBeyondAscii = "Möwe über dem Hafen, 港の鷗 \U0001F426\U0001F30A, Grüße";
constexpr std::string_view kAscii = "Moewe ueber dem Hafen, abcdefghi abcdefgh, Gruesse";
constexpr std::string_view kBeyondAsciiInLatin = "Möwe über dem Hafen, Grüße";
constexpr std::string_view kAsciiInLatin = "Moewe ueber dem Hafen, Gruesse";
static_assert(kBeyondAscii.size() == kAscii.size() && kBeyondAsciiInLatin.size() == kAsciiInLatin.size());

std::string DocumentAround(std::string_view elements) {
    return Concat(R"(<?xml version="1.0" encoding="UTF-8"?>)",
                  R"(<!DOCTYPE ZEML PUBLIC "+//Vellastrom//Vellastrom Stream Markup Language//US" ")", CORVATH_DTD,
                  "\">\n<ZEML>\n  <BEGIN_STREAM version=\"1.2\"/>", elements, "\n  <END_STREAM/>\n</ZEML>\n");
}

class Generator {
public:
    // The methods' names are the class's own, so that the table of messages grows with the document.
    void AddClass(int number, int methodCount, int statementCount) {
        std::string text(kClassStart);
        for (int method = 0; method < methodCount; ++method) {
            text += Concat("\n    <MESSAGE name=\"Work$_", std::to_string(method),
                           "\">\n      <PARAMETER name=\"amount\" type=\"long\"/>\n      <CODE><![CDATA[",
                           Script(statementCount), "\n      ]]></CODE>\n    </MESSAGE>");
        }
        m_classes += platform::ReplaceAll(text.append(kClassEnd), "$", std::to_string(number));
    }

    std::string Document() const { return DocumentAround(m_classes); }

private:
    std::string Script(int statementCount) {
        std::string script = "\n        long index = 0;";
        for (int left = statementCount - 1; left > 0;) {
            const Snippet& snippet = kSnippets[m_nextSnippet++ % std::size(kSnippets)];
            if (snippet.statements > left) continue;
            script += Concat("\n        ", snippet.text);
            left -= snippet.statements;
        }
        return script;
    }

    std::string m_classes;
    std::size_t m_nextSnippet = 0;
};

}  // namespace

std::string DocumentOfClasses(int classCount) {
    Generator generator;
    for (int number = 0; number < classCount; ++number) {
        generator.AddClass(number, kWorkMethods, kStatementsOfWorkMethod);
    }
    return generator.Document();
}

std::string DocumentOfOneMethod(int statementCount) {
    Generator generator;
    generator.AddClass(0, 1, statementCount);
    return generator.Document();
}

std::string SceneOfObjects(int objectCount) {
    std::string elements = R"(<BACKGROUND name="Movie" src="intro.avi"/>)";
    for (int number = 0; number < objectCount - 1; ++number) {
        elements +=
            platform::ReplaceAll(kSceneObjects[number % std::ssize(kSceneObjects)], "$", std::to_string(number));
    }
    return DocumentAround(elements);
}

std::string SceneOfWriting(int objectCount, bool beyondAscii) {
    std::string elements = R"(<BACKGROUND name="Movie" src="intro.avi"/>)";
    for (int number = 0; number < objectCount - 1; ++number) {
        elements +=
            platform::ReplaceAll(kWrittenObjects[number % std::ssize(kWrittenObjects)], "$", std::to_string(number));
    }
    elements = platform::ReplaceAll(elements, "@", beyondAscii ? kBeyondAscii : kAscii);
    return DocumentAround(platform::ReplaceAll(elements, "%", beyondAscii ? kBeyondAsciiInLatin : kAsciiInLatin));
}

}  // namespace bench
