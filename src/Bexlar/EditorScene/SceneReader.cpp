#include "EditorScene/SceneReader.h"

#include <Bexlar/SceneErrors.h>
#include <platform/Text.h>

#include "EditorScene/Event.h"

namespace {

void ReadValue(const tDataInfo& data, VariantKind kind, CVariant& value) {
    switch (kind) {
        case VariantKind::Long: return value.SetLong(data.GetLong());
        case VariantKind::String: return value.SetWSTR(data.GetString());
        case VariantKind::Handle: return value.SetWHandle(data.GetString());
        case VariantKind::Bool: return value.SetBool(data.GetBool());
        case VariantKind::Percent: return value.SetPercent(data.GetString());
        case VariantKind::Float: return value.SetFloat(data.GetFloat());
        case VariantKind::InfiniteLong: return value.SetInfiniteLong(data.GetString());
    }
}

// The type of the object that the node opens, or null.
const tObjTemplate* ReaderDispatch(const tZEMLBuffer& node) {
    if (!node.IsOpeningTag()) return nullptr;
    const std::u16string_view name = node.GetNameTag();
    for (const tObjTemplate& type : GetObjectTemplates()) {
        if (type.element == name) return &type;
    }
    return nullptr;
}

}  // namespace

tSceneObject CSceneBuilder::CreateSceneObject(const tObjTemplate& type, tZEMLBuffer& element) {
    tSceneObject object(type, element);
    CTagScanner tag = element.ScanTag();
    while (const auto data = tag.Next()) {
        const tDefaultAttribute* attribute = type.FindAttribute(platform::ToUtf8(data->name));
        if (!attribute) continue;
        try {
            ReadValue(*data, attribute->kind, object.values[attribute->id]);
        } catch (const CWmxException&) {
            // The scene must open all the same: its text stays as it is, and judging it is the compiler's job.
        }
    }
    return object;
}

void CSceneReader::ParseChildren(tZEMLBuffer& parent, bool withinObject) {
    for (tZEMLBuffer* node = parent.GetFirstChild(); node; node = node->GetNext()) {
        const tObjTemplate* type = ReaderDispatch(*node);
        if (type) {
            // Only a document with a DTD of its own can nest objects; deleting the outer one would take both.
            if (withinObject) WmxThrow(SceneError::IncorrectStructure);
            ObjectReader(*node, *type);
        }
        ParseChildren(*node, withinObject || type);
    }
}

void CSceneReader::ObjectReader(tZEMLBuffer& element, const tObjTemplate& type) {
    // Events stay in the tree, and are read from there when asked for; one without a name fails now.
    for (const tEvent& event : tEvent::AllOf(element)) event.GetName();
    m_builder.InsertSceneObject(CSceneBuilder::CreateSceneObject(type, element));
}
