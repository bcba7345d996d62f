#pragma once

#include <Bexlar/SceneErrors.h>
#include <Bexlar/SceneExports.h>
#include <Bexlar/SceneTypes.h>
#include <Bexlar/Variant.h>
#include <platform/Unknown.h>

#include <optional>
#include <string>
#include <string_view>

constexpr GUID CLSID_EditorScene = MakeGuid("{10A8F015-3644-47DB-8BF4-790CB418A870}");
constexpr GUID IID_IEditorScene = MakeGuid("{A4A82018-F0FF-4E0F-A052-67D8613AC136}");

// One scene: its ZEML text, and the objects that the text declares. Every edit changes both, touches no other byte of
// the text, and either succeeds or changes nothing.
//
// Operations that return an HRESULT report failure by it, with the thread's error information; the others raise
// CWmxException. An unknown handle, type, attribute id or index is E_INVALIDARG. A scene belongs to one thread.
struct IEditorScene : IUnknown {
    static constexpr const GUID& kId = IID_IEditorScene;

    // --- The document ---

    // These two replace the contents and end all earlier handles; if they fail, the contents stay.
    virtual HRESULT CreateNewScene() = 0;
    virtual HRESULT CreateSceneFromFile(const std::string& path) = 0;

    // Writes the text in the encoding that it was read in. If that fails, an existing file stays whole.
    virtual HRESULT Serialize(const std::string& path) const = 0;
    // Writes it in UTF-8, with the player class that a browser page talks to.
    virtual HRESULT SerializeOffline(const std::string& path) const = 0;

    // Lengths count UTF-16 units. Without a document they are 0 and the texts are empty.
    virtual std::size_t GetSceneXMLSize() const = 0;
    virtual std::size_t SerializeStringLen() const = 0;
    virtual std::u16string SerializeString() const = 0;
    // The text with a UTF-16 declaration in place of its own, and no byte order mark.
    virtual std::size_t SerializeUTF16Len() const = 0;
    virtual std::u16string SerializeUTF16() const = 0;

    // Raises the markup version to `version`; true if it was lower or missing. Hands out a record in either case.
    virtual bool CheckAndModifyZEMLVersion(float version, ChangeRecord& record) = 0;

    // --- Change records ---
    // The scene keeps no history. The caller undoes records newest first and redoes them oldest first, and may delete
    // them in any order. A null record, and one that is already in the state asked for, changes nothing.

    virtual void Undo(ChangeRecord record) = 0;
    virtual void Redo(ChangeRecord record) = 0;
    virtual HRESULT DeleteHistory(ChangeRecord record) = 0;

    // --- Objects ---

    virtual HRESULT AddImage(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) = 0;
    virtual HRESULT AddTimer(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) = 0;
    virtual HRESULT AddBackgroundEvent(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) = 0;
    virtual HRESULT AddBrowserEvent(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) = 0;
    // A second background is SceneError::TooManyTags.
    virtual HRESULT AddBackground(std::u16string_view name, ObjectHandle& object, ChangeRecord& record) = 0;

    virtual HRESULT DeleteObject(ObjectHandle object, ChangeRecord& record) = 0;
    // Frees an object that is no longer in the scene, together with the record that could bring it back.
    virtual HRESULT DeleteObject(ObjectHandle object) = 0;

    // False for any handle but that of an object now in this scene.
    virtual bool IsSceneObject(ObjectHandle object) const = 0;
    // The background comes first, then the others in document order. Null when there is none, and at either end.
    virtual ObjectHandle GetFirstObject() const = 0;
    virtual ObjectHandle GetNextObject(ObjectHandle object) const = 0;
    virtual ObjectHandle GetPreviousObject(ObjectHandle object) const = 0;
    virtual ObjectHandle GetBackgroundObject() const = 0;
    virtual ObjectHandle GetObject(std::string_view name) const = 0;
    virtual std::size_t GetObjectCount() const = 0;

    // These four also answer for an object that is out of the scene but kept by a record.
    virtual ObjectType GetObjectType(ObjectHandle object) const = 0;
    virtual CVariant GetAttribute(ObjectHandle object, AttributeId id) const = 0;
    virtual std::uintptr_t GetData(ObjectHandle object, std::size_t index) const = 0;
    virtual void SetData(ObjectHandle object, std::size_t index, std::uintptr_t value) = 0;

