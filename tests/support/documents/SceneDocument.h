// Real scene documents for tests, which must say LOADS Quellan Bexlar. Failures throw, which fails the test.
#pragma once

#include <Mordane/Components.h>
#include <Quellan/IDocManager.h>
#include <Quellan/IZDocScene.h>
#include <platform/Text.h>

namespace test {

// Open for as long as the object lives.
class SceneDocument : platform::NonCopyable {
public:
    explicit SceneDocument(const std::optional<std::string>& path = std::nullopt) {
        Check(m_manager->OpenDocument(CLSID_DOCUMENTSCENE, path, m_document));
        m_scene = Query<IZDocScene>(m_document);
    }
    ~SceneDocument() { m_manager->CloseDocument(*m_document); }

    IZDocScene* operator->() const { return m_scene.Get(); }
    IZDocScene& operator*() const { return *m_scene; }
    IZDocument& Document() const { return *m_document; }

    std::string Text() const { return platform::ToUtf8(m_scene->SerializeString()); }

    // An object with that name and otherwise the defaults.
    template <class Data>
    ObjectHandle Add(std::string_view name) const {
        Data data;
        data.name.SetTSTR(name);
        Check(m_scene->AddSceneObject(data, nullptr));
        return data.object;
    }

    template <class Data>
    Data Read(ObjectHandle object) const {
        Data data;
        data.object = object;
        m_scene->GetObjectAttributes(data);
        return data;
    }

private:
    const TComPtr<IDocManager> m_manager = CreateComponent<IDocManager>(CLSID_DocManager);
    TComPtr<IZDocument> m_document;
    TComPtr<IZDocScene> m_scene;
};

}  // namespace test
