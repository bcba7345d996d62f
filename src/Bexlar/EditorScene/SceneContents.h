#pragma once

#include "EditorScene/ChangeRecords.h"
#include "EditorScene/Event.h"
#include "EditorScene/SceneMarkup.h"
#include "EditorScene/SceneObjects.h"

struct tIndexedEvent {
    tEvent event;
    std::vector<tZEMLBuffer*> instructions;
};

// One document: its text, its objects, and the records of the edits made to it.
//
// Every edit first plans its whole change, which may fail, and then applies it as a record, just as a redo would.
class CSceneContents : platform::NonCopyable {
public:
    // Reads the objects out of the markup.
    explicit CSceneContents(CSceneMarkup markup = {});

    const CSceneMarkup& Markup() const { return m_markup; }
    const CSceneObjects& Objects() const { return m_objects; }
    CChangeRecords& Records() { return m_records; }

    // Good until the next call or edit.
    const std::vector<tIndexedEvent>& EventsOf(ObjectHandle object) const;

    ChangeRecord AddObject(const tObjTemplate& type, std::u16string_view name, ObjectHandle& object);
    ChangeRecord DeleteObject(ObjectHandle object);
    ChangeRecord SetAttribute(ObjectHandle object, AttributeId id, const CVariant& value);
    bool RaiseVersion(float version, ChangeRecord& record);

    ChangeRecord AddAction(const tObjectEventExport& change);
    ChangeRecord RemoveAction(const tObjectEventExport& change);
    ChangeRecord ModifyEvent(const tObjectEventExport& change);

private:
    struct tEventIndex {
        ObjectHandle object;
        std::uint64_t revision = 0;
        std::vector<tIndexedEvent> events;
    };

    // The markup of the instruction for a record's action.
    std::u16string WriteInstruction(const tObjectEventExport& action) const;
    // Plans a new SCRIPT element, and gives its opening tag.
    tZEMLBuffer& PlanEvent(CMarkupChange& plan, const tSceneObject& object, const tObjectEventExport& change) const;

    CSceneMarkup m_markup;
    CSceneObjects m_objects;
    // Of the object last asked about. Handles count events and instructions, so without it a walk would be quadratic.
    mutable tEventIndex m_index;
    CChangeRecords m_records;  // last, because a record that goes frees the object that it keeps
};
