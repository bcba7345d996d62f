#include <random>

#include "SceneFixture.h"

namespace {

using SceneObjects = SceneFixture;

TEST_F(SceneObjects, DefaultsAreLeftOutOfTheMarkup) {
    ObjectHandle image;
    ExpectReversible([&] { image = Add(u"I"); });
    EXPECT_FALSE(Set(image, ImageAttribute::X, CVariant::Long(0)));
    EXPECT_FALSE(Set(image, ImageAttribute::X, CVariant()));

    ExpectReversible([&] { Set(image, ImageAttribute::X, CVariant::Long(5)); });
    EXPECT_TRUE(Holds("<IMG name = \"I\" x = \"5\">"));
    EXPECT_FALSE(Set(image, ImageAttribute::X, CVariant::Long(5)));

    ExpectReversible([&] { Set(image, ImageAttribute::X, CVariant::Long(0)); });
    EXPECT_TRUE(Holds("<IMG name = \"I\">"));
    scene->Undo(record);
    EXPECT_EQ(scene->GetAttribute(image, ImageAttribute::X).GetLong(), 5);
}

TEST_F(SceneObjects, RequiredAttributesStay) {
    Set(Add(u"I"), kNameAttribute, CVariant::String("Image"));
    Set(Add(u"T", &IEditorScene::AddTimer), TimerAttribute::Period, CVariant::Long(0));
    Set(Add(u"B", &IEditorScene::AddBackground), BackgroundAttribute::Src, CVariant::String(""));
    EXPECT_TRUE(Holds("<IMG name = \"Image\">"));
    EXPECT_TRUE(Holds("<TIMER name = \"T\" period = \"0\">"));
    EXPECT_TRUE(Holds("<BACKGROUND name = \"B\" src = \"\">"));
}

TEST_F(SceneObjects, ValuesAreWrittenInTheirAttributesForm) {
    const ObjectHandle image = Add(u"<I>");
    Set(image, ImageAttribute::Src, CVariant::String("a&b<\"\t\r\n.png"));
    Set(image, ImageAttribute::Opacity, CVariant::Percent(50.7F));
    Set(image, ImageAttribute::Width, CVariant::Percent(-12.5F));
    Set(image, ImageAttribute::Cursor, CVariant::String("hand"));
    Set(image, ImageAttribute::X, CVariant::Long(99999));
    Set(Add(u"T", &IEditorScene::AddTimer), TimerAttribute::Repeat, CVariant::Long(-1));
    EXPECT_TRUE(Holds(R"(<IMG name = "&lt;I>" src = "a&amp;b&lt;&quot;&#9;&#13;&#10;.png" opacity = "50%")"
                      R"( width = "-12.50%" cursor = "hand" x = "99999">)"));
    EXPECT_TRUE(Holds(R"(repeat = "infinite")"));
    Reload();
    EXPECT_EQ(scene->GetAttribute(scene->GetObject("<I>"), ImageAttribute::Src).GetTSTR(), "a&b<\"\t\r\n.png");
}

TEST_F(SceneObjects, APercentageHoldsWhatItsTextSays) {
    const ObjectHandle image = Add(u"I");
    const auto held = [&](AttributeId id) { return scene->GetAttribute(scene->GetObject("I"), id).GetPercent(); };
    ExpectReversible([&] { Set(image, ImageAttribute::Opacity, CVariant::Percent(12.9F)); });
    EXPECT_TRUE(Holds(R"(opacity = "12%")"));
    EXPECT_EQ(held(ImageAttribute::Opacity), 12);
    EXPECT_FALSE(Set(image, ImageAttribute::Opacity, CVariant::Percent(12.9F)));
    EXPECT_FALSE(Set(image, ImageAttribute::Opacity, CVariant::Percent(12.4F)));
    EXPECT_FALSE(Set(Add(u"J"), ImageAttribute::Opacity, CVariant::Percent(100.7F))) << "that is the default";

    Set(image, ImageAttribute::Width, CVariant::Percent(33.333F));
    EXPECT_TRUE(Holds(R"(width = "33.33%")"));
    EXPECT_EQ(held(ImageAttribute::Width), 33.33F);
    Reload();
    EXPECT_EQ(held(ImageAttribute::Opacity), 12);
    EXPECT_EQ(held(ImageAttribute::Width), 33.33F);
}

TEST_F(SceneObjects, TheOneBackgroundComesFirst) {
    const ObjectHandle first = Add(u"Same");
    Add(u"Same", &IEditorScene::AddBrowserEvent);
    EXPECT_FALSE(scene->GetBackgroundObject());
    const ObjectHandle background = Add(u"B", &IEditorScene::AddBackground);
    EXPECT_EQ(Names(), "B Same Same ");
    EXPECT_TRUE(Holds("\"1.2\"/>\r\n\t\r\n\t<BACKGROUND name = \"B\">\r\n\t</BACKGROUND>\r\n\t<IMG"));
    EXPECT_EQ(scene->GetObject("Same"), first);
    EXPECT_EQ(scene->GetPreviousObject(first), background);
    EXPECT_FALSE(scene->GetPreviousObject(background));

    const std::string before = Text();
    EXPECT_EQ(test::RaisedCode([&] { Add(u"C", &IEditorScene::AddBackground); }), SceneError::TooManyTags);
    EXPECT_FALSE(record);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(scene->GetObjectCount(), 3U);
}

TEST_F(SceneObjects, AnObjectOutOfTheSceneLivesAsLongAsItsRecord) {
    const ObjectHandle image = Add(u"I");
    scene->SetData(image, 1, 77);
    Check(scene->DeleteHistory(record));
    EXPECT_TRUE(scene->IsSceneObject(image));
    EXPECT_EQ(scene->DeleteObject(image), E_INVALIDARG);

    Check(scene->DeleteObject(image, record));
    EXPECT_FALSE(scene->IsSceneObject(image));
    EXPECT_EQ(scene->GetData(image, 1), 77U);
    Check(scene->DeleteHistory(record));
    EXPECT_EQ(test::RaisedCode([&] { scene->GetData(image, 1); }), E_INVALIDARG);

    const ObjectHandle undone = Add(u"U");
    scene->Undo(record);
    EXPECT_EQ(scene->DeleteObject(undone), S_OK);
    EXPECT_EQ(test::RaisedCode([&] { scene->Redo(record); }), E_INVALIDARG);
}

TEST_F(SceneObjects, RefusesWhatWouldCorruptIt) {
    const ObjectHandle image = Add(u"I");
    const ChangeRecord older = record;
    Add(u"J");
    const std::string before = Text();
    tDefaultAttribute attribute;

    EXPECT_EQ(scene->SetAttribute(image, 12, CVariant::Long(1), record), E_INVALIDARG);
    EXPECT_EQ(scene->SetAttribute({}, 0, CVariant::String("a"), record), E_INVALIDARG);
    EXPECT_EQ(scene->SetAttribute(image, ImageAttribute::X, CVariant::String("1"), record), E_INVALIDARG);
    EXPECT_EQ(scene->SetAttribute(image, ImageAttribute::Width, CVariant::Long(1), record), E_INVALIDARG);
    EXPECT_EQ(scene->SetAttribute(image, ImageAttribute::Src, CVariant::String("\x01"), record),
              SceneError::InvalidData);
    EXPECT_EQ(scene->GetObjectDefaultAttributeFromType(ObjectType{5}, 0, attribute), E_INVALIDARG);
    EXPECT_EQ(test::RaisedCode([&] { scene->GetAttribute(image, 12); }), E_INVALIDARG);
    EXPECT_EQ(test::RaisedCode([&] { scene->SetData(image, 2, 0); }), E_INVALIDARG);
    EXPECT_EQ(test::RaisedCode([&] { scene->Undo(older); }), E_UNEXPECTED);
    scene->Redo(older);
    scene->Undo({});
    EXPECT_EQ(Text(), before);
}

TEST_F(SceneObjects, DescribesItsTypes) {
    const struct {
        AddOperation add;
        std::size_t attributes, events, actions;
    } types[] = {
        {&IEditorScene::AddImage, 12, 6, 1},           {&IEditorScene::AddTimer, 4, 7, 5},
        {&IEditorScene::AddBackgroundEvent, 1, 11, 0}, {&IEditorScene::AddBrowserEvent, 2, 3, 0},
        {&IEditorScene::AddBackground, 10, 11, 7},
    };
    for (const auto& type : types) {
        const ObjectHandle object = Add(u"O", type.add);
        EXPECT_EQ(scene->GetObjectType(object), static_cast<ObjectType>(&type - types));
        EXPECT_EQ(scene->GetObjectDefaultAttributesCount(object), type.attributes);
        EXPECT_EQ(scene->GetObjectDefaultEventsCount(object), type.events);
        EXPECT_EQ(scene->GetObjectDefaultActionsCount(object), type.actions);
    }
    const ObjectHandle background = scene->GetBackgroundObject();

    tDefaultAttribute attribute;
    Check(scene->GetObjectDefaultAttributeFromType(ObjectType::Image, ImageAttribute::Width, attribute));
    EXPECT_EQ(attribute.defaultValue.GetTText(attribute.formatFlags), "100.00%");
    Check(scene->GetObjectDefaultAttributeFromName(background, "mode", attribute));
    EXPECT_EQ(attribute.id, BackgroundAttribute::Mode);
    EXPECT_EQ(attribute.defaultValue.GetLong(), 262148);
    EXPECT_EQ(scene->GetObjectDefaultAttributeFromName(background, "Mode", attribute), E_FAIL);

    tEventExport event;
    Check(scene->GetObjectDefaultEventFromName(background, "onposition", event));
    EXPECT_EQ(std::tie(event.name, event.hasParameter, event.maximum, event.unit),
              std::tuple("OnPosition", true, 100000000, "ms"));
    EXPECT_EQ(scene->GetObjectDefaultEventFromName(background, "OnClick", event), SceneError::EventNotFound);
    EXPECT_EQ(scene->GetObjectDefaultEvent(background, 11, event), E_INVALIDARG);

    tActionExport action;
    Check(scene->GetObjectDefaultActionFromName(background, "Seek position", action));
    EXPECT_EQ(action.name, "SeekPosition");
    Check(scene->GetObjectDefaultActionFromType(ObjectType::Timer, 4, action));
    EXPECT_EQ(action.description, "Resumes the timer.\r\n\r\nNo parameter.");
    Check(scene->GetSceneActionFromName("Open url", action));
    EXPECT_EQ(action.owner, "Browser");
    EXPECT_EQ(action.description,
              "Opens an URL in an independant browser frame.\r\n\r\nParameter :\r\n\t- url : string. The URL to open");
    EXPECT_EQ(scene->GetSceneActionFromName("Start", action), SceneError::ActionNotFound);
    EXPECT_EQ(scene->GetSceneAction(scene->GetSceneActionsCount(), action), E_INVALIDARG);
    EXPECT_TRUE(scene->IsGlobalObject("System"));
    EXPECT_FALSE(scene->IsGlobalObject("Player"));
}

// Keeps a short history over random edits, as a document does.
class RandomEdits : public SceneFixture {
protected:
    std::size_t Pick(std::size_t count) { return m_random() % count; }

