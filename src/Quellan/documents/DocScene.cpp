#include "documents/DocScene.h"

#include <Mordane/ComFactory.h>
#include <Mordane/Components.h>
#include <Mordane/ErrorLog.h>
#include <helpers/RegistryManager.h>
#include <platform/Paths.h>
#include <platform/ScopeExit.h>

#include <algorithm>

#include "commands/ObjectKinds.h"

namespace {

CComFactory g_factory(CLSID_DOCUMENTSCENE, CComFactory::Create<CZDocScene>, "Corvath.VellaDocumentScene",
                      "Corvath.VellaDocumentScene.1", "Composant VellaDocumentScene");

constexpr std::string_view kSource = "ZDocScene";
constexpr std::string_view kUntitled = "Untitled";

constexpr std::string_view kGeneralSettings = "Settings\\General";
constexpr std::string_view kHistorySize = "HistorySize";
constexpr DWORD kDefaultHistorySize = 60;

unsigned g_newDocuments = 0;

DWORD LoadHistorySize() {
    const CRegistryManager registry = OpenApplicationKey();
    DWORD size = 0;
    return Succeeded(registry.GetKeyAndValue(kGeneralSettings, kHistorySize, size)) ? size : kDefaultHistorySize;
}

// Settings that cannot be written are no reason to keep a document from closing.
void StoreHistorySize(DWORD size) try {
    CRegistryManager registry;
    registry.Create(true, HKEY_CURRENT_USER, kApplicationKey);
    Check(registry.SetKeyAndValue(kGeneralSettings, kHistorySize, size));
} catch (const CWmxException& error) {
    WmxLogExHelper(error, __LINE__, kSource, "Saving maximum history size to registry");
}

std::unique_ptr<ICommand> NewCommand(ICmdFactory& factory, CommandId id) {
    std::unique_ptr<ICommand> command;
    Check(factory.CreateCommand(id, command));
    return command;
}

}  // namespace

CZDocScene::CZDocScene() {
    WmxTrace(__LINE__, kSource, "Initializing scene content");
    CreateContents();
}

// A command that ran within another would enter the history before it, and the two would be undone out of order.
void CZDocScene::RequireIdle() const {
    if (m_busy) WmxThrow(E_UNEXPECTED);
}

template <class Work>
auto CZDocScene::Exclusively(Work work) {
    RequireIdle();
    m_busy = true;
    const platform::ScopeExit done([this] { m_busy = false; });
    return work();
}

// --- Contents ---

void CZDocScene::CreateContents() {
    WmxTrace(__LINE__, kSource, "Loading command factory");
    const auto factory = CreateComponent<ICmdFactory>(CLSID_CCmdFactory);
    WmxTrace(__LINE__, kSource, "Loading history manager");
    const auto history = CreateComponent<IHistory>(CLSID_CHistory);
    WmxTrace(__LINE__, kSource, "Loading editor scene component");
    const auto scene = CreateComponent<IEditorScene>(CLSID_EditorScene);
    WmxTrace(__LINE__, kSource, "Creating first command");
    auto first = NewCommand(*factory, CommandId::OpenDoc);
    WmxTrace(__LINE__, kSource, "Loading maximum history size from registry");
    history->Create(LoadHistorySize(), std::move(first), this);

    m_scene = scene;
    m_factory = factory;
    m_history = history;
}

void CZDocScene::ReleaseContents() {
    RequireIdle();
    if (!m_history) return;
    StoreHistorySize(m_history->GetMaxSize());
    m_history.Reset();
    m_factory.Reset();
    m_scene.Reset();
}

HRESULT CZDocScene::InitContents() {
    return Guarded(IID_IVellaDocumentScene, [&] {
        ReleaseContents();
        CreateContents();
    });
}

HRESULT CZDocScene::DeleteContents() {
    return Guarded(IID_IVellaDocumentScene, [&] { ReleaseContents(); });
}

IEditorScene& CZDocScene::Scene() const {
    if (!m_scene) WmxThrow(E_UNEXPECTED);
    return *m_scene;
}

IHistory& CZDocScene::History() const {
    if (!m_history) WmxThrow(E_UNEXPECTED);
    return *m_history;
}