    // The record is null when nothing changes, as with an unset value. A value of another kind than the attribute's is
    // E_INVALIDARG; values are not held to the attribute's range.
    virtual HRESULT SetAttribute(ObjectHandle object, AttributeId id, const CVariant& value, ChangeRecord& record) = 0;

    // --- What the object types offer ---

    virtual std::size_t GetObjectDefaultAttributesCount(ObjectHandle object) const = 0;
    virtual HRESULT GetObjectDefaultAttribute(ObjectHandle object, AttributeId id, tDefaultAttribute& out) const = 0;
    // An unknown name is E_FAIL.
    virtual HRESULT GetObjectDefaultAttributeFromName(ObjectHandle object, std::string_view name,
                                                      tDefaultAttribute& out) const = 0;
    virtual HRESULT GetObjectDefaultAttributeFromType(ObjectType type, AttributeId id,
                                                      tDefaultAttribute& out) const = 0;

    virtual std::size_t GetObjectDefaultEventsCount(ObjectHandle object) const = 0;
    virtual HRESULT GetObjectDefaultEvent(ObjectHandle object, std::size_t index, tEventExport& out) const = 0;
    // Event names ignore case everywhere. An unknown one is SceneError::EventNotFound.
    virtual HRESULT GetObjectDefaultEventFromName(ObjectHandle object, std::string_view name,
                                                  tEventExport& out) const = 0;

    // Actions are found by name or by label. An unknown one is SceneError::ActionNotFound.
    virtual std::size_t GetObjectDefaultActionsCount(ObjectHandle object) const = 0;
    virtual HRESULT GetObjectDefaultAction(ObjectHandle object, std::size_t index, tActionExport& out) const = 0;
    virtual HRESULT GetObjectDefaultActionFromName(ObjectHandle object, std::string_view name,
                                                   tActionExport& out) const = 0;
    virtual HRESULT GetObjectDefaultActionFromType(ObjectType type, std::size_t index, tActionExport& out) const = 0;

    // The actions of the global objects, "Browser" and "System".
    virtual std::size_t GetSceneActionsCount() const = 0;
    virtual HRESULT GetSceneAction(std::size_t index, tActionExport& out) const = 0;
    virtual HRESULT GetSceneActionFromName(std::string_view name, tActionExport& out) const = 0;
    virtual bool IsGlobalObject(std::string_view name) const = 0;

    // --- The events of an object ---

    // In document order; null at the end.
    virtual EventHandle GetObjectFirstEvent(ObjectHandle object) const = 0;
    virtual EventHandle GetObjectNextEvent(ObjectHandle object, EventHandle event) const = 0;
    virtual std::string GetEventName(EventHandle event) const = 0;
    // 0 for an event without a position.
    virtual std::int32_t GetEventAt(EventHandle event) const = 0;
    virtual std::optional<tEventAction> GetEventFirstAction(EventHandle event) const = 0;
    virtual std::optional<tEventAction> GetEventNextAction(ActionHandle action) const = 0;

    // Adding makes the event if need be; removing its last instruction removes it.
    virtual HRESULT AddEventToObject(const tObjectEventExport& change, ChangeRecord& record) = 0;
    virtual HRESULT RemoveEventFromObject(const tObjectEventExport& change, ChangeRecord& record) = 0;
    virtual HRESULT ModifyEventOfObject(const tObjectEventExport& change, ChangeRecord& record) = 0;

    // Whether the object has that method, or that attribute for scripts to give such a value.
    virtual bool IsPossibleAction(std::string_view object, std::string_view member, std::string_view value,
                                  bool isAssignment, bool wasQuoted) const = 0;

    // Lines count from 1. The line on which the instruction's text, leading white space included, begins.
    virtual std::size_t GetScriptBufferLine(ActionHandle action) const = 0;
    // The line after the event's tag, or 0 when there is no such object or event. An empty `at` matches any position.
    virtual std::size_t GetScriptBufferFirstLine(std::string_view object, std::string_view event,
                                                 std::string_view at) const = 0;

protected:
    ~IEditorScene() = default;
};
