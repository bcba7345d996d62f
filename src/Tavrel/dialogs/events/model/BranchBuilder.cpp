#include "dialogs/events/model/BranchBuilder.h"

#include <Mordane/ErrorLog.h>

#include "dialogs/events/model/ValueRules.h"

namespace {

// The one global object that would be shown as a target.
constexpr std::string_view kPlayer = "Player";

void AppendValue(tHActionItemData& item, const tValueRules& rules) {
    item.Append(std::make_unique<tHItemData>(ItemKind::Value, rules.MakeItemText(*item.action.value)));
}

tHItemData* FindTarget(const tHItemData& event, const std::string& name) {
    for (const auto& child : event.children) {
        if (child->kind == ItemKind::TargetObject && child->text == name) return child.get();
    }
    return nullptr;
}

void Wrap(tNewBranch& branch, std::unique_ptr<tHItemData> newTop) {
    newTop->Append(std::move(branch.top));
    branch.top = std::move(newTop);
}

tObjectAction ToObjectAction(const ISceneQueries& scene, const tEventAction& read) {
    if (read.isAssignment) return {{}, read.object, read.member, read.value};
    const bool hasTarget = !scene.IsGlobalObject(read.object) || read.object == kPlayer;
    return {read.member, hasTarget ? read.object : std::string(), {}, read.value};
}

}  // namespace

void CBranchBuilder::ReadEvents(const ISceneQueries& scene) {
    WmxTrace(__LINE__, __FILE__, "Beginning of Events Run");
    const ObjectHandle object = m_catalog.GetObject();
    for (auto event = scene.GetObjectFirstEvent(object); event; event = scene.GetObjectNextEvent(object, event)) {
        ReadActions(scene, event);
        WmxTrace(__LINE__, __FILE__, "After Next Event");
    }
}

void CBranchBuilder::ReadActions(const ISceneQueries& scene, EventHandle event) {
    const std::string name = scene.GetEventName(event);
    const std::string time = m_catalog.GetEvent(name).hasParameter ? std::to_string(scene.GetEventAt(event)) : "";

    WmxTrace(__LINE__, __FILE__, "Beginning of Actions Run");
    for (auto read = scene.GetEventFirstAction(event); read; read = scene.GetEventNextAction(read->handle)) {
        tNewBranch branch;
        if (read->isUnderstood) {
            WmxTrace(__LINE__, __FILE__, "Action Is comprehensible");
            branch = ForAction(name, time, ToObjectAction(scene, *read));
        } else {
            WmxTrace(__LINE__, __FILE__, "Action Is Not comprehensible");
            auto line = std::make_unique<tHNCBItemData>(read->member, scene.GetScriptBufferLine(read->handle));
            WmxTrace(__LINE__, __FILE__, "Non Comprehensible Action");
            branch = Place(name, time, {}, std::move(line));
        }
        m_tree.Insert(*branch.parent, m_tree.CountChildren(*branch.parent), std::move(branch.top));
    }
}

tNewBranch CBranchBuilder::ForAction(const std::string& event, const std::string& time, tObjectAction action) const {
    const std::string target = action.target;
    auto item = action.attribute.empty() ? MakeMethodCall(std::move(action)) : MakeAttributeChange(std::move(action));
    return Place(event, time, target, std::move(item));
}

std::unique_ptr<tHItemData> CBranchBuilder::MakeMethodCall(tObjectAction action) const {
    WmxTrace(__LINE__, __FILE__, "Method Call Insertion");
    tActionExport description = m_catalog.GetAction(action.target, action.method);
    action.method = description.label;
    auto item = std::make_unique<tHActionItemData>(std::move(action), std::move(description));

    // A hand-written call may pass a value to a method that takes none. It keeps the value, but does not show it.
    if (item->action.value && !item->description.parameters.empty()) {
        WmxTrace(__LINE__, __FILE__, "Parameter Insertion");
        AppendValue(*item, tValueRules::Of(item->description.parameters.front()));
    }
    return item;
}

std::unique_ptr<tHItemData> CBranchBuilder::MakeAttributeChange(tObjectAction action) const {
    WmxTrace(__LINE__, __FILE__, "Change ObjectAttribute");
    const tValueRules rules = tValueRules::Of(m_catalog.GetAttribute(action.target, action.attribute));
    tActionExport description = m_catalog.GetChangeAttributeAction(action.target);

    WmxTrace(__LINE__, __FILE__, "Action Insertion");
    auto item = std::make_unique<tHActionItemData>(std::move(action), std::move(description));
    AppendValue(*item, rules);
    return item;
}

tNewBranch CBranchBuilder::Place(const std::string& event, const std::string& time, const std::string& target,
                                 std::unique_ptr<tHItemData> instruction) const {
    tNewBranch branch;
    branch.instruction = instruction.get();
    branch.top = std::move(instruction);
    branch.parent = m_tree.FindEvent(event, time);

    if (tHItemData* targetItem = branch.parent ? FindTarget(*branch.parent, target) : nullptr) {
        branch.parent = targetItem;
    } else if (!target.empty()) {
        WmxTrace(__LINE__, __FILE__, "Object Insertion");
        Wrap(branch, std::make_unique<tHObjectItemData>(target, m_catalog.GetType(target)));
    }
    if (branch.parent) return branch;

    WmxTrace(__LINE__, __FILE__, "Event Creation");
    WmxTrace(__LINE__, __FILE__, time.empty() ? "No At Event Creation" : "At Event Insertion");
    Wrap(branch, std::make_unique<tHEventItemData>(event, time, m_catalog.GetEvent(event)));
    WmxTrace(__LINE__, __FILE__, "Event Insertion");
    branch.parent = &m_tree.GetRoot();
    return branch;
}
