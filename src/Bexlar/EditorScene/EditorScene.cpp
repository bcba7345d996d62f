#include "EditorScene/EditorScene.h"

#include <Mordane/StepTrace.h>

#include "EditorScene/Instructions.h"

namespace {

template <class Body>
HRESULT Boundary(Body body) {
    return Guarded(IID_IEditorScene, body);
}

// The boundary of an edit, which gives the record. That is null after a failure.
template <class Edit>
HRESULT Record(ChangeRecord& record, Edit edit) {
    record = {};
    return Boundary([&] { record = edit(); });
}

// The boundary of an operation on a file, whose failure is logged.
template <class Body>
HRESULT Logged(unsigned line, std::string_view text, Body body) {
    return Boundary([&] {
        try {
            body();
        } catch (const CWmxException& error) {
            WmxCatchHelper(error, line, __FILE__, text);
        }
    });
}

}  // namespace

// --- The document ---

HRESULT CEditorScene::CreateNewScene() {
    return Boundary([&] {
        WmxTraced(__FILE__, [&](CStepTrace& trace) {
            trace.Step(__LINE__, "Loading scene default data");
            CSceneMarkup markup = CSceneMarkup::CreateDefault();
            trace.Step(__LINE__, "Reading scene default data");
            m_contents = std::make_unique<CSceneContents>(std::move(markup));
        });
    });
}

HRESULT CEditorScene::CreateSceneFromFile(const std::string& path) {
    return Read(path, nullptr);
}

HRESULT CEditorScene::CreateSceneFromFile(const std::string& path, platform::FileState& read) {
    return Read(path, &read);
}

HRESULT CEditorScene::Read(const std::string& path, platform::FileState* read) {
    return Logged(__LINE__, "Reading scene file",
                  [&] { m_contents = std::make_unique<CSceneContents>(CSceneMarkup::ZEMLReadTree(path, read)); });
}

HRESULT CEditorScene::Serialize(const std::string& path) const {
    return Write(path, nullptr);
}

HRESULT CEditorScene::Serialize(const std::string& path, platform::FileState& written) const {
    return Write(path, &written);
}

HRESULT CEditorScene::Write(const std::string& path, platform::FileState* written) const {
    return Logged(__LINE__, "Writing scene file", [&] { Markup().ZEMLSerializeTree(path, written); });
}

HRESULT CEditorScene::SerializeOffline(const std::string& path) const {
    return Logged(__LINE__, "Writing offline file", [&] { Markup().ZEMLSerializeTreeOffline(path); });
}

std::size_t CEditorScene::GetSceneXMLSize() const {
    return Markup().GetRoot().GetSize();
}

std::size_t CEditorScene::SerializeStringLen() const {
    return GetSceneXMLSize();
}

std::u16string CEditorScene::SerializeString() const {
    return Markup().GetText();
}

std::size_t CEditorScene::SerializeUTF16Len() const {
    return Markup().GetUTF16Length();
}

std::u16string CEditorScene::SerializeUTF16() const {
    return Markup().GetUTF16Text();
}

bool CEditorScene::CheckAndModifyZEMLVersion(float version, ChangeRecord& record) {
    record = {};
    return m_contents->RaiseVersion(version, record);
}

// --- Change records ---

void CEditorScene::Undo(ChangeRecord record) {
    m_contents->Records().Undo(record);
}

void CEditorScene::Redo(ChangeRecord record) {
    m_contents->Records().Redo(record);
}

HRESULT CEditorScene::DeleteHistory(ChangeRecord record) {
    return Boundary([&] { m_contents->Records().Delete(record); });
}

// --- Objects ---

HRESULT CEditorScene::AddObject(ObjectType type, std::u16string_view name, ObjectHandle& object, ChangeRecord& record) {
    object = {};
    return Record(record, [&] { return m_contents->AddObject(GetObjectTemplate(type), name, object); });
}

HRESULT CEditorScene::AddImage(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) {
    return AddObject(ObjectType::Image, name, object, record);
}

HRESULT CEditorScene::AddTimer(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) {
    return AddObject(ObjectType::Timer, name, object, record);
}

HRESULT CEditorScene::AddBackgroundEvent(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) {
    return AddObject(ObjectType::BackgroundEvent, name, object, record);
}

