#include <gtest/gtest.h>

#include <random>

#include "EventScenes.h"
#include "dialogs/events/model/EventsEditor.h"

using namespace test;

namespace {

struct NoView final : IEventsTreeView {
    void OnInserted(tHItemData&) override {}
    void OnRemoving(const tHItemData&) override {}
    void OnTextChanged(const tHItemData&) override {}
    void OnSelected(const tHItemData&) override {}
};

// "OnStart[Timer1[Start|Stop]]"
std::string Outline(const tHItemData& parent) {
    std::string text;
    for (const auto& item : parent.children) {
        text += (text.empty() ? "" : "|") + item->text;
        if (!item->children.empty()) text += '[' + Outline(*item) + ']';
    }
    return text;
}

// An editor on BackgroundEvent1.
struct Editing {
    explicit Editing(std::string_view scripts = {})
        : scene(WriteScene(scripts)), editor(*scene, scene->GetObject("BackgroundEvent1"), view) {}

    std::string Tree() { return Outline(editor.GetTree().GetRoot()); }

    // By the index at each level.
    void Select(std::initializer_list<std::size_t> path) {
        tHItemData* item = &editor.GetTree().GetRoot();
        for (const std::size_t index : path) item = item->children.at(index).get();
        editor.Select(*item);
    }

    std::optional<std::string> Type(EditedField field, std::string_view text) {
        editor.BeginEdit(field);
        editor.SetEditText(text);
        return editor.EndEdit();
    }

    std::string Apply() {
        if (!editor.GetChanges().empty()) Check(scene->ProcessEventsForObject(editor.GetChanges()));
        return ScriptsOf(*scene);
    }

    SceneDocument scene;
    NoView view;
    CEventsEditor editor;
};

TEST(EventsEditor, ShowsWhatTheSceneHas) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "No Event"},
        {Script("OnStart", "") + Script("OnStop", " \n "), "No Event"},
        {Script("OnStart", "Timer1.Start();System.Sleep(5);Timer1.period = 7;"),
         "OnStart[Timer1[Start|Change object attribute[period : 7 ms]]|Sleep[duration : 5 ]]"},
        {Script("OnPosition", "Image1.opacity = 50%;", "20") + Script("OnFrame", "i++;", "3"),
         "OnPosition at 20 ms[Image1[Change object attribute[opacity : 50 %]]]|OnFrame at 3 [i++;]"},
        {Script("OnStart", "Image1.opacity = 0.125;"), "OnStart[Image1[Change object attribute[opacity : 12.5 %]]]"},
        {Script("OnStart", "Timer1.Start(5);Image1.ChangeObjectAttribute(1);System.Sleep();"),
         "OnStart[Timer1[Start]|Image1[Change object attribute]|Sleep]"},
    };
    for (const auto& [scripts, tree] : cases) {
        Editing editing(scripts);
        EXPECT_EQ(editing.Tree(), tree);

        // Whatever is shown can be deleted.
        while (editing.Tree() != "No Event") editing.editor.DeleteEvent();
        editing.Apply();
        CEventsEditor reopened(*editing.scene, editing.scene->GetObject("BackgroundEvent1"), editing.view);
        EXPECT_EQ(Outline(reopened.GetTree().GetRoot()), "No Event") << scripts;
    }
}

TEST(EventsEditor, DeletesUpToWhatWouldBeEmptyAndUndoesInPlace) {
    Editing editing(Script("OnStart", "Timer1.Start();Timer1.Stop();Timer1.Pause();") +
                    Script("OnStop", "Image1.x = 1;"));
    const std::string whole = editing.Tree();
    editing.editor.Undo();
    editing.editor.Redo();

    editing.Select({0, 0, 1});
    editing.editor.DeleteEvent();
    editing.Select({0, 0, 0});
    editing.editor.DeleteEvent();
    editing.Select({1, 0, 0, 0});
    editing.editor.DeleteEvent();
    EXPECT_EQ(editing.Tree(), "OnStart[Timer1[Pause]]");
    editing.editor.DeleteEvent();
    editing.editor.DeleteEvent();  // on "No Event", which is no step
    EXPECT_EQ(editing.Tree(), "No Event");

    for (int i = 0; i < 4; ++i) editing.editor.Undo();
    EXPECT_EQ(editing.Tree(), whole);
    EXPECT_TRUE(editing.editor.GetChanges().empty());
    editing.editor.Redo();
    EXPECT_EQ(editing.Apply(), "OnStart{Timer1.Start(); Timer1.Pause();} OnStop{Image1.x=1;}");
}

