#pragma once

#include <Bexlar/ISceneQueries.h>

// What a scene offers to the events of one of its objects. Targets go by name, and the empty name stands for the global
// objects. Whatever the scene refuses to tell is raised as a CWmxException.
class CEventCatalog {
public:
    struct tTarget {
        ObjectHandle object;
        std::string name;
        ObjectType type;
        std::vector<tActionExport> actions;
    };

    // The scene is borrowed.
    CEventCatalog(const ISceneQueries& scene, ObjectHandle object) : m_scene(scene), m_object(object) {}

    ObjectHandle GetObject() const { return m_object; }
    std::string GetName(ObjectHandle object) const;
    ObjectType GetType(const std::string& target) const;

    std::vector<tEventExport> GetEvents() const;
    // A hand-written script may name an event that the type does not offer; the exception then says which.
    tEventExport GetEvent(const std::string& name) const;

    std::vector<tActionExport> GetSceneActions() const;
    // The objects that have actions.
    std::vector<tTarget> GetTargets() const;
    // By name or by label.
    tActionExport GetAction(const std::string& target, const std::string& name) const;
    tActionExport GetChangeAttributeAction(const std::string& target) const;

    // Those that an event may assign.
    std::vector<tDefaultAttribute> GetAttributes(const std::string& target) const;
    tDefaultAttribute GetAttribute(const std::string& target, const std::string& name) const;

private:
    const ISceneQueries& m_scene;
    ObjectHandle m_object;
};
