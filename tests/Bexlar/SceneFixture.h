#pragma once

#include <Bexlar/IEditorScene.h>
#include <Mordane/Exception.h>
#include <platform/Components.h>
#include <platform/Text.h>
#include <support/Failures.h>
#include <support/Files.h>

#include <gtest/gtest.h>

// A scene component, created by its class id, that holds a new scene. The helpers raise when the scene refuses.
class SceneFixture : public testing::Test {
protected:
    SceneFixture() {
        Check(platform::CoCreateInstance(CLSID_EditorScene, scene));
        Check(scene->CreateNewScene());
    }

    // A document whose body starts on line 3.
    static std::string Document(std::string_view body, std::string_view encoding = "iso-8859-1",
                                std::string_view internalSubset = {}) {
        return platform::Concat("<?xml version=\"1.0\" encoding=\"", encoding,
                                "\"?>\r\n<!DOCTYPE ZEML SYSTEM \"any.dtd\"", internalSubset,
                                "><ZEML><BEGIN_STREAM/>\r\n", body, "<END_STREAM/></ZEML>");
    }

    HRESULT TryLoad(std::string_view content) {
        return scene->CreateSceneFromFile(test::WriteFile(test::ScratchPath("in.zeml"), content));
    }
    void Load(std::string_view content) { Check(TryLoad(content)); }

    std::string Saved() {
        const std::string path = test::ScratchPath("out.zeml");
        Check(scene->Serialize(path));
        return test::ReadFile(path);
    }
    void Reload() { Load(Saved()); }

    std::string Text() { return platform::ToUtf8(scene->SerializeString()); }
    testing::AssertionResult Holds(std::string_view piece) {
        if (Text().find(piece) != std::string::npos) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the text is\n" << Text();
    }

    using AddOperation = HRESULT (IEditorScene::*)(std::u16string_view, ObjectHandle&, ChangeRecord&);

    ObjectHandle Add(std::u16string_view name, AddOperation add = &IEditorScene::AddImage) {
        ObjectHandle object;
        Check((*scene.*add)(name, object, record));
        return object;
    }

    ChangeRecord Set(ObjectHandle object, AttributeId id, const CVariant& value) {
        Check(scene->SetAttribute(object, id, value, record));
        return record;
    }

    std::string Names() {
        std::string names;
        for (auto object = scene->GetFirstObject(); object; object = scene->GetNextObject(object)) {
            names += scene->GetAttribute(object, kNameAttribute).GetTSTR() + " ";
        }
        return names;
    }

    // Runs an edit that leaves its record in `record`, and expects undo and redo to restore the exact texts.
    template <class Edit>
    void ExpectReversible(Edit edit) {
        const std::string before = Text();
        edit();
        const std::string after = Text();
        EXPECT_NE(after, before);
        scene->Undo(record);
        EXPECT_EQ(Text(), before);
        scene->Redo(record);
        EXPECT_EQ(Text(), after);
        EXPECT_EQ(scene->GetSceneXMLSize(), scene->SerializeString().size());
    }

    TComPtr<IEditorScene> scene;
    ChangeRecord record;  // of the last edit
};