TEST(EventsEditor, ANewStepOrEnteringAFieldDropsWhatWasUndone) {
    Editing editing;
    editing.editor.AddEvent({"OnStart", "Timer1", "Start"});
    editing.editor.Undo();
    EXPECT_EQ(editing.Tree(), "No Event");
    editing.editor.AddEvent({"OnStop", "", "Sleep"});
    editing.Type(EditedField::Value, "9");
    editing.editor.Undo();
    editing.editor.BeginEdit(EditedField::Value);
    editing.editor.EndEdit();
    editing.editor.Redo();
    EXPECT_EQ(editing.Apply(), "OnStop{System.Sleep(0);}");
}

TEST(EventsEditor, MeansOneOfSeveralEqualLines) {
    Editing editing(Script("OnStart", "i++;System.Sleep(1);Timer1.Start();System.Sleep(1);i++;System.Sleep(1);"));
    editing.Select({0, 5, 0});
    editing.Type(EditedField::Value, "3");
    editing.Select({0, 4});
    editing.editor.DeleteEvent();
    editing.Select({0, 3});
    editing.editor.DeleteEvent();
    EXPECT_EQ(editing.Apply(), "OnStart{i++; System.Sleep(1); Timer1.Start(); System.Sleep(3);}");
}

TEST(EventsEditor, EditsAnEventThatIsSpreadOverSeveralElements) {
    Editing editing(Script("OnFrame", "Timer1.Start();", "1") + Script("OnFrame", "Timer1.Stop();", "1") +
                    Script("OnFrame", "System.Sleep(1);", "1"));
    editing.Select({0, 0, 1});
    editing.editor.DeleteEvent();
    editing.Type(EditedField::Time, "2");
    editing.Select({0, 1, 0});
    editing.Type(EditedField::Value, "8");
    EXPECT_EQ(editing.Apply(), "OnFrame@2{Timer1.Start();} OnFrame@2{System.Sleep(8);}");
}

TEST(EventsEditor, JudgesAChangeByItsValueNotByItsLabel) {
    Editing editing(Script("OnStart", "Image1.opacity = 0.5;"));
    editing.Select({0, 0, 0, 0});
    const std::string before = editing.Tree();
    editing.Type(EditedField::Value, "50");
    EXPECT_EQ(editing.Tree(), before);
    EXPECT_EQ(editing.Apply(), "OnStart{Image1.opacity=50%;}");
}

TEST(EventsEditor, KeepsANewTimeInRange) {
    Editing editing(Script("OnFrame", "Timer1.Start();", "100000000"));
    editing.editor.AddEvent({"OnFrame", "Timer1", "Stop"});
    EXPECT_EQ(editing.Apply(), "OnFrame@100000000{Timer1.Start(); Timer1.Stop();}");
}

TEST(EventsEditor, HoldsTheSelectionBackDuringAnEdit) {
    Editing editing(Script("OnStart", "System.Sleep(1);"));
    editing.Select({0, 0, 0});
    editing.editor.BeginEdit(EditedField::Value);
    editing.Select({0});
    EXPECT_EQ(editing.editor.GetTree().GetSelection().kind, ItemKind::Value);
    editing.editor.EndEdit();
    EXPECT_EQ(editing.editor.GetTree().GetSelection().kind, ItemKind::Event);
}

