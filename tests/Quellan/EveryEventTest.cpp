#include <gtest/gtest.h>
#include <support/Files.h>
#include <support/documents/SceneDocument.h>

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

TEST(EveryEvent, WithEveryActionMakesAValidScene) {
    const SceneDocument scene;
    const ObjectHandle objects[] = {
        scene.Add<tImageData>("Image1"),
        scene.Add<tTimerData>("Timer1"),
        scene.Add<tBackgroundEventData>("BackgroundEvent1"),
        scene.Add<tBrowserEventData>("BrowserEvent1"),
        scene.Add<tBackgroundData>("Background1"),
    };
    for (const ObjectHandle object : objects) GiveEveryEvent(*scene, object, EveryAction(*scene));

    const std::string path = ScratchPath("every.zeml");
    ASSERT_EQ(scene.Document().OnSaveDocument(path), S_OK);
    EXPECT_EQ(SceneDocument(path).Text(), scene.Text());
}

}  // namespace