HRESULT CEditorScene::AddBrowserEvent(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) {
    return AddObject(ObjectType::BrowserEvent, name, object, record);
}

HRESULT CEditorScene::AddBackground(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) {
    return AddObject(ObjectType::Background, name, object, record);
}

HRESULT CEditorScene::DeleteObject(ObjectHandle object, ChangeRecord& record) {
    return Record(record, [&] { return m_contents->DeleteObject(object); });
}

HRESULT CEditorScene::DeleteObject(ObjectHandle object) {
    return Boundary([&] { m_contents->Records().DeleteKeeperOf(object); });
}

bool CEditorScene::IsSceneObject(ObjectHandle object) const {
    return Objects().IsListed(object);
}

ObjectHandle CEditorScene::GetFirstObject() const {
    return Objects().GetFirst();
}

ObjectHandle CEditorScene::GetNextObject(ObjectHandle object) const {
    return Objects().GetNext(object);
}

ObjectHandle CEditorScene::GetPreviousObject(ObjectHandle object) const {
    return Objects().GetPrevious(object);
}

ObjectHandle CEditorScene::GetBackgroundObject() const {
    return Objects().GetBackground();
}

ObjectHandle CEditorScene::GetObject(std::string_view name) const {
    const tSceneObject* object = Objects().Find(name);
    return object ? object->handle : ObjectHandle{};
}

std::size_t CEditorScene::GetObjectCount() const {
    return Objects().GetCount();
}

ObjectType CEditorScene::GetObjectType(ObjectHandle object) const {
    return TypeOf(object).type;
}

CVariant CEditorScene::GetAttribute(ObjectHandle object, AttributeId id) const {
    return RowAt(Objects().Get(object).values, id);
}

std::uintptr_t CEditorScene::GetData(ObjectHandle object, std::size_t index) const {
    return RowAt(Objects().Get(object).data, index);
}

void CEditorScene::SetData(ObjectHandle object, std::size_t index, std::uintptr_t value) {
    RowAt(Objects().Get(object).data, index) = value;
}

HRESULT CEditorScene::SetAttribute(ObjectHandle object, AttributeId id, const CVariant& value, ChangeRecord& record) {
    return Record(record, [&] { return m_contents->SetAttribute(object, id, value); });
}

// --- What the object types offer ---

std::size_t CEditorScene::GetObjectDefaultAttributesCount(ObjectHandle object) const {
    return TypeOf(object).attributes.size();
}

HRESULT CEditorScene::GetObjectDefaultAttribute(ObjectHandle object, AttributeId id, tDefaultAttribute& out) const {
    return Boundary([&] { out = RowAt(TypeOf(object).attributes, id); });
}

HRESULT CEditorScene::GetObjectDefaultAttributeFromName(ObjectHandle object, std::string_view name,
                                                        tDefaultAttribute& out) const {
    return Boundary([&] { out = Required(TypeOf(object).FindAttribute(name), E_FAIL); });
}

HRESULT CEditorScene::GetObjectDefaultAttributeFromType(ObjectType type, AttributeId id, tDefaultAttribute& out) const {
    return Boundary([&] { out = RowAt(GetObjectTemplate(type).attributes, id); });
}

std::size_t CEditorScene::GetObjectDefaultEventsCount(ObjectHandle object) const {
    return TypeOf(object).events.size();
}

HRESULT CEditorScene::GetObjectDefaultEvent(ObjectHandle object, std::size_t index, tEventExport& out) const {
    return Boundary([&] { out = RowAt(TypeOf(object).events, index); });
}

HRESULT CEditorScene::GetObjectDefaultEventFromName(ObjectHandle object, std::string_view name,
                                                    tEventExport& out) const {
    return Boundary([&] { out = Required(TypeOf(object).FindEvent(name), SceneError::EventNotFound); });
}

std::size_t CEditorScene::GetObjectDefaultActionsCount(ObjectHandle object) const {
    return TypeOf(object).actions.size();
}

HRESULT CEditorScene::GetObjectDefaultAction(ObjectHandle object, std::size_t index, tActionExport& out) const {
    return Boundary([&] { out = RowAt(TypeOf(object).actions, index); });
}

