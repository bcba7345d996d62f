#pragma once

#include <Bexlar/SceneExports.h>
#include <Bexlar/SceneTypes.h>
#include <Bexlar/Variant.h>
#include <platform/Unknown.h>

#include <optional>
#include <string>
#include <string_view>

// What can be asked of a scene without changing its text. It has no id of its own: it is the part that the scene's
// interface and its document's have in common. An unknown handle, type, attribute id or index is E_INVALIDARG.
struct ISceneQueries : IUnknown {
    // --- The text ---

    // Lengths count UTF-16 units. Without a document they are 0 and the texts are empty.
    virtual std::size_t GetSceneXMLSize() const = 0;
    virtual std::size_t SerializeStringLen() const = 0;
    virtual std::u16string SerializeString() const = 0;
    // The text with a UTF-16 declaration in place of its own, and no byte order mark.
    virtual std::size_t SerializeUTF16Len() const = 0;
    virtual std::u16string SerializeUTF16() const = 0;

    // --- Objects ---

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

    // Whether the object has that method, or that attribute for scripts to give such a value.
    virtual bool IsPossibleAction(std::string_view object, std::string_view member, std::string_view value,
                                  bool isAssignment, bool wasQuoted) const = 0;

    // Lines count from 1. The line on which the instruction's text, leading white space included, begins.
    virtual std::size_t GetScriptBufferLine(ActionHandle action) const = 0;
    // The line after the event's tag, or 0 when there is no such object or event. An empty `at` matches any position.
    virtual std::size_t GetScriptBufferFirstLine(std::string_view object, std::string_view event,
                                                 std::string_view at) const = 0;

protected:
    ~ISceneQueries() = default;
};
