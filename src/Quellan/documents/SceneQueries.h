#pragma once

#include <Quellan/IZDocScene.h>

#include "documents/Document.h"

// The half of the scene document that only passes questions on to the scene.
class CSceneQueries : public TImplements<CZDocument, IZDocScene> {
public:
    std::size_t GetSceneXMLSize() const final { return Scene().GetSceneXMLSize(); }
    std::size_t SerializeStringLen() const final { return Scene().SerializeStringLen(); }
    std::u16string SerializeString() const final { return Scene().SerializeString(); }
    std::size_t SerializeUTF16Len() const final { return Scene().SerializeUTF16Len(); }
    std::u16string SerializeUTF16() const final { return Scene().SerializeUTF16(); }

    bool IsSceneObject(ObjectHandle object) const final { return Scene().IsSceneObject(object); }
    std::size_t GetObjectCount() const final { return Scene().GetObjectCount(); }
    ObjectHandle GetObject(std::string_view name) const final { return Scene().GetObject(name); }
    ObjectHandle GetFirstObject() const final { return Scene().GetFirstObject(); }
    ObjectHandle GetNextObject(ObjectHandle object) const final { return Scene().GetNextObject(object); }
    ObjectHandle GetPreviousObject(ObjectHandle object) const final { return Scene().GetPreviousObject(object); }
    ObjectHandle GetBackgroundObject() const final { return Scene().GetBackgroundObject(); }
    ObjectType GetObjectType(ObjectHandle object) const final { return Scene().GetObjectType(object); }
    CVariant GetAttribute(ObjectHandle object, AttributeId id) const final { return Scene().GetAttribute(object, id); }
    std::uintptr_t GetData(ObjectHandle object, std::size_t index) const final {
        return Scene().GetData(object, index);
    }
    void SetData(ObjectHandle object, std::size_t index, std::uintptr_t value) final {
        Scene().SetData(object, index, value);
    }

    std::size_t GetObjectDefaultAttributesCount(ObjectHandle object) const final {
        return Scene().GetObjectDefaultAttributesCount(object);
    }
    HRESULT GetObjectDefaultAttribute(ObjectHandle object, AttributeId id, tDefaultAttribute& out) const final {
        return Scene().GetObjectDefaultAttribute(object, id, out);
    }
    HRESULT GetObjectDefaultAttributeFromName(ObjectHandle object, std::string_view name,
                                              tDefaultAttribute& out) const final {
        return Scene().GetObjectDefaultAttributeFromName(object, name, out);
    }
    HRESULT GetObjectDefaultAttributeFromType(ObjectType type, AttributeId id, tDefaultAttribute& out) const final {
        return Scene().GetObjectDefaultAttributeFromType(type, id, out);
    }
    std::size_t GetObjectDefaultEventsCount(ObjectHandle object) const final {
        return Scene().GetObjectDefaultEventsCount(object);
    }
    HRESULT GetObjectDefaultEvent(ObjectHandle object, std::size_t index, tEventExport& out) const final {
        return Scene().GetObjectDefaultEvent(object, index, out);
    }
    HRESULT GetObjectDefaultEventFromName(ObjectHandle object, std::string_view name, tEventExport& out) const final {
        return Scene().GetObjectDefaultEventFromName(object, name, out);
    }
    std::size_t GetObjectDefaultActionsCount(ObjectHandle object) const final {
        return Scene().GetObjectDefaultActionsCount(object);
    }
    HRESULT GetObjectDefaultAction(ObjectHandle object, std::size_t index, tActionExport& out) const final {
        return Scene().GetObjectDefaultAction(object, index, out);
    }
    HRESULT GetObjectDefaultActionFromName(ObjectHandle object, std::string_view name, tActionExport& out) const final {
        return Scene().GetObjectDefaultActionFromName(object, name, out);
    }
    HRESULT GetObjectDefaultActionFromType(ObjectType type, std::size_t index, tActionExport& out) const final {
        return Scene().GetObjectDefaultActionFromType(type, index, out);
    }
    std::size_t GetSceneActionsCount() const final { return Scene().GetSceneActionsCount(); }
    HRESULT GetSceneAction(std::size_t index, tActionExport& out) const final {
        return Scene().GetSceneAction(index, out);
    }
    HRESULT GetSceneActionFromName(std::string_view name, tActionExport& out) const final {
        return Scene().GetSceneActionFromName(name, out);
    }
    bool IsGlobalObject(std::string_view name) const final { return Scene().IsGlobalObject(name); }

    EventHandle GetObjectFirstEvent(ObjectHandle object) const final { return Scene().GetObjectFirstEvent(object); }
    EventHandle GetObjectNextEvent(ObjectHandle object, EventHandle event) const final {
        return Scene().GetObjectNextEvent(object, event);
    }
    std::string GetEventName(EventHandle event) const final { return Scene().GetEventName(event); }
    std::int32_t GetEventAt(EventHandle event) const final { return Scene().GetEventAt(event); }
    std::optional<tEventAction> GetEventFirstAction(EventHandle event) const final {
        return Scene().GetEventFirstAction(event);
    }
    std::optional<tEventAction> GetEventNextAction(ActionHandle action) const final {
        return Scene().GetEventNextAction(action);
    }
    bool IsPossibleAction(std::string_view object, std::string_view member, std::string_view value, bool isAssignment,
                          bool wasQuoted) const final {
        return Scene().IsPossibleAction(object, member, value, isAssignment, wasQuoted);
    }
    std::size_t GetScriptBufferLine(ActionHandle action) const final { return Scene().GetScriptBufferLine(action); }
    std::size_t GetScriptBufferFirstLine(std::string_view object, std::string_view event,
                                         std::string_view at) const final {
        return Scene().GetScriptBufferFirstLine(object, event, at);
    }

protected:
    virtual IEditorScene& Scene() const = 0;
};