// --- Files ---

void CZDocScene::NewDocument() {
    CZDocument::NewDocument();
    Check(Scene().CreateNewScene());
    SetDate(std::nullopt);
    SetName(std::string(kUntitled) + std::to_string(++g_newDocuments));
}

// Reading finds a file whose name differs in case, and writing does not. The document takes the name that the file
// has, so that it saves to the file it shows. The path is the user's, in which a back-slash is part of a name.
void CZDocScene::OpenDocument(const std::string& path) {
    // Read first, so that a reload that fails leaves the author's work as it was.
    WmxTrace(__LINE__, kSource, "Preparing file");
    const auto scene = CreateComponent<IEditorScene>(CLSID_EditorScene);
    const std::string file = platform::ResolveCase(path);
    WmxTrace(__LINE__, kSource, "Opening file %1", {path});
    platform::FileState read;
    Check(scene->CreateSceneFromFile(file, read));

    CZDocument::OpenDocument(file);
    m_scene = scene;
    AdoptFile(file, read);
}

void CZDocScene::SaveDocument(const std::string& path) {
    Exclusively([&] {
        const std::string file = platform::ResolvePathForWriting(path);
        platform::FileState written;
        Check(Scene().Serialize(file, written));
        // Before the views are told, since they then show the name.
        AdoptFile(file, written);
        History().SetSaved();
    });
}

// The file is taken as it was read or written: another program may have changed it since.
void CZDocScene::AdoptFile(const std::string& path, const platform::FileState& state) {
    const std::string_view file = platform::FileNameOf(path);
    SetName(std::string(file.substr(0, file.rfind('.'))));
    SetPath(path);
    SetDate(state);
}

HRESULT CZDocScene::CreateSceneFromFile(const std::string& path) {
    return Guarded(IID_IVellaDocumentScene, [&] {
        RequireIdle();
        Check(Scene().CreateSceneFromFile(path));
        // The commands speak of objects that are gone.
        History().Empty();
    });
}

HRESULT CZDocScene::Serialize(const std::string& path) const {
    return Guarded(IID_IVellaDocumentScene, [&] { Check(Scene().Serialize(path)); });
}

HRESULT CZDocScene::SerializeOffline(const std::string& path) const {
    return Guarded(IID_IVellaDocumentScene, [&] { Check(Scene().SerializeOffline(path)); });
}

// --- Edits ---

bool CZDocScene::RunCommand(CommandId id, const CommandArgument& argument, IView* sender, Entry entry) {
    return Exclusively([&] {
        IEditorScene& scene = Scene();
        std::unique_ptr<ICommand> command = NewCommand(*m_factory, id);
        if (Check(command->Execute(scene, argument, this, sender)) != S_OK) return false;
        if (entry == Entry::FollowUp) {
            History().AddFollowUp(std::move(command));
        } else {
            History().AddCommand(std::move(command));
        }
        return true;
    });
}

HRESULT CZDocScene::Edit(CommandId id, const CommandArgument& argument, IView* sender, Entry entry) {
    return Guarded(IID_IVellaDocumentScene, [&] { RunCommand(id, argument, sender, entry); });
}

HRESULT CZDocScene::AddSceneObject(tImageData& data, IView* sender) {
    return Edit(CommandId::AddImage, &data, sender);
}

HRESULT CZDocScene::AddSceneObject(tTimerData& data, IView* sender) {
    return Edit(CommandId::AddTimer, &data, sender);
}

HRESULT CZDocScene::AddSceneObject(tBackgroundEventData& data, IView* sender) {
    return Edit(CommandId::AddBackgroundEvent, &data, sender);
}

HRESULT CZDocScene::AddSceneObject(tBrowserEventData& data, IView* sender) {
    return Edit(CommandId::AddBrowserEvent, &data, sender);
}

HRESULT CZDocScene::AddSceneObject(tBackgroundData& data, IView* sender) {
    return Edit(CommandId::AddBackground, &data, sender);
}

HRESULT CZDocScene::RemoveObject(const tCmdObjData& chain, IView* sender) {
    return Edit(CommandId::RemoveObject, &chain, sender);
}

