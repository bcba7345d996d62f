#include "dialogs/events/model/EventCatalog.h"

#include <Bexlar/SceneErrors.h>
#include <Mordane/Exception.h>

namespace {

// The scene's own text names neither the event nor the object.
constexpr std::u16string_view kUnknownEvent =
    u"Event was not found.\n\n"
    u"\"%2\" has a script for the event \"%1\", which the events dialog does not offer. "
    u"The scene has not been changed; the events of this object can be edited in the scene's file.";

// One of the scene's tables, given how to fetch a row of it.
template <class Row, class Fetch>
std::vector<Row> ReadRows(std::size_t count, Fetch fetch) {
    std::vector<Row> rows(count);
    for (std::uint32_t index = 0; index < count; ++index) Check(fetch(index, rows[index]));
    return rows;
}

}  // namespace

std::string CEventCatalog::GetName(ObjectHandle object) const {
    return m_scene.GetAttribute(object, kNameAttribute).GetTSTR();
}

ObjectType CEventCatalog::GetType(const std::string& target) const {
    return m_scene.GetObjectType(m_scene.GetObject(target));
}

std::vector<tEventExport> CEventCatalog::GetEvents() const {
    return ReadRows<tEventExport>(m_scene.GetObjectDefaultEventsCount(m_object), [&](auto index, auto& row) {
        return m_scene.GetObjectDefaultEvent(m_object, index, row);
    });
}

tEventExport CEventCatalog::GetEvent(const std::string& name) const {
    tEventExport event;
    const HRESULT result = m_scene.GetObjectDefaultEventFromName(m_object, name, event);
    if (result == SceneError::EventNotFound) throw CWmxException(kUnknownEvent, result, {name, GetName(m_object)});
    Check(result);
    return event;
}

std::vector<tActionExport> CEventCatalog::GetSceneActions() const {
    return ReadRows<tActionExport>(m_scene.GetSceneActionsCount(),
                                   [&](auto index, auto& row) { return m_scene.GetSceneAction(index, row); });
}

std::vector<CEventCatalog::tTarget> CEventCatalog::GetTargets() const {
    std::vector<tTarget> targets;
    for (ObjectHandle object = m_scene.GetFirstObject(); object; object = m_scene.GetNextObject(object)) {
        auto actions = ReadRows<tActionExport>(
            m_scene.GetObjectDefaultActionsCount(object),
            [&](auto index, auto& row) { return m_scene.GetObjectDefaultAction(object, index, row); });
        if (!actions.empty()) {
            targets.push_back({object, GetName(object), m_scene.GetObjectType(object), std::move(actions)});
        }
    }
    return targets;
}

tActionExport CEventCatalog::GetAction(const std::string& target, const std::string& name) const {
    tActionExport action;
    const ObjectHandle object = target.empty() ? ObjectHandle{} : m_scene.GetObject(target);
    Check(object ? m_scene.GetObjectDefaultActionFromName(object, name, action)
                 : m_scene.GetSceneActionFromName(name, action));
    return action;
}

tActionExport CEventCatalog::GetChangeAttributeAction(const std::string& target) const {
    tActionExport action;
    Check(m_scene.GetObjectDefaultAction(m_scene.GetObject(target), 0, action));
    return action;
}

std::vector<tDefaultAttribute> CEventCatalog::GetAttributes(const std::string& target) const {
    const ObjectHandle object = m_scene.GetObject(target);
    auto attributes = ReadRows<tDefaultAttribute>(
        m_scene.GetObjectDefaultAttributesCount(object),
        [&](auto id, auto& row) { return m_scene.GetObjectDefaultAttribute(object, id, row); });
    std::erase_if(attributes, [](const tDefaultAttribute& attribute) { return !attribute.scriptable; });
    return attributes;
}

tDefaultAttribute CEventCatalog::GetAttribute(const std::string& target, const std::string& name) const {
    tDefaultAttribute attribute;
    Check(m_scene.GetObjectDefaultAttributeFromName(m_scene.GetObject(target), name, attribute));
    return attribute;
}