    // A refusal is as good as an edit here: it must leave no record and no trace.
    void Edit() {
        const std::string name(1, static_cast<char>('A' + Pick(4)));
        ObjectHandle object = scene->GetObject(name);
        const auto action = [&] {
            return tObjectEventExport{.object = object,
                                      .eventName = Pick(2) ? "OnLoad" : "OnUnload",
                                      .action = "MessageBox",
                                      .parameter = Pick(2) ? "a;" : "<\"]]>"};
        };
        tObjectEventExport change = action();
        change.modified = std::make_shared<tObjectEventExport>(action());
        const auto number = static_cast<std::int32_t>(Pick(3));
        switch (object ? Pick(8) : 8 + Pick(2)) {
            case 0: scene->DeleteObject(object, record); break;
            case 1: scene->SetAttribute(object, ImageAttribute::X, CVariant::Long(number), record); break;
            case 2:
                scene->SetAttribute(object, ImageAttribute::Src, CVariant::String(std::string(Pick(3), '&')), record);
                break;
            case 3: scene->ModifyEventOfObject(change, record); break;
            case 4:
            case 5: scene->RemoveEventFromObject(change, record); break;
            case 6:
            case 7: scene->AddEventToObject(change, record); break;
            case 8: scene->AddImage(platform::ToUtf16(name), object, record); break;
            default: scene->AddBackground(platform::ToUtf16(name), object, record); break;
        }
    }

