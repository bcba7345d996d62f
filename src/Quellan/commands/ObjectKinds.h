// All that differs between the five kinds of scene object, for reading records back and for the commands.
#pragma once

#include <Bexlar/IEditorScene.h>
#include <Quellan/ObjectData.h>

#include <span>

#include "commands/Audience.h"

// One value of a record.
struct tRecordField {
    CVariant tCmdObjData::*member;  // only for the head of a whole record of the kind
    AttributeId attribute;
    std::string_view trace;  // logged before it is read back, unless empty
};

using AttributeMask = std::uint32_t;

constexpr AttributeMask MaskOf(AttributeId attribute) {
    return AttributeMask{1} << attribute;
}

// Attributes that the views learn of in one hint.
struct tHintGroup {
    AttributeMask attributes;
    // Sends the values now in force.
    void (*send)(const IEditorScene& scene, ObjectHandle object, CAudience& audience);
};

struct tObjectKind {
    HRESULT (IEditorScene::*add)(std::u16string_view name, ObjectHandle& object, ChangeRecord& record);
    std::span<const tRecordField> fields;  // in the order they are set
    std::span<const tHintGroup> hints;     // in the order they are sent
};

const tObjectKind& ObjectKind(ObjectType type);
