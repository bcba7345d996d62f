#include "editor/OpenScene.h"

#include <Mordane/ErrorLog.h>
#include <platform/Files.h>
#include <platform/Paths.h>
#include <platform/Text.h>

#include <deque>
#include <filesystem>

namespace {

constexpr SIZE kSceneSize{640, 480};

// The separator that a written path uses, if it uses one.
std::optional<char> SeparatorOf(std::string_view written) {
    const auto separator = written.find_first_of("/\\");
    return separator == std::string_view::npos ? std::nullopt : std::optional(written[separator]);
}

bool IsUrl(std::string_view written) {
    return written.find("://") != std::string_view::npos;
}

// The way to a file from a folder as a scene keeps it: relative where one leads there, else the file's own path.
std::string WayTo(const std::string& file, const std::string& folder) {
    // Out of a folder that is a link, ".." leads elsewhere than the names say.
    std::error_code missing;
    std::string named = platform::AbsolutePath(file);
    if (!std::filesystem::equivalent(named, file, missing)) named = std::filesystem::canonical(file, missing);
    return platform::RelativePath(named, folder);
}

// The separators of a scene's sources: that of the first that has one, and that of the first relative one.
struct tSeparators {
    char any = '\\';
    std::optional<char> relative;
};

// What a source becomes in `folder`: nothing where it leads to the file that it did from the latest of `shownIn` that
// has its file, by whatever way, or where none has it. A new path uses the separator of the old one, or the scene's.
// An absolute path that stood where no relative one led to the file, as out of a folder that is a link, is made
// relative again where one does, with the separator of the scene's relative paths; any other stays as it is written.
std::optional<std::string> Redirected(const std::string& written, const std::vector<std::string>& shownIn,
                                      const std::string& folder, const tSeparators& separators) {
    if (written.empty() || IsUrl(written)) return std::nullopt;
    const auto meant = std::ranges::find_if(shownIn, [&](const std::string& place) {
        return platform::StampOfFile(platform::ResolvePath(written, place)).has_value();
    });
    if (meant == shownIn.end() || *meant == folder) return std::nullopt;
    const std::string file = platform::ResolvePath(written, *meant);
    const bool stoodForNone = platform::IsAbsolutePath(written) && platform::IsAbsolutePath(WayTo(file, *meant));
    std::error_code missing;
    if (!stoodForNone && std::filesystem::equivalent(file, platform::ResolvePath(written, folder), missing)) {
        return std::nullopt;
    }
    const std::string way = WayTo(file, folder);
    if (stoodForNone && platform::IsAbsolutePath(way)) return std::nullopt;
    const char separator =
        stoodForNone ? separators.relative.value_or(separators.any) : SeparatorOf(written).value_or(separators.any);
    return separator == '/' ? platform::ReplaceAll(way, "\\", "/") : way;
}

}  // namespace

COpenScene::COpenScene(IDocManager& manager, const std::optional<std::string>& path) : m_manager(manager) {
    const HRESULT result = manager.OpenDocument(CLSID_DOCUMENTSCENE, path, m_document);
    if (path) CheckFileResult(result, "open", *path);
    Check(result);
    m_scene = Query<IZDocScene>(m_document);
    m_views = Query<IViewSubscribtion>(m_document);
    m_scene->SetBgSize(kSceneSize);
    m_scene->GetHistory()->SetPlace(Folder());
}

COpenScene::~COpenScene() {
    if (const HRESULT result = m_manager.CloseDocument(*m_document); Failed(result)) {
        WmxLogExHelper(CWmxException(result), __LINE__, __FILE__, "Closing the scene");
    }
}

void COpenScene::Load(const std::string& path) {
    CheckFileResult(m_document->OnOpenDocument(path), "open", path);
    m_scene->GetHistory()->SetPlace(Folder());
    RefreshViews();
}

