#include "editor/OpenScene.h"

#include <Mordane/ErrorLog.h>
#include <platform/Paths.h>

#include <filesystem>

namespace {

constexpr SIZE kSceneSize{640, 480};

}  // namespace

COpenScene::COpenScene(IDocManager& manager, const std::optional<std::string>& path) : m_manager(manager) {
    const HRESULT result = manager.OpenDocument(CLSID_DOCUMENTSCENE, path, m_document);
    if (path) CheckFileResult(result, "open", *path);
    Check(result);
    m_scene = Query<IZDocScene>(m_document);
    m_views = Query<IViewSubscribtion>(m_document);
    m_scene->SetBgSize(kSceneSize);
}

COpenScene::~COpenScene() {
    if (const HRESULT result = m_manager.CloseDocument(*m_document); Failed(result))
        WmxLogExHelper(CWmxException(result), __LINE__, __FILE__, "Closing the scene");
}

void COpenScene::Load(const std::string& path) {
    CheckFileResult(m_document->OnOpenDocument(path), "open", path);
    RefreshViews();
}

void COpenScene::Save(const std::string& path) {
    const std::string folder = Folder();
    CheckFileResult(m_manager.SaveDocument(*m_document, path), "save", path);
    // Relative sources now mean other files.
    if (Folder() != folder) RefreshViews();
}

void COpenScene::RefreshViews() const {
    m_views->UpdateAllViews(Hint::AllDeleted, nullptr, nullptr);
    m_views->UpdateAllViews(Hint::InitialUpdate, nullptr, nullptr);
}

bool COpenScene::IsFile(const std::string& path) const {
    std::error_code missing;
    return std::filesystem::equivalent(m_document->GetPath(), path, missing);
}

std::string COpenScene::Folder() const {
    const std::string path = m_document->GetPath();
    return std::string(platform::FolderOf(path));
}

std::string COpenScene::Locate(const CVariant& source) const {
    const std::string written = source.GetTSTR();
    const bool isUrl = written.find("://") != std::string::npos;
    return written.empty() || isUrl ? written : platform::ResolvePath(written, Folder());
}

std::string COpenScene::NameOf(ObjectHandle object) const {
    return m_scene->GetAttribute(object, kNameAttribute).GetTSTR();
}

tDefaultAttribute COpenScene::DefaultOf(ObjectType type, AttributeId attribute) const {
    tDefaultAttribute row;
    Check(m_scene->GetObjectDefaultAttributeFromType(type, attribute, row));
    return row;
}

void CheckFileResult(HRESULT result, std::string_view action, std::string_view path) {
    if (Succeeded(result)) return;
    const CWmxException reason(result);
    throw CWmxException(u"Could not %1 \"%2\".\r\n\r\n%3", result, {action, path, reason.what()});
}
