// The steps that commands are made of. Each has an `Execute` with the arguments that it needs.
#pragma once

#include <Mordane/Exception.h>

#include <vector>

#include "commands/ObjectKinds.h"

// A run of changes to the scene, and the hints that describe them. It owns the change records. However far it came
// before something raised, `Undo` and `Redo` take it from there.
class CSubCommand : platform::NonCopyable {
public:
    explicit CSubCommand(IEditorScene& scene) : m_scene(scene) {}
    virtual ~CSubCommand();

    void Undo();
    void Redo();

    // Tells the views how things now stand with what this step changes.
    virtual void Announce(CAudience&) const {}

protected:
    // The place for the record of the change that is about to be made.
    ChangeRecord& NewRecord();

    IEditorScene& m_scene;

private:
    std::vector<ChangeRecord> m_records;
    std::size_t m_applied = 0;
};

// Sets the attributes of an object from a whole record of the given type.
class CFakeCmdSetAttrib : public CSubCommand {
public:
    CFakeCmdSetAttrib(IEditorScene& scene, ObjectType type) : CSubCommand(scene), m_type(type) {}

    void Execute(const tCmdObjData& data);
    void Announce(CAudience& audience) const override;

private:
    const ObjectType m_type;
    ObjectHandle m_object;
    AttributeMask m_changed = 0;
};

// A step after which an object has either come or gone.
class CPresenceChange : public CSubCommand {
public:
    using CSubCommand::CSubCommand;

    void Announce(CAudience& audience) const override;

protected:
    ObjectHandle m_object;
};

// Adds an object with all its attributes, and writes its handle into the record.
class CTrsAddObject : public CPresenceChange {
public:
    CTrsAddObject(IEditorScene& scene, ObjectType type) : CPresenceChange(scene), m_type(type) {}

    void Execute(tCmdObjData& data);

private:
    CVariant ValueOrDefault(const CVariant& value, AttributeId attribute) const;

    const ObjectType m_type;
};

class CFakeCmdRemoveObject final : public CPresenceChange {
public:
    using CPresenceChange::CPresenceChange;

    void Execute(ObjectHandle object);
};

template <HRESULT (IEditorScene::*Change)(const tObjectEventExport&, ChangeRecord&)>
class TFakeCmdEvent final : public CSubCommand {
public:
    using CSubCommand::CSubCommand;

    void Execute(const tObjectEventExport& change) { Check((m_scene.*Change)(change, NewRecord())); }
};

class CFakeCmdUpdateZEMLVersion final : public CSubCommand {
public:
    using CSubCommand::CSubCommand;

    void Execute(float version) { m_changed = m_scene.CheckAndModifyZEMLVersion(version, NewRecord()); }
    bool HasChanged() const { return m_changed; }

private:
    bool m_changed = false;
};

// A step for one type of object.
template <class Step, ObjectType Type>
struct TStepFor final : Step {
    static constexpr ObjectType kType = Type;

    explicit TStepFor(IEditorScene& scene) : Step(scene, Type) {}
};

using CFakeCmdSetImgAttrib = TStepFor<CFakeCmdSetAttrib, ObjectType::Image>;
using CFakeCmdSetTimerAttrib = TStepFor<CFakeCmdSetAttrib, ObjectType::Timer>;
using CFakeCmdSetBGEventAttrib = TStepFor<CFakeCmdSetAttrib, ObjectType::BackgroundEvent>;
using CFakeCmdSetBroEventAttrib = TStepFor<CFakeCmdSetAttrib, ObjectType::BrowserEvent>;
using CFakeCmdSetBgAttrib = TStepFor<CFakeCmdSetAttrib, ObjectType::Background>;

using CTrsAddImage = TStepFor<CTrsAddObject, ObjectType::Image>;
using CTrsAddTimer = TStepFor<CTrsAddObject, ObjectType::Timer>;
using CTrsAddBackGroundEvent = TStepFor<CTrsAddObject, ObjectType::BackgroundEvent>;
using CTrsAddBrowserEvent = TStepFor<CTrsAddObject, ObjectType::BrowserEvent>;
using CTrsAddBackGround = TStepFor<CTrsAddObject, ObjectType::Background>;

using CFakeCmdAddEventToObject = TFakeCmdEvent<&IEditorScene::AddEventToObject>;
using CFakeCmdRemoveEventFromObject = TFakeCmdEvent<&IEditorScene::RemoveEventFromObject>;
using CFakeCmdModifyEventOfObject = TFakeCmdEvent<&IEditorScene::ModifyEventOfObject>;