HRESULT CZDocScene::SetObjectAttributes(const tTimerData& data) {
    return Edit(CommandId::SetTimerAttributes, &data);
}

HRESULT CZDocScene::SetObjectAttributes(const tBackgroundEventData& data) {
    return Edit(CommandId::SetBGEventAttributes, &data);
}

HRESULT CZDocScene::SetObjectAttributes(const tBrowserEventData& data) {
    return Edit(CommandId::SetBroEventAttributes, &data);
}

HRESULT CZDocScene::SetObjectAttributes(const tBackgroundData& data) {
    return Edit(CommandId::SetBackground, &data);
}

HRESULT CZDocScene::SetObjectAttributes(const tImageData& chain) {
    return Edit(CommandId::SetImageAttributes, &chain);
}

HRESULT CZDocScene::SetObjectAttributes(const tCmdObjData& chain) {
    return Edit(CommandId::SetObjectAttributes, &chain);
}

HRESULT CZDocScene::AdaptObjectAttributes(const tCmdObjData& chain) {
    return Edit(CommandId::SetObjectAttributes, &chain, nullptr, Entry::FollowUp);
}

HRESULT CZDocScene::ProcessEventsForObject(std::span<const tObjectEventExport> changes) {
    return Edit(CommandId::ProcessEventForObject, changes);
}

bool CZDocScene::CheckAndModifyZEMLVersion(float version) {
    return RunCommand(CommandId::UpdateZEMLVersion, version, nullptr);
}

HRESULT CZDocScene::Undo() {
    return Guarded(IID_IVellaDocumentScene, [&] { Exclusively([&] { Check(History().Undo()); }); });
}

HRESULT CZDocScene::Redo() {
    return Guarded(IID_IVellaDocumentScene, [&] { Exclusively([&] { Check(History().Redo()); }); });
}

// --- Reading ---

// A value that the scene cannot give, for an object of another kind or none, stays as it was.
void CZDocScene::ReadBack(ObjectType type, tCmdObjData& data) const {
    const IEditorScene& scene = Scene();
    for (const tRecordField& field : ObjectKind(type).fields) {
        if (!field.trace.empty()) WmxTrace(__LINE__, kSource, field.trace);
        try {
            data.*field.member = scene.GetAttribute(data.object, field.attribute);
        } catch (const CWmxException&) {
        }
    }
    data.next = nullptr;
}

std::optional<LONG> CZDocScene::ZOrderOf(ObjectHandle object) const {
    if (GetObjectType(object) != ObjectType::Image) return std::nullopt;
    return GetAttribute(object, ImageAttribute::ZIndex).GetLong();
}

LONG CZDocScene::GetZOrderMax() const {
    LONG highest = 0;
    for (ObjectHandle object = GetFirstObject(); object; object = GetNextObject(object)) {
        highest = std::max(highest, ZOrderOf(object).value_or(0));
    }
    return highest;
}

LONG CZDocScene::GetZOrderMin() const {
    std::optional<LONG> lowest;
    for (ObjectHandle object = GetFirstObject(); object; object = GetNextObject(object)) {
        const std::optional<LONG> zOrder = ZOrderOf(object);
        if (zOrder && (!lowest || *zOrder < *lowest)) lowest = zOrder;
    }
    return lowest.value_or(0);
}

ObjectHandle CZDocScene::FindZOrder(ObjectHandle from, ObjectHandle exclude, LONG zOrder) const {
    ObjectHandle object = from;
    while (object && (object == exclude || ZOrderOf(object) != zOrder)) object = GetNextObject(object);
    return object;
}

ObjectHandle CZDocScene::GetFirstObjectWithSameZOrder(ObjectHandle exclude, LONG zOrder) const {
    return FindZOrder(GetFirstObject(), exclude, zOrder);
}

ObjectHandle CZDocScene::GetNextObjectWithSameZOrder(ObjectHandle after, ObjectHandle exclude, LONG zOrder) const {
    return FindZOrder(GetNextObject(after), exclude, zOrder);
}

void CZDocScene::SetBgSize(SIZE size) {
    m_bgSize = size;
    UpdateAllViews(Hint::BgSizeChanged, nullptr, nullptr);
}
