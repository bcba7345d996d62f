#include "SceneFixture.h"

using platform::Concat;

namespace {

class SceneEvents : public SceneFixture {
protected:
    // Image I has the script as its OnClick, on line 3; there are also timer T and background B.
    void LoadScript(std::string_view script) {
        Load(Document(Concat("<IMG name='I'><SCRIPT event='OnClick'>", script,
                             "</SCRIPT></IMG><TIMER name='T'/><BACKGROUND name='B'/>")));
    }

    tObjectEventExport OnClick(tObjectEventExport change) {
        change.object = scene->GetObject("I");
        change.eventName = "OnClick";
        return change;
    }

    void AddAction(const tObjectEventExport& change) { Check(scene->AddEventToObject(change, record)); }
    void RemoveAction(const tObjectEventExport& change) { Check(scene->RemoveEventFromObject(change, record)); }
    void Modify(tObjectEventExport change, const tObjectEventExport& modified) {
        change.modified = std::make_shared<tObjectEventExport>(modified);
        Check(scene->ModifyEventOfObject(change, record));
    }

    // The actions of the first event of I.
    std::vector<tEventAction> Actions() {
        std::vector<tEventAction> actions;
        const EventHandle event = scene->GetObjectFirstEvent(scene->GetObject("I"));
        for (auto action = scene->GetEventFirstAction(event); action;
             action = scene->GetEventNextAction(action->handle)) {
            actions.push_back(*action);
        }
        return actions;
    }

