#pragma once

#include <Mordane/ComBase.h>
#include <Quellan/IZDocument.h>
#include <platform/Files.h>

#include <mutex>

#include "documents/NewestFirstList.h"

// The base of the documents: name, path, file date, life cycle and views. It has no contents of its own.
class CZDocument : public TImplements<CComBase, IZDocument, IViewSubscribtion> {
public:
    std::string GetName() const final { return m_name; }
    void SetName(std::string name) final { m_name = std::move(name); }
    std::string GetPath() const final { return m_path; }
    void SetPath(std::string path) final { m_path = std::move(path); }
    bool IsModified() const override { return m_modified; }
    void SetModifiedFlag(bool modified) final { m_modified = modified; }

    HRESULT OnNewDocument() final;
    HRESULT OnOpenDocument(const std::string& path) final;
    HRESULT OnCloseDocument() final;
    HRESULT OnSaveDocument(const std::optional<std::string>& path) final;
    HRESULT InitContents() override { return S_OK; }
    HRESULT DeleteContents() override { return S_OK; }

    void UpdateAllViews(Hint hint, const void* data, IView* sender) final;
    HRESULT AddView(IView* view) final;
    void RemoveView(IView* view) final;
    ListPosition EnumFirstView() const final;
    IView* EnumNextView(ListPosition& position) const final;

protected:
    // The work behind the life cycle; these raise.
    virtual void NewDocument();
    virtual void OpenDocument(const std::string& path);
    virtual void SaveDocument(const std::string& path);
    virtual void OnChangedViewList() {}

    // Records the state of the file as the document has just read or written it, or clears it for no file. It comes
    // from that read or write, never from the file's name, so that whatever another program does after it is a change.
    void SetDate(const std::optional<platform::FileState>& file);
    // Records the state of the document's file, and says whether it has changed since it was last recorded: in its
    // time, its size, by being another file, or, where these are as they were, in what it holds. A time alone misses an
    // edit within the clock's step, or one that keeps the time, and a stamp one of the same size that puts it back.
    bool RefreshDate();
    // Whether the file has changed since the document last read or wrote it, however often that has been asked.
    bool IsChangedOutside() {
        RefreshDate();
        return m_changedOutside;
    }

private:
    // Nothing when there is no such file.
    static std::optional<platform::FileStamp> GetFileDate(std::string_view path);

    void ResetContents();
    TComPtr<IView> NextView(ListPosition& position) const;

    std::string m_name;
    std::string m_path;
    std::optional<platform::FileStamp> m_date;
    // What the file held at that stamp; nothing until it is read. Only a check that its stamp cannot answer reads it.
    std::optional<platform::FileDigest> m_content;
    bool m_changedOutside = false;
    bool m_modified = false;

    // Compile progress is broadcast from another thread. No view is updated or destroyed under the lock.
    mutable std::mutex m_viewsMutex;
    TNewestFirstList<IView> m_views;
};