HRESULT CEditorScene::GetObjectDefaultActionFromName(ObjectHandle object, std::string_view name,
                                                     tActionExport& out) const {
    return Boundary([&] { out = Required(FindAction(TypeOf(object).actions, name), SceneError::ActionNotFound); });
}

HRESULT CEditorScene::GetObjectDefaultActionFromType(ObjectType type, std::size_t index, tActionExport& out) const {
    return Boundary([&] { out = RowAt(GetObjectTemplate(type).actions, index); });
}

std::size_t CEditorScene::GetSceneActionsCount() const {
    return GetSceneActions().size();
}

HRESULT CEditorScene::GetSceneAction(std::size_t index, tActionExport& out) const {
    return Boundary([&] { out = RowAt(GetSceneActions(), index); });
}

HRESULT CEditorScene::GetSceneActionFromName(std::string_view name, tActionExport& out) const {
    return Boundary([&] { out = Required(FindAction(GetSceneActions(), name), SceneError::ActionNotFound); });
}

bool CEditorScene::IsGlobalObject(std::string_view name) const {
    return OwnsSceneActions(name);
}

// --- The events of an object ---

const tIndexedEvent& CEditorScene::GetEvent(EventHandle event) const {
    return RowAt(m_contents->EventsOf(event.object), event.index);
}

EventHandle CEditorScene::EventIfAny(EventHandle event) const {
    return event.index < m_contents->EventsOf(event.object).size() ? event : EventHandle{};
}

std::optional<tEventAction> CEditorScene::ActionIfAny(ActionHandle action) const {
    const auto& instructions = GetEvent(action.event).instructions;
    if (action.index >= instructions.size()) return std::nullopt;
    tEventAction parsed = CInstructions(Objects()).Parse(*instructions[action.index]);
    parsed.handle = action;
    return parsed;
}

EventHandle CEditorScene::GetObjectFirstEvent(ObjectHandle object) const {
    return EventIfAny({object, 0});
}

EventHandle CEditorScene::GetObjectNextEvent(ObjectHandle object, EventHandle event) const {
    if (event.object != object) WmxThrow(E_INVALIDARG);
    return EventIfAny({object, event.index + 1});
}

std::string CEditorScene::GetEventName(EventHandle event) const {
    return GetEvent(event).event.GetName();
}

std::int32_t CEditorScene::GetEventAt(EventHandle event) const {
    return GetEvent(event).event.GetAt();
}

std::optional<tEventAction> CEditorScene::GetEventFirstAction(EventHandle event) const {
    return ActionIfAny({event, 0});
}

std::optional<tEventAction> CEditorScene::GetEventNextAction(ActionHandle action) const {
    return ActionIfAny({action.event, action.index + 1});
}

HRESULT CEditorScene::AddEventToObject(const tObjectEventExport& change, ChangeRecord& record) {
    return Record(record, [&] { return m_contents->AddAction(change); });
}

HRESULT CEditorScene::RemoveEventFromObject(const tObjectEventExport& change, ChangeRecord& record) {
    return Record(record, [&] { return m_contents->RemoveAction(change); });
}

HRESULT CEditorScene::ModifyEventOfObject(const tObjectEventExport& change, ChangeRecord& record) {
    return Record(record, [&] { return m_contents->ModifyEvent(change); });
}

bool CEditorScene::IsPossibleAction(std::string_view object, std::string_view member, std::string_view value,
                                    bool isAssignment, bool wasQuoted) const {
    return CInstructions(Objects()).IsPossibleAction(object, member, value, isAssignment, wasQuoted);
}

std::size_t CEditorScene::GetScriptBufferLine(ActionHandle action) const {
    if (!IsSceneObject(action.event.object)) WmxThrow(E_INVALIDARG);
    return RowAt(GetEvent(action.event).instructions, action.index)->GetLineNumber();
}

std::size_t CEditorScene::GetScriptBufferFirstLine(std::string_view object, std::string_view event,
                                                   std::string_view at) const {
    const tSceneObject* owner = Objects().Find(object);
    const auto found = owner ? tEvent::Find(owner->node, event, at) : std::nullopt;
    return found ? found->GetNode().GetTagLineNumber() + 1 : 0;
}