    // Understood ones as [object|member=value] or [object|member|parameter], the others as {text}.
    std::string Described() {
        std::string text;
        for (const tEventAction& action : Actions()) {
            const std::string value = action.value ? (action.isAssignment ? "=" : "|") + *action.value : "";
            text += action.isUnderstood ? Concat("[", action.object, "|", action.member, value, "]")
                                        : Concat("{", action.member, "}");
        }
        return text;
    }
};

TEST_F(SceneEvents, LaysOutANewEventAndRemovesItWithItsLastAction) {
    Set(Add(u"I"), ImageAttribute::X, CVariant::Long(5));
    const std::string withoutEvent = Text();
    const tObjectEventExport hide{
        .action = "Change object attribute", .target = "I", .attribute = "visible", .value = "false"};
    ExpectReversible([&] { AddAction(OnClick(hide)); });
    EXPECT_TRUE(Text().ends_with(
        "<BEGIN_STREAM version = \"1.2\"/>\r\n\t\r\n\t<IMG name = \"I\" x = \"5\">\r\n\t\t<SCRIPT event = \"OnClick\">"
        "\r\n\t\t\tI.visible = false;\r\n\t\t</SCRIPT>\r\n\t</IMG><END_STREAM/>\r\n</ZEML>"));
    const std::string withEvent = Saved();

    const auto sleep = OnClick({.action = "Sleep", .parameter = "5"});
    ExpectReversible([&] { AddAction(sleep); });
    EXPECT_TRUE(Holds("false;\r\n\t\t\tSystem.Sleep(5);\r\n\t\t</SCRIPT>"));
    ExpectReversible([&] { RemoveAction(OnClick(hide)); });
    EXPECT_EQ(Described(), "[System|Sleep|5]");
    ExpectReversible([&] { RemoveAction(sleep); });
    EXPECT_EQ(Text(), withoutEvent);

    Load(withEvent);
    ExpectReversible([&] { RemoveAction(OnClick(hide)); });
    EXPECT_FALSE(Holds("SCRIPT"));
    EXPECT_FALSE(scene->GetObjectFirstEvent(scene->GetObject("I")));
}

TEST_F(SceneEvents, WhatItWritesItReadsAndFindsAgain) {
    const struct {
        tObjectEventExport action;
        std::string_view markup, described;
    } cases[] = {
        {{.action = "Start", .target = "T"}, "T.Start();", "[T|Start]"},
        {{.action = "Start", .target = "T", .parameter = "5"}, "T.Start(5);", "[T|Start|5]"},
        {{.action = "Seek position", .target = "B", .parameter = "20"}, "B.SeekPosition(20);", "[B|SeekPosition|20]"},
        {{.action = "OpenURL", .parameter = R"(C:\a\)"},
         R"(Browser.OpenURL("C:\\a\\");)",
         R"([Browser|OpenURL|C:\a\])"},
        {{.action = "Open url", .parameter = R"(http://h/?a=1&b="2")"},
         R"(Browser.OpenURL("http://h/?a=1&amp;b=\"2\"");)",
         R"([Browser|OpenURL|http://h/?a=1&b="2"])"},
        {{.action = "MessageBox", .parameter = ""}, R"(System.MessageBox("");)", "[System|MessageBox|]"},
        {{.action = "MessageBox", .target = "System", .parameter = ");(< ]]> /* €\r\n"},
         R"(System.MessageBox(");(&lt; ]]&gt; /* &#8364;&#13;&#10;");)",
         "[System|MessageBox|);(< ]]> /* €\r\n]"},
        {{.target = "B", .attribute = "src", .value = "http://h/a;.avi"},
         R"(B.src = "http://h/a;.avi";)",
         "[B|src=http://h/a;.avi]"},
        {{.target = "B", .attribute = "src", .value = ""}, R"(B.src = "";)", "[B|src=]"},
        {{.target = "I", .attribute = "x", .value = "-5"}, "I.x = -5;", "[I|x=-5]"},
        {{.target = "I", .attribute = "opacity", .value = "0.5"}, "I.opacity = 0.5;", "[I|opacity=0.5]"},
        {{.target = "I", .attribute = "cursor", .value = "hand"}, "I.cursor = hand;", "[I|cursor=hand]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        LoadScript("");
        AddAction(OnClick(c.action));
        EXPECT_TRUE(Holds(Concat("\t", c.markup, "</SCRIPT>")));
        AddAction(OnClick({.action = "Stop", .target = "T"}));
        Reload();
        EXPECT_EQ(Described(), Concat(c.described, "[T|Stop]"));
        RemoveAction(OnClick(c.action));
        EXPECT_EQ(Described(), "[T|Stop]");
    }
}

TEST_F(SceneEvents, OtherCodeIsRawAndCanBeRemoved) {
    for (const std::string code : {
             "I.x=5;",
             "I.width = -50%;",
             "I.x = 5 + y;",
             "I.x == 5;",
             "I . x = 5;",
             "I.src = \"a\";",
             "I.x = \"5\";",
             "I.x = ;",
             "Nobody.Start();",
             "T.Start;",
             "B.Seek();",
             "Browser.SendMessage(1, 2);",
             "Browser.Sleep(5);",
             "Browser.x = 5;",
             "System.MessageBox(\"a\\n\");",
             "System.MessageBox(text);",
             "System.MessageBox(\"a\" + \"b\");",
             "System.MessageBox(&quot;;&quot; + a);",
             "for (i = 0; i &lt; 3; i++) { if (a) { b(\"}\"); } }",
             "/* ; */ a(); ",
             "// ; (\nT.Stop();",
             "<![CDATA[ a(); b(); ]]>",
             "if (a <![CDATA[<]]> b) c();",
             "<!-- ; -->",
             ";",
         }) {
        SCOPED_TRACE(code);
        LoadScript(code + "I.y = 1;");
        EXPECT_EQ(Described(), "{" + code + "}[I|y=1]");
        RemoveAction(OnClick({.rawText = Actions().front().member}));
        EXPECT_EQ(Described(), "[I|y=1]");
    }
    LoadScript("a()); b();");
    EXPECT_EQ(Described(), "{a()); b();}");
    Load(Document("<IMG name='I'><SCRIPT event='OnClick'>System.Sleep(&n;);</SCRIPT></IMG>", "UTF-8",
                  " [<!ENTITY n '1'>]"));
    EXPECT_EQ(Described(), "{System.Sleep(&n;);}");
}

TEST_F(SceneEvents, FindsTheInstructionThatIsMeant) {
    const tObjectEventExport box{.action = "MessageBox", .parameter = "AB"};
    LoadScript("System.MessageBox(\"a b\");\tSystem.MessageBox(\t\"AB\" );");
    RemoveAction(OnClick(box));
    EXPECT_EQ(Described(), "[System|MessageBox|a b]");
    RemoveAction(OnClick(box));  // with nothing closer left, what is alike will do
    EXPECT_FALSE(Holds("SCRIPT"));

    tObjectEventExport move{.target = "I", .attribute = "x", .value = "5", .occurrence = 1};
    LoadScript("I.x=5;I.x = 5;T.Stop();\n I.x  = 5;\n ");
    ExpectReversible([&] { Modify(OnClick(move), {.target = "I", .attribute = "y", .value = "6"}); });
    EXPECT_TRUE(Holds(">I.x=5;I.x = 5;T.Stop();\n I.y = 6;\n </SCRIPT>"));
    ChangeRecord none;
    EXPECT_EQ(scene->RemoveEventFromObject(OnClick(move), none), SceneError::ActionNotFound);
    scene->Undo(record);
    move.occurrence = 0;
    RemoveAction(OnClick(move));
    EXPECT_TRUE(Holds(">I.x=5;T.Stop();"));
}