// The instructions of a tree with their events, in an order that does not depend on how they are grouped.
void Collect(tHItemData& item, std::multimap<std::string, std::string>& actions) {
    if (const tHActionItemData* found = item.GetAction()) {
        const tObjectAction& action = found->action;
        actions.emplace(item.GetEvent()->text + action.target,
                        action.method + action.attribute + action.value.value_or("-"));
        return;
    }
    for (const auto& child : item.children) Collect(*child, actions);
}

void ActAtRandom(CEventsEditor& editor, std::mt19937& random) {
    const tActionChoice choices[] = {{"OnStart", "", "Sleep"},
                                     {"OnStart", "Timer1", "Start"},
                                     {"OnStart", "Image1", "Change object attribute"},
                                     {"OnFrame", "", "Message box"}};
    tHItemData* item = &editor.GetTree().GetRoot();
    do {
        item = item->children[random() % item->children.size()].get();
    } while (!item->children.empty() && random() % 8 != 0);
    editor.Select(*item);

    const bool isAttribute = item->kind == ItemKind::Value && item->parent->kind == ItemKind::AttributeChange;
    switch (random() % 8) {
        case 0: return editor.DeleteEvent();
        case 1: return editor.Undo();
        case 2: return editor.Redo();
        case 3:
        case 4:
            if (isAttribute) editor.ChooseAttribute(random() % 2 ? "x" : "opacity");
            editor.BeginEdit(random() % 2 ? EditedField::Value : EditedField::Time);
            editor.SetEditText(std::to_string(random() % 3));
            editor.EndEdit();
            return;
        default: return editor.AddEvent(choices[random() % std::size(choices)]);
    }
}

TEST(EventsEditor, TheSceneEndsUpAsTheTreeShowsWhateverIsDone) {
    std::mt19937 random(1);
    Editing editing;
    const ObjectHandle object = editing.scene->GetObject("BackgroundEvent1");
    for (int session = 0; session < 40; ++session) {
        CEventsEditor editor(*editing.scene, object, editing.view);
        for (int step = 0; step < 40; ++step) ActAtRandom(editor, random);
        if (editor.GetChanges().empty()) continue;
        ASSERT_EQ(editing.scene->ProcessEventsForObject(editor.GetChanges()), S_OK) << session;

        CEventsEditor reopened(*editing.scene, object, editing.view);
        std::multimap<std::string, std::string> shown, stored;
        Collect(editor.GetTree().GetRoot(), shown);
        Collect(reopened.GetTree().GetRoot(), stored);
        ASSERT_EQ(shown, stored) << session;
    }
}

TEST(ValueRules, ClampAndFormatWhatIsTyped) {
    const struct {
        ValueForm form;
        const char* typed;
        const char* stored;
        bool isCorrected;
    } cases[] = {
        {ValueForm::SignedNumber, "-", "0", false},         {ValueForm::SignedNumber, "-12", "-12", false},
        {ValueForm::SignedNumber, "501", "500", true},      {ValueForm::Number, "99999999999", "500", true},
        {ValueForm::WholePercent, "", "0%", false},         {ValueForm::DecimalPercent, "1.", "1.00%", false},
        {ValueForm::DecimalPercent, "-0.", "0.00%", false}, {ValueForm::DecimalPercent, "-600.5", "-500.00%", true},
        {ValueForm::Text, "a\r\nb\x01\uFFFF", "ab", true},  {ValueForm::Text, "é\t1", "é\t1", false},
    };
    for (const auto& row : cases) {
        const tTypedValue value = tValueRules{.form = row.form, .minimum = -500, .maximum = 500}.Accept(row.typed);
        EXPECT_EQ(value.stored, row.stored) << row.typed;
        EXPECT_EQ(value.isCorrected, row.isCorrected) << row.typed;
    }
    const tValueRules percent{ValueForm::WholePercent};
    EXPECT_EQ(percent.ToFieldText("0.5"), "50.00");
    EXPECT_EQ(percent.ToFieldText("50%"), "50.00");
}

}  // namespace
