#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/job/CompileErrors.h"
#include "framework/objects/Object.h"

namespace gelvan {

// The number by which the stream refers to a class, a message, an object, a view or a bitmap.
using ItemId = std::uint32_t;

// The record of one named thing that a document or the player declares. An element fills its record while it is
// parsed; from then on the record is only read. Records are counted, and know nothing of the stream.
class cDeclaration : public cObject {
public:
    const std::u16string& GetName() const { return m_name; }
    void SetName(std::u16string_view name) { m_name = name; }

    // Where the start tag of the element that declares it stands in the document; no place for a built-in one.
    tSourcePosition GetPlace() const { return m_place; }
    void SetPlace(tSourcePosition place) { m_place = place; }

private:
    std::u16string m_name;
    tSourcePosition m_place;
};

// A declaration that has an id: a fixed one when it is built in, else the one that the class library gave it.
class cItemDeclaration : public cDeclaration {
public:
    // 0 until the item is declared.
    ItemId GetId() const { return m_id; }
    void SetId(ItemId id) { m_id = id; }

private:
    ItemId m_id = 0;
};

}  // namespace gelvan
