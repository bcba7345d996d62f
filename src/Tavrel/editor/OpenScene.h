#pragma once

#include <Quellan/IDocManager.h>
#include <Quellan/IZDocScene.h>

// One scene document under its three interfaces, open for as long as this lives. Failures raise CWmxException.
class COpenScene : platform::NonCopyable {
public:
    // Without a path, a new scene.
    COpenScene(IDocManager& manager, const std::optional<std::string>& path);
    ~COpenScene();

    IZDocScene& Scene() const { return *m_scene; }
    IZDocument& Document() const { return *m_document; }
    IViewSubscribtion& Views() const { return *m_views; }

    // Replaces the contents and the history with a file's. A failure changes nothing.
    void Load(const std::string& path);
    // Saved into another folder, the scene keeps its pictures: a source that would lead to another file from there, or
    // to none, is rewritten. That is no step of the user's. Undo and redo bring a state back with the text that it had
    // in this folder, where it was shown here; any other is led to the pictures that it showed in the folders it was
    // shown in, the latest first.
    void Save(const std::string& path);
    void Undo();
    void Redo();
    // Has every view forget what it shows and read the document afresh.
    void RefreshViews() const;

    // Whether `path` leads to the document's file, by whatever way.
    bool IsFile(const std::string& path) const;
    // Whether another program has written the file. Each such change is told once.
    bool WasChangedOutside();
    // Whether the file holds what another program wrote, which the document has neither read nor replaced since.
    bool HasOutsideChanges();
    // Empty while the scene has no file.
    std::string Folder() const;
    // The file or URL that a source attribute means.
    std::string Locate(const CVariant& source) const;

    std::string NameOf(ObjectHandle object) const;
    tDefaultAttribute DefaultOf(ObjectType type, AttributeId attribute) const;

    template <class Record>
    Record Read(ObjectHandle object) const {
        Record record;
        record.object = object;
        m_scene->GetObjectAttributes(record);
        return record;
    }

private:
    void Arrive();
    bool RedirectSources(const std::vector<std::string>& shownIn);

    IDocManager& m_manager;
    TComPtr<IZDocument> m_document;
    TComPtr<IZDocScene> m_scene;
    TComPtr<IViewSubscribtion> m_views;
};

// Raises a failure to `action` ("open") a file, with the file's name before the reason.
void CheckFileResult(HRESULT result, std::string_view action, std::string_view path);
