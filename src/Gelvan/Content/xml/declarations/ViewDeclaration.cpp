#include "xml/declarations/ViewDeclaration.h"

#include <limits>

#include "compiler/symbols/Constant.h"
#include "compiler/symbols/SymbolTable.h"
#include "framework/objects/Services.h"
#include "xml/catalogs/ObjectCatalogs.h"

namespace gelvan {

cViewDeclaration::cViewDeclaration() : m_types(cCompilerObjectCatalog::GetTypeService()) {}

cValue cViewDeclaration::Get(ViewAttribute attribute, tAttributeTexts texts) const {
    const cAttributeValue& slot = Slot(attribute);
    cValue value = slot.GetValue();
    if (slot.GetTag() == ValueTag::Byte) value.SetByte(slot.GetByte(texts, m_types));
    if (slot.GetTag() == ValueTag::Long) value.SetLong(slot.GetLong(texts));
    if (slot.GetTag() == ValueTag::Float) value.SetFloat(slot.GetFloat(texts));
    return value;
}

tErrorID cViewDeclaration::SetNumber(ViewAttribute attribute, cWStringView text) {
    using Limits = std::numeric_limits<std::int32_t>;
    const tViewAttributeInfo& info = InfoOf(attribute);
    switch (info.number) {
        case ValueTag::Byte: return Slot(attribute).SetByte(text, m_types, info.form);
        case ValueTag::Float: return Slot(attribute).SetFloat(text, m_types, info.form);
        case ValueTag::Long:
            // A script's literal may wrap around; a position may not.
            if (m_types.ParseLong(text, true) && !m_types.ParseLongInRange(text, Limits::min(), Limits::max(), true)) {
                return errors::InvalidBuildValue;
            }
            return Slot(attribute).SetLong(text, m_types, info.form);
        default: return errors::ValueNotNumeric;
    }
}

tErrorID cViewDeclaration::SetText(ViewAttribute attribute, cWStringView text, bool checkName) {
    const tErrorID status = SetNumber(attribute, text);
    if (status != errors::ValueNotNumeric) return status;

    if (checkName) {
        const tErrorID verdict = cCompilerObjectCatalog::GetClassLibrary().CheckDeclaredName(text).status;
        if (verdict.Failed()) return verdict;
    }
    Slot(attribute).SetString(cWString(text));
    return errors::OkMemberIsVariable;
}

tErrorID cViewDeclaration::Set(ViewAttribute attribute, const cValue& number) {
    const ValueTag held = Slot(attribute).GetTag();
    if (!Has(attribute) || held != InfoOf(attribute).number || held != number.GetTag()) {
        return errors::InvalidVariableType;
    }
    Slot(attribute) = cAttributeValue(number);
    return errors::NoError;
}

tErrorID cViewDeclaration::Bind(ViewAttribute attribute, tHandle namedValue) {
    cAttributeValue& slot = Slot(attribute);
    if (!slot.IsSet() || slot.GetTag() != InfoOf(attribute).number) return errors::InvalidVariableType;
    slot.SetIndexed();
    slot.SetIndex(namedValue);
    return errors::NoError;
}

tErrorID cViewDeclaration::AddMaterial(cWStringView name) {
    const cScope* scope = GetService<cSymbolTable>().GetCurrentScope();
    cBitmapDeclaration* bitmap = scope ? scope->FindBitmap(name) : nullptr;
    if (!bitmap) return errors::UnknownSymbol;
    m_materials.emplace_back(bitmap);
    return errors::NoError;
}

const cBitmapDeclaration* cViewDeclaration::FindMaterial(cWStringView name) const {
    for (const auto& material : m_materials) {
        if (material->GetName() == name) return material.Get();
    }
    return nullptr;
}

}  // namespace gelvan
