// Loading a scene. What loads must be saved byte for byte, must still load after edits, and must come back by undo.
#include <Bexlar/IEditorScene.h>
#include <platform/Components.h>
#include <platform/ErrorInfo.h>
#include <support/Files.h>

#include "Fuzz.h"

namespace {

TComPtr<IEditorScene> Load(std::string_view bytes) {
    TComPtr<IEditorScene> scene;
    Require(Succeeded(platform::CoCreateInstance(CLSID_EditorScene, scene)), "the scene model can be created");
    if (Succeeded(scene->CreateSceneFromFile(test::WriteFile(test::ScratchPath("In.zeml"), bytes)))) return scene;
    Require(platform::TakeErrorInfo().has_value(), "a failed load says why");
    return nullptr;
}

std::string Saved(const IEditorScene& scene) {
    const std::string path = test::ScratchPath("Out.zeml");
    Require(Succeeded(scene.Serialize(path)), "a scene can be saved");
    return test::ReadFile(path);
}

void ReadEvents(const IEditorScene& scene, ObjectHandle object) {
    for (auto event = scene.GetObjectFirstEvent(object); event; event = scene.GetObjectNextEvent(object, event)) {
        for (auto action = scene.GetEventFirstAction(event); action;
             action = scene.GetEventNextAction(action->handle)) {
            Require(scene.GetScriptBufferLine(action->handle) > 0, "every instruction is on a line");
        }
    }
}

// Deletes every other object and adds one. Gives the records, the newest first.
std::vector<ChangeRecord> Edit(IEditorScene& scene) {
    std::vector<ChangeRecord> records;
    const auto newRecord = [&]() -> ChangeRecord& { return *records.emplace(records.begin()); };
    bool deletes = false;
    for (ObjectHandle object = scene.GetFirstObject(); object; deletes = !deletes) {
        ReadEvents(scene, object);
        const ObjectHandle current = std::exchange(object, scene.GetNextObject(object));
        if (deletes) Require(Succeeded(scene.DeleteObject(current, newRecord())), "any object can be deleted");
    }
    ObjectHandle image;
    Require(Succeeded(scene.AddImage(u"Added", image, newRecord())), "an object can be added");
    scene.CheckAndModifyZEMLVersion(1.2F, newRecord());
    return records;
}

}  // namespace

void Fuzz(std::string_view input) {
    const auto scene = Load(input);
    if (!scene) return;
    Require(Saved(*scene) == input, "saving gives the bytes that were loaded");

    const std::vector<ChangeRecord> records = Edit(*scene);
    const auto edited = Load(Saved(*scene));
    Require(edited && edited->GetObjectCount() == scene->GetObjectCount(), "an edited scene loads again");

    for (const ChangeRecord record : records) scene->Undo(record);
    Require(Saved(*scene) == input, "undo restores every byte");
}
