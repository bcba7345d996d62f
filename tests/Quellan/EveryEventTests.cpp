#include <support/Files.h>
#include <support/compiler/Compile.h>
#include <support/documents/SceneDocument.h>

#include <gmock/gmock.h>

using namespace test;

namespace {

tObjectEventExport CallOf(const tActionExport& action) {
    tObjectEventExport call{.action = action.name};
    if (!action.parameters.empty()) call.parameter = action.parameters[0].kind == ParameterKind::String ? "text" : "1";
    return call;
}

// Each scene action, each method of each object, and each attribute that a script may assign, set to its default.
std::vector<tObjectEventExport> EveryAction(const IZDocScene& scene) {
    std::vector<tObjectEventExport> actions;
    tActionExport action;
    for (std::size_t i = 0; i < scene.GetSceneActionsCount(); ++i) {
        Check(scene.GetSceneAction(i, action));
        actions.push_back(CallOf(action));
    }
    for (ObjectHandle object = scene.GetFirstObject(); object; object = scene.GetNextObject(object)) {
        const std::string name = scene.GetAttribute(object, kNameAttribute).GetTSTR();
        for (std::size_t i = 0; i < scene.GetObjectDefaultActionsCount(object); ++i) {
            Check(scene.GetObjectDefaultAction(object, i, action));
            if (action.kind == ActionKind::MethodCall) actions.emplace_back(CallOf(action)).target = name;
        }
        for (AttributeId id = 0; id < scene.GetObjectDefaultAttributesCount(object); ++id) {
            tDefaultAttribute row;
            Check(scene.GetObjectDefaultAttribute(object, id, row));
            if (!row.scriptable) continue;
            actions.push_back(
                {.target = name, .attribute = row.name, .value = row.defaultValue.GetTText(row.formatFlags)});
        }
    }
    return actions;
}

void GiveEveryEvent(IZDocScene& scene, ObjectHandle object, std::vector<tObjectEventExport> actions) {
    for (std::size_t i = 0; i < scene.GetObjectDefaultEventsCount(object); ++i) {
        tEventExport event;
        Check(scene.GetObjectDefaultEvent(object, i, event));
        for (tObjectEventExport& change : actions) {
            change.kind = EventChange::Add;
            change.object = object;
            change.eventName = event.name;
            change.at = event.hasParameter ? "10" : "";
        }
        Check(scene.ProcessEventsForObject(actions));
    }
}

// An object of each kind, with every attribute set so that the document holds it.
std::vector<ObjectHandle> AddEveryKind(const SceneDocument& scene) {
    tImageData image;
    image.src.SetTSTR("p.gif");
    image.rolloverSrc.SetTSTR("p.gif");
    image.visible.SetBool(false);
    image.cursor.SetTHandle("hand");
    for (CVariant* value : {&image.x, &image.y, &image.zIndex}) value->SetLong(-7);
    for (CVariant* value : {&image.trigger, &image.opacity, &image.width, &image.height}) value->SetPercent(u"45%");

    tTimerData timer;
    timer.period.SetLong(100);
    timer.repeat.SetInfiniteLong(u"infinite");
    timer.autostart.SetBool(false);

    tBrowserEventData browserEvent;
    browserEvent.event.SetLong(3);

    tBackgroundData movie;
    movie.src.SetTSTR("movies\\intro.avi");
    movie.volume.SetPercent(u"80%");
    movie.autostart.SetBool(false);
    for (CVariant* value : {&movie.color, &movie.x, &movie.y, &movie.width, &movie.height, &movie.mode}) {
        value->SetLong(3);
    }

    const auto add = [&](auto data, std::string_view name) {
        data.name.SetTSTR(name);
        Check(scene->AddSceneObject(data, nullptr));
        return data.object;
    };
    return {add(image, "Image1"), add(timer, "Timer1"), add(tBackgroundEventData(), "BackgroundEvent1"),
            add(browserEvent, "BrowserEvent1"), add(movie, "Background1")};
}

TEST(EveryEvent, WithEveryActionMakesASceneThatCompiles) {
    WriteFile(ScratchPath("p.gif"), "GIF89a");
    const SceneDocument scene;
    for (const ObjectHandle object : AddEveryKind(scene)) GiveEveryEvent(*scene, object, EveryAction(*scene));

    const std::string path = ScratchPath("every.zeml");
    ASSERT_EQ(scene.Document().OnSaveDocument(path), S_OK);
    EXPECT_EQ(SceneDocument(path).Text(), scene.Text());

    const Compilation saved = Compile(ReadFile(path));
    EXPECT_THAT(saved.Reports(), testing::IsEmpty());
    EXPECT_EQ(saved.Stream().objects.size(), 5U);

    // An offline scene also has the player's object, whose class makes its messages in the older way.
    ASSERT_EQ(scene->SerializeOffline(path), S_OK);
    const Compilation offline = Compile(ReadFile(path));
    EXPECT_THAT(offline.Reports(), testing::Each(testing::StartsWith("C004 Method CreateMessage")));
    EXPECT_EQ(offline.Stream().objects.size(), 6U);
}

TEST(EveryEvent, ATextReachesTheStreamAsItWasTyped) {
    const SceneDocument scene;
    const tObjectEventExport box[] = {{.kind = EventChange::Add,
                                       .object = scene.Add<tBackgroundEventData>("E"),
                                       .eventName = "OnLoad",
                                       .action = "MessageBox",
                                       .parameter = R"(a="1"&b=<C:\new\> ]]> é)"}};
    Check(scene->ProcessEventsForObject(box));
    Check(scene->Serialize(ScratchPath("text.zeml")));

    const zrf::Stream stream = Compile(ReadFile(ScratchPath("text.zeml"))).Stream();
    std::string code;
    for (const zrf::Message& message : stream.classes.back().messages) code += message.Code();
    EXPECT_THAT(code, testing::HasSubstr(R"("a=\x221\x22&b=<C:\x5cnew\x5c> ]]> \xe9")"));
}

TEST(EveryEvent, TheExampleOpensInTheEditorUnchanged) {
    const std::string path = SourcePath("examples/Harbour.zeml");
    const SceneDocument scene(path);
    EXPECT_EQ(scene->GetObjectCount(), 10U);
    EXPECT_EQ(scene.Text(), ReadFile(path));
}

}  // namespace
