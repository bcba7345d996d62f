#include "commands/SubCommands.h"

CSubCommand::~CSubCommand() {
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) m_scene.DeleteHistory(*it);
}

void CSubCommand::Undo() {
    // Each record swaps the tag's whole text, so they only unwind in reverse.
    for (; m_applied > 0; --m_applied) m_scene.Undo(m_records[m_applied - 1]);
}

void CSubCommand::Redo() {
    for (; m_applied < m_records.size(); ++m_applied) m_scene.Redo(m_records[m_applied]);
}

ChangeRecord& CSubCommand::NewRecord() {
    // The place is made first, so that no change is ever without its record. Null records change nothing.
    if (m_records.empty() || m_records.back()) m_records.emplace_back();
    m_applied = m_records.size();
    return m_records.back();
}

void CFakeCmdSetAttrib::Execute(const tCmdObjData& data) {
    if (data.kind != m_type || !m_scene.IsSceneObject(data.object) || m_scene.GetObjectType(data.object) != m_type) {
        WmxThrow(E_INVALIDARG);
    }
    m_object = data.object;
    for (const tRecordField& field : ObjectKind(m_type).fields) {
        ChangeRecord& record = NewRecord();
        Check(m_scene.SetAttribute(m_object, field.attribute, data.*field.member, record));
        if (record) m_changed |= MaskOf(field.attribute);
    }
}

void CFakeCmdSetAttrib::Announce(CAudience& audience) const {
    for (const tHintGroup& group : ObjectKind(m_type).hints) {
        if (group.attributes & m_changed) group.send(m_scene, m_object, audience);
    }
}

void CPresenceChange::Announce(CAudience& audience) const {
    audience.Tell(m_scene.IsSceneObject(m_object) ? Hint::ObjectAdded : Hint::ObjectDeleted, HintData(m_object));
}

void CTrsAddObject::Execute(tCmdObjData& data) {
    if (data.kind != m_type) WmxThrow(E_INVALIDARG);
    const tObjectKind& kind = ObjectKind(m_type);
    const CVariant name = ValueOrDefault(data.*kind.fields[kNameAttribute].member, kNameAttribute);
    Check((m_scene.*kind.add)(name.GetWSTR(), m_object, NewRecord()));
    data.object = m_object;

    // Defaults are set too: that is what writes the attributes which the markup requires.
    for (const tRecordField& field : kind.fields) {
        const CVariant value = ValueOrDefault(data.*field.member, field.attribute);
        Check(m_scene.SetAttribute(m_object, field.attribute, value, NewRecord()));
    }
}

CVariant CTrsAddObject::ValueOrDefault(const CVariant& value, AttributeId attribute) const {
    if (value.IsSet()) return value;
    tDefaultAttribute row;
    Check(m_scene.GetObjectDefaultAttributeFromType(m_type, attribute, row));
    return row.defaultValue;
}

void CFakeCmdRemoveObject::Execute(ObjectHandle object) {
    Check(m_scene.DeleteObject(object, NewRecord()));
    m_object = object;
}
