#pragma once

#include <Bexlar/IEditorScene.h>
#include <Mordane/ComBase.h>

#include "EditorScene/SceneContents.h"

// The scene component: the boundary round the contents of one document. It turns handles into what they stand for, and
// exceptions into result codes.
class CEditorScene final : public TImplements<CComBase, IEditorScene> {
public:
    HRESULT CreateNewScene() override;
    HRESULT CreateSceneFromFile(const std::string& path) override;
    HRESULT CreateSceneFromFile(const std::string& path, platform::FileState& read) override;

    HRESULT Serialize(const std::string& path) const override;
    HRESULT Serialize(const std::string& path, platform::FileState& written) const override;
    HRESULT SerializeOffline(const std::string& path) const override;

    std::size_t GetSceneXMLSize() const override;
    std::size_t SerializeStringLen() const override;
    std::u16string SerializeString() const override;
    std::size_t SerializeUTF16Len() const override;
    std::u16string SerializeUTF16() const override;

    bool CheckAndModifyZEMLVersion(float version, ChangeRecord& record) override;

    void Undo(ChangeRecord record) override;
    void Redo(ChangeRecord record) override;
    HRESULT DeleteHistory(ChangeRecord record) override;

    HRESULT AddImage(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) override;
    HRESULT AddTimer(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) override;
    HRESULT AddBackgroundEvent(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) override;
    HRESULT AddBrowserEvent(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) override;
    HRESULT AddBackground(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) override;

    HRESULT DeleteObject(ObjectHandle object, ChangeRecord& record) override;
    HRESULT DeleteObject(ObjectHandle object) override;

    bool IsSceneObject(ObjectHandle object) const override;
    ObjectHandle GetFirstObject() const override;
    ObjectHandle GetNextObject(ObjectHandle object) const override;
    ObjectHandle GetPreviousObject(ObjectHandle object) const override;
    ObjectHandle GetBackgroundObject() const override;
    ObjectHandle GetObject(std::string_view name) const override;
    std::size_t GetObjectCount() const override;

    ObjectType GetObjectType(ObjectHandle object) const override;
    CVariant GetAttribute(ObjectHandle object, AttributeId id) const override;
    std::uintptr_t GetData(ObjectHandle object, std::size_t index) const override;
    void SetData(ObjectHandle object, std::size_t index, std::uintptr_t value) override;

    HRESULT SetAttribute(ObjectHandle object, AttributeId id, const CVariant& value, ChangeRecord& record) override;

    std::size_t GetObjectDefaultAttributesCount(ObjectHandle object) const override;
    HRESULT GetObjectDefaultAttribute(ObjectHandle object, AttributeId id, tDefaultAttribute& out) const override;
    HRESULT GetObjectDefaultAttributeFromName(ObjectHandle object, std::string_view name,
                                              tDefaultAttribute& out) const override;
    HRESULT GetObjectDefaultAttributeFromType(ObjectType type, AttributeId id, tDefaultAttribute& out) const override;

    std::size_t GetObjectDefaultEventsCount(ObjectHandle object) const override;
    HRESULT GetObjectDefaultEvent(ObjectHandle object, std::size_t index, tEventExport& out) const override;
    HRESULT GetObjectDefaultEventFromName(ObjectHandle object, std::string_view name, tEventExport& out) const override;

    std::size_t GetObjectDefaultActionsCount(ObjectHandle object) const override;
    HRESULT GetObjectDefaultAction(ObjectHandle object, std::size_t index, tActionExport& out) const override;
    HRESULT GetObjectDefaultActionFromName(ObjectHandle object, std::string_view name,
                                           tActionExport& out) const override;
    HRESULT GetObjectDefaultActionFromType(ObjectType type, std::size_t index, tActionExport& out) const override;

    std::size_t GetSceneActionsCount() const override;
    HRESULT GetSceneAction(std::size_t index, tActionExport& out) const override;
    HRESULT GetSceneActionFromName(std::string_view name, tActionExport& out) const override;
    bool IsGlobalObject(std::string_view name) const override;

    EventHandle GetObjectFirstEvent(ObjectHandle object) const override;
    EventHandle GetObjectNextEvent(ObjectHandle object, EventHandle event) const override;
    std::string GetEventName(EventHandle event) const override;
    std::int32_t GetEventAt(EventHandle event) const override;
    std::optional<tEventAction> GetEventFirstAction(EventHandle event) const override;
    std::optional<tEventAction> GetEventNextAction(ActionHandle action) const override;

    HRESULT AddEventToObject(const tObjectEventExport& change, ChangeRecord& record) override;
    HRESULT RemoveEventFromObject(const tObjectEventExport& change, ChangeRecord& record) override;
    HRESULT ModifyEventOfObject(const tObjectEventExport& change, ChangeRecord& record) override;

    bool IsPossibleAction(std::string_view object, std::string_view member, std::string_view value, bool isAssignment,
                          bool wasQuoted) const override;

    std::size_t GetScriptBufferLine(ActionHandle action) const override;
    std::size_t GetScriptBufferFirstLine(std::string_view object, std::string_view event,
                                         std::string_view at) const override;

private:
    // `file`, when given, is what was read or written.
    HRESULT Read(const std::string& path, platform::FileState* file);
    HRESULT Write(const std::string& path, platform::FileState* file) const;
    HRESULT AddObject(ObjectType type, std::u16string_view name, ObjectHandle& object, ChangeRecord& record);

    const CSceneMarkup& Markup() const { return m_contents->Markup(); }
    const CSceneObjects& Objects() const { return m_contents->Objects(); }
    const tObjTemplate& TypeOf(ObjectHandle object) const { return Objects().Get(object).type; }
    const tIndexedEvent& GetEvent(EventHandle event) const;
    // These give nothing for the position behind the last.
    EventHandle EventIfAny(EventHandle event) const;
    std::optional<tEventAction> ActionIfAny(ActionHandle action) const;

    std::unique_ptr<CSceneContents> m_contents = std::make_unique<CSceneContents>();
};