TEST_F(SceneEvents, TimedEventsAreToldApartByPosition) {
    const ObjectHandle movie = Add(u"M", &IEditorScene::AddBackgroundEvent);
    const auto at = [&](const char* position) {
        return tObjectEventExport{.object = movie, .eventName = "OnPosition", .at = position};
    };
    for (const char* position : {"0", "1", "0"}) {
        auto change = at(position);
        change.action = "Sleep";
        AddAction(change);
    }
    ExpectReversible([&] { Modify(at("1"), at("500")); });
    EXPECT_TRUE(Holds("<SCRIPT event = \"OnPosition\" at = \"500\">"));

    const EventHandle second = scene->GetObjectNextEvent(movie, scene->GetObjectFirstEvent(movie));
    EXPECT_FALSE(scene->GetObjectNextEvent(movie, second));
    EXPECT_EQ(scene->GetEventName(second), "OnPosition");
    EXPECT_EQ(scene->GetEventAt(second), 500);
    scene->Undo(record);
    EXPECT_EQ(scene->GetEventAt(second), 1);
}

TEST_F(SceneEvents, EmptyTagsOpenForTheirFirstChild) {
    const tObjectEventExport sleep{.at = "", .action = "Sleep", .parameter = "1"};
    Load(Document("<IMG name='I' />\r\n  <TIMER/>"));
    ExpectReversible([&] { AddAction(OnClick(sleep)); });
    EXPECT_TRUE(
        Holds("<IMG name='I' >\r\n\t<SCRIPT event = \"OnClick\">\r\n\t\tSystem.Sleep(1);\r\n\t</SCRIPT>"
              "\r\n\t</IMG>\r\n  <TIMER/>"));

    Load(Document("<IMG name='I'><SCRIPT event='onclick'/></IMG>"));
    ExpectReversible([&] { AddAction(OnClick(sleep)); });
    EXPECT_TRUE(Holds("<SCRIPT event='onclick'>\r\n\tSystem.Sleep(1);\r\n\t</SCRIPT></IMG>"));
}

TEST_F(SceneEvents, ARefusedChangeChangesNothing) {
    LoadScript("T.Stop();");
    const std::string before = Text();
    auto otherEvent = OnClick({.action = "Stop", .target = "T"});
    otherEvent.eventName = "OnTime";

    EXPECT_EQ(scene->AddEventToObject(otherEvent, record), MakeResult(0xCD060201));
    EXPECT_EQ(scene->RemoveEventFromObject(otherEvent, record), SceneError::EventNotFound);
    EXPECT_EQ(scene->AddEventToObject(OnClick({.action = "Fly"}), record), MakeResult(0xCD060200));
    EXPECT_EQ(scene->AddEventToObject(OnClick({.target = "T", .attribute = "x", .value = "1"}), record), E_FAIL);
    EXPECT_EQ(scene->RemoveEventFromObject(OnClick({.action = "Start", .target = "T"}), record),
              SceneError::ActionNotFound);
    EXPECT_EQ(scene->ModifyEventOfObject(OnClick({.action = "Stop", .target = "T"}), record), E_INVALIDARG);
    EXPECT_EQ(test::RaisedCode([&] { Modify(OnClick({.action = "Stop", .target = "T"}), {.action = "Fly"}); }),
              SceneError::ActionNotFound);
    EXPECT_FALSE(record);
    EXPECT_EQ(Text(), before);
}

TEST_F(SceneEvents, KnowsItsLines) {
    // The second SCRIPT node begins on line 6, its tag on line 8.
    LoadScript("\r\na();\n\rb();\r</SCRIPT>\r\n\r\n<SCRIPT event='OnLoad'>");
    EXPECT_EQ(scene->GetScriptBufferLine(Actions().back().handle), 5U);
    EXPECT_EQ(scene->GetScriptBufferFirstLine("I", "OnClick", ""), 4U);
    EXPECT_EQ(scene->GetScriptBufferFirstLine("I", "onload", ""), 9U);
    EXPECT_EQ(scene->GetScriptBufferFirstLine("I", "OnLoad", "3"), 0U);
    EXPECT_EQ(scene->GetScriptBufferFirstLine("Nobody", "OnLoad", ""), 0U);

    AddAction(OnClick({.action = "Stop", .target = "T"}));
    EXPECT_EQ(scene->GetScriptBufferFirstLine("I", "OnLoad", ""), 10U);
    scene->Undo(record);
    EXPECT_EQ(scene->GetScriptBufferFirstLine("I", "OnLoad", ""), 9U);
}

}  // namespace