    std::string State() { return Names() + Text(); }

private:
    std::mt19937 m_random{7};
};

TEST_F(RandomEdits, EveryUndoAndRedoRestoresItsExactState) {
    constexpr std::size_t kHistorySize = 12;
    for (int round = 0; round < 30; ++round) {
        Load(Document("<IMG name='A'/>\n<!-- -->\n<IMG name='B'><SCRIPT event='onload'/></IMG>"));
        std::vector<ChangeRecord> history;
        std::vector<std::string> states = {State()};
        std::size_t done = 0;
        for (int step = 0; step < 150; ++step) {
            const std::size_t choice = Pick(10);
            if (choice < 3) {
                if (done > 0) scene->Undo(history[--done]);
            } else if (choice < 5) {
                if (done < history.size()) scene->Redo(history[done++]);
            } else if (Edit(); record) {
                for (std::size_t i = done; i < history.size(); ++i) Check(scene->DeleteHistory(history[i]));
                history.resize(done++);
                states.resize(done);
                history.push_back(record);
                states.push_back(State());
            }
            if (done > kHistorySize) {
                Check(scene->DeleteHistory(history.front()));
                history.erase(history.begin());
                states.erase(states.begin());
                --done;
            }
            ASSERT_EQ(State(), states[done]);
            ASSERT_EQ(scene->GetSceneXMLSize(), Text().size());
        }
        Reload();
        EXPECT_EQ(State(), states[done]);
    }
}

}  // namespace
