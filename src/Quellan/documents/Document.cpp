#include "documents/Document.h"

#include <Mordane/Exception.h>

HRESULT CZDocument::OnNewDocument() {
    return Guarded(IID_IZDocument, [&] { NewDocument(); });
}

HRESULT CZDocument::OnOpenDocument(const std::string& path) {
    return Guarded(IID_IZDocument, [&] { OpenDocument(path); });
}

HRESULT CZDocument::OnSaveDocument(const std::optional<std::string>& path) {
    return Guarded(IID_IZDocument, [&] { SaveDocument(path.value_or(m_path)); });
}

HRESULT CZDocument::OnCloseDocument() {
    return Guarded(IID_IZDocument, [&] {
        // A view may hold the last reference.
        const TComPtr<IZDocument> self = this;
        if (const auto sited = Query<IObjectWithSite>(this)) sited->SetSite(nullptr);

        std::unique_lock lock(m_viewsMutex);
        auto views = m_views.RemoveAll();
        lock.unlock();
        views.clear();

        Check(DeleteContents());
    });
}

void CZDocument::NewDocument() {
    ResetContents();
    m_path.clear();
}

void CZDocument::OpenDocument(const std::string&) {
    ResetContents();
}

void CZDocument::SaveDocument(const std::string&) {
    SetModifiedFlag(false);
}

void CZDocument::ResetContents() {
    Check(DeleteContents());
    Check(InitContents());
    SetModifiedFlag(false);
}

std::optional<platform::FileStamp> CZDocument::GetFileDate(std::string_view path) {
    return platform::StampOfFile(std::string(path));
}

void CZDocument::SetDate(const std::optional<platform::FileState>& file) {
    m_date = file ? std::optional(file->stamp) : std::nullopt;
    m_content = file ? file->content : std::nullopt;
    m_changedOutside = false;
}

// A new stamp is a change by itself, and what the file holds then is only read at the next check that needs it: a
// file that another program keeps writing is not read at every look. A rewrite that keeps that new stamp before the
// next check is the one that goes unseen. Once the file is found to hold what it did at a stamp that can be trusted,
// it is not read again until its status changes.
bool CZDocument::RefreshDate() {
    const std::optional<platform::FileStamp> now = GetFileDate(m_path);
    if (now != m_date) {
        m_date = now;
        m_content.reset();
        m_changedOutside = true;
        return true;
    }
    if (!now || (m_content && !platform::StampsCannotTell(*m_date, *now))) return false;
    const std::optional<platform::FileDigest> content = platform::DigestOfFile(m_path);
    // What was read is what the stamp tells of only if the file kept it while it was read.
    if (const std::optional<platform::FileStamp> after = GetFileDate(m_path); after != now) {
        m_date = after;
        m_content.reset();
        m_changedOutside = true;
        return true;
    }
    m_date = now;
    if (!m_content || !content) {
        m_content = content;
        return false;
    }
    if (content == m_content) return false;
    m_content = content;
    m_changedOutside = true;
    return true;
}

void CZDocument::UpdateAllViews(Hint hint, const void* data, IView* sender) {
    // Views that are added meanwhile lie before the position, and those that are removed are no longer found.
    ListPosition position = EnumFirstView();
    while (const TComPtr<IView> view = NextView(position)) {
        if (view.Get() != sender) view->Update(hint, data);
    }
}

HRESULT CZDocument::AddView(IView* view) {
    return Guarded(IID_IViewSubscribtion, [&] {
        if (!view) WmxThrow(E_POINTER);
        std::unique_lock lock(m_viewsMutex);
        m_views.Add(view);
        lock.unlock();
        OnChangedViewList();
    });
}

void CZDocument::RemoveView(IView* view) {
    std::unique_lock lock(m_viewsMutex);
    const TComPtr<IView> removed = m_views.Remove(view);
    lock.unlock();
    if (removed) OnChangedViewList();
}

ListPosition CZDocument::EnumFirstView() const {
    const std::scoped_lock lock(m_viewsMutex);
    return m_views.First();
}

IView* CZDocument::EnumNextView(ListPosition& position) const {
    return NextView(position).Get();
}

TComPtr<IView> CZDocument::NextView(ListPosition& position) const {
    const std::scoped_lock lock(m_viewsMutex);
    return m_views.Next(position);
}