void COpenScene::Save(const std::string& path) {
    const std::string folder = Folder();
    const auto write = [&] { CheckFileResult(m_manager.SaveDocument(*m_document, path), "save", path); };
    write();
    if (Folder() == folder) return;
    m_scene->GetHistory()->SetPlace(Folder());
    // Relative sources now mean other files. What is shown was shown in the old folder alone.
    const bool redirected = RedirectSources({folder});
    RefreshViews();
    if (redirected) write();
}

// The state that comes back may have been shown in other folders. Once it is adapted, it is shown in this one.
void COpenScene::Undo() {
    Check(m_scene->Undo());
    Arrive();
}

void COpenScene::Redo() {
    Check(m_scene->Redo());
    Arrive();
}

void COpenScene::Arrive() {
    IHistory& history = *m_scene->GetHistory();
    RedirectSources(history.PlacesOfPresent());
    history.SetPlace(Folder());
}

// A bare name takes the separator of the scene's other paths.
bool COpenScene::RedirectSources(const std::vector<std::string>& shownIn) {
    std::deque<tImageData> images;
    tBackgroundData background;
    std::vector<CVariant*> sources;
    for (ObjectHandle object = m_scene->GetFirstObject(); object; object = m_scene->GetNextObject(object)) {
        if (m_scene->GetObjectType(object) == ObjectType::Image) {
            tImageData& image = images.emplace_back(Read<tImageData>(object));
            sources.insert(sources.end(), {&image.src, &image.rolloverSrc});
        } else if (m_scene->GetObjectType(object) == ObjectType::Background) {
            background = Read<tBackgroundData>(object);
            sources.push_back(&background.src);
        }
    }
    tSeparators separators;
    const auto separated = std::ranges::find_if(
        sources, [](const CVariant* source) { return SeparatorOf(source->GetTSTR()).has_value(); });
    if (separated != sources.end()) separators.any = *SeparatorOf((*separated)->GetTSTR());
    const auto relative = std::ranges::find_if(sources, [](const CVariant* source) {
        const std::string written = source->GetTSTR();
        return SeparatorOf(written) && !platform::IsAbsolutePath(written) && !IsUrl(written);
    });
    if (relative != sources.end()) separators.relative = SeparatorOf((*relative)->GetTSTR());

    const auto redirect = [&](CVariant& source) {
        const std::optional<std::string> redirected = Redirected(source.GetTSTR(), shownIn, Folder(), separators);
        if (redirected) source.SetTSTR(*redirected);
        return redirected.has_value();
    };
    tCmdObjData* chain = nullptr;
    for (tImageData& image : images) {
        const bool picture = redirect(image.src);
        if (redirect(image.rolloverSrc) || picture) image.next = std::exchange(chain, &image);
    }
    if (background.object && redirect(background.src)) background.next = std::exchange(chain, &background);
    if (chain) Check(m_scene->AdaptObjectAttributes(*chain));
    return chain != nullptr;
}

void COpenScene::RefreshViews() const {
    m_views->UpdateAllViews(Hint::AllDeleted, nullptr, nullptr);
    m_views->UpdateAllViews(Hint::InitialUpdate, nullptr, nullptr);
}

bool COpenScene::IsFile(const std::string& path) const {
    std::error_code missing;
    return std::filesystem::equivalent(m_document->GetPath(), path, missing);
}

bool COpenScene::WasChangedOutside() {
    return platform::StampOfFile(m_document->GetPath()) && m_scene->IsFileModified();
}

bool COpenScene::HasOutsideChanges() {
    return platform::StampOfFile(m_document->GetPath()) && m_scene->IsFileChangedOutside();
}

std::string COpenScene::Folder() const {
    const std::string path = m_document->GetPath();
    return std::string(platform::FolderOf(path));
}

std::string COpenScene::Locate(const CVariant& source) const {
    const std::string written = source.GetTSTR();
    return written.empty() || IsUrl(written) ? written : platform::ResolvePath(written, Folder());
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
