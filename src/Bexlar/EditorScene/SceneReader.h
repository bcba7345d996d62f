#pragma once

#include "EditorScene/SceneObjects.h"

// Makes scene objects out of elements, and fills a scene with them.
class CSceneBuilder {
public:
    explicit CSceneBuilder(CSceneObjects& objects) : m_objects(objects) {}

    // An attribute that is missing, or whose text cannot be read, keeps its default.
    static tSceneObject CreateSceneObject(const tObjTemplate& type, tZEMLBuffer& element);
    void InsertSceneObject(tSceneObject object) { m_objects.Insert(m_objects.Adopt(std::move(object))); }

private:
    CSceneObjects& m_objects;
};

// Walks a tree and has the builder make an object of every element that names an object type.
class CSceneReader {
public:
    explicit CSceneReader(CSceneBuilder& builder) : m_builder(builder) {}

    void Parse(tZEMLBuffer& root) { ParseChildren(root, false); }

private:
    void ParseChildren(tZEMLBuffer& parent, bool withinObject);
    void ObjectReader(tZEMLBuffer& element, const tObjTemplate& type);

    CSceneBuilder& m_builder;
};
