#pragma once

#include <array>
#include <list>
#include <unordered_map>

#include "EditorScene/ObjectTypes.h"
#include "XMLParsing/ZEMLBuffer.h"

// An id that no handle of this process has had before.
std::uintptr_t NewHandleId();

// One object of a scene. Its events are not kept here: they are the SCRIPT children of its node.
struct tSceneObject {
    // With the default of every attribute.
    tSceneObject(const tObjTemplate& objectTemplate, tZEMLBuffer& element);

    const ObjectHandle handle{NewHandleId()};
    const tObjTemplate& type;
    tZEMLBuffer& node;             // the opening or empty tag
    std::vector<CVariant> values;  // by attribute id
    std::array<std::uintptr_t, kObjectDataWords> data = {};
};

// Owns the objects of a scene: those that are listed, in their order, and those that a change record can bring back.
// A handle that is not of the kind an operation needs raises E_INVALIDARG.
class CSceneObjects {
public:
    // Takes an object that is not listed yet.
    ObjectHandle Adopt(tSceneObject object);
    // Lists an object where it was removed from; a new one at the end, and the background always first. A second
    // background raises SceneError::TooManyTags.
    void Insert(ObjectHandle object);
    void Remove(ObjectHandle object);
    // Frees an object that is not listed.
    void Free(ObjectHandle object) noexcept;

    bool IsListed(ObjectHandle object) const;
    tSceneObject& Get(ObjectHandle object) const { return *GetEntry(object).position; }
    tSceneObject& GetListed(ObjectHandle object) const { return *GetListedPosition(object); }

    std::size_t GetCount() const { return m_listed.size(); }
    ObjectHandle GetFirst() const { return HandleAt(m_listed.begin()); }
    ObjectHandle GetNext(ObjectHandle object) const;
    ObjectHandle GetPrevious(ObjectHandle object) const;
    ObjectHandle GetBackground() const;
    // The first listed object of that name, or null.
    const tSceneObject* Find(std::string_view name) const;

private:
    using List = std::list<tSceneObject>;

    struct tEntry {
        List::iterator position;
        bool isListed = false;
        ObjectHandle successor = {};  // when it was removed
    };

    const tEntry& GetEntry(ObjectHandle object) const;
    List::iterator GetListedPosition(ObjectHandle object) const;
    ObjectHandle HandleAt(List::const_iterator position) const;

    List m_listed;
    List m_unlisted;
    std::unordered_map<ObjectHandle, tEntry> m_entries;
};
