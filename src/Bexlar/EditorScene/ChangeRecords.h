#pragma once

#include <memory>
#include <unordered_map>

#include "EditorScene/SceneObjects.h"
#include "XMLParsing/MarkupChange.h"

// One edit, with all that it takes to go both ways. A record starts undone.
class tHSTHeader : platform::NonCopyable {
public:
    enum class Kind {
        AddObject,
        DeleteObject,
        SetAttribute,
        AddEventToObject,
        RemoveEventFromObject,
        ModifyEventOfObject,
        UpdateZEMLVersion,
    };

    tHSTHeader(Kind kind, CMarkupChange markup) : m_kind(kind), m_markup(std::move(markup)) {}
    virtual ~tHSTHeader() = default;

    bool IsUndone() const { return m_undone; }
    // Redoes a record that is undone, and undoes any other. If that raises, nothing has changed.
    void Toggle();

    // Whether the record holds on to nodes that other records move, which binds it to their order.
    bool IsStructural() const { return m_kind != Kind::SetAttribute && m_kind != Kind::UpdateZEMLVersion; }
    // The object that is out of the scene and that only this record can bring back, if any.
    virtual ObjectHandle GetKeptObject() const { return {}; }

protected:
    Kind GetKind() const { return m_kind; }

private:
    // The part of `Toggle` that is not markup. It runs first, because it alone may fail.
    virtual void BeginToggle() {}

    Kind m_kind;
    bool m_undone = true;
    CMarkupChange m_markup;
};

// An object joins or leaves the scene. The record frees an object that it keeps.
class tHSTSceneObject final : public tHSTHeader {
public:
    tHSTSceneObject(Kind kind, CMarkupChange markup, CSceneObjects& objects, ObjectHandle object)
        : tHSTHeader(kind, std::move(markup)), m_objects(objects), m_object(object) {}
    ~tHSTSceneObject() override;

    ObjectHandle GetKeptObject() const override;

private:
    void BeginToggle() override;

    CSceneObjects& m_objects;
    ObjectHandle m_object;
};

class tHSTAttribute final : public tHSTHeader {
public:
    tHSTAttribute(CMarkupChange markup, CSceneObjects& objects, ObjectHandle object, AttributeId id, CVariant value)
        : tHSTHeader(Kind::SetAttribute, std::move(markup)),
          m_objects(objects),
          m_object(object),
          m_id(id),
          m_otherValue(std::move(value)) {}

private:
    void BeginToggle() override;

    CSceneObjects& m_objects;
    ObjectHandle m_object;
    AttributeId m_id;
    CVariant m_otherValue;
};

// An edit that changes nothing but the markup.
template <tHSTHeader::Kind RecordKind>
struct THSTMarkup final : tHSTHeader {
    explicit THSTMarkup(CMarkupChange markup) : tHSTHeader(RecordKind, std::move(markup)) {}
};

using tHSTAddEventToObject = THSTMarkup<tHSTHeader::Kind::AddEventToObject>;
using tHSTModifyEventOfObject = THSTMarkup<tHSTHeader::Kind::ModifyEventOfObject>;
using tHSTUpdateZEMLVersion = THSTMarkup<tHSTHeader::Kind::UpdateZEMLVersion>;

class tHSTRemoveEventFromObject final : public tHSTHeader {
public:
    tHSTRemoveEventFromObject(CMarkupChange markup, bool removesEvent)
        : tHSTHeader(Kind::RemoveEventFromObject, std::move(markup)), m_removesEvent(removesEvent) {}

private:
    void BeginToggle() override;

    bool m_removesEvent;
};

// Owns the records that a scene has handed out. An unknown handle raises E_INVALIDARG; the null one does nothing.
class CChangeRecords {
public:
    // Carries a new edit out and keeps its record.
    ChangeRecord Apply(std::unique_ptr<tHSTHeader> record);

    // A structural record out of its turn raises E_UNEXPECTED, since its nodes' neighbours may be gone.
    void Undo(ChangeRecord record) { SetUndone(record, true); }
    void Redo(ChangeRecord record) { SetUndone(record, false); }

    void Delete(ChangeRecord record);
    void DeleteKeeperOf(ObjectHandle object);

    // Changes with every edit, undo and redo.
    std::uint64_t GetRevision() const { return m_revision; }

private:
    struct tEntry {
        std::unique_ptr<tHSTHeader> record;
        ChangeRecord predecessor;  // the newest structural record that was in force when this one was made
    };

    void SetUndone(ChangeRecord record, bool undone);

    std::unordered_map<ChangeRecord, tEntry> m_entries;
    ChangeRecord m_newestStructural;
    std::uint64_t m_revision = 0;
};
