#pragma once

#include <array>

#include "xml/declarations/BitmapDeclaration.h"

namespace gelvan {

enum class ViewAttribute { Opacity, State, Frame, X, Y, CenterX, CenterY, ScaleX, ScaleY, Skew, Rotate };

struct tViewAttributeInfo {
    ViewAttribute attribute;
    const char16_t* name;
    ValueTag number;  // the kind of number that may stand in place of a member's name; None when none may
    tNumberForm form;
};

// In the order in which an element's attributes are read.
// clang-format off
inline constexpr std::array<tViewAttributeInfo, 11> kViewAttributes{{
    {ViewAttribute::Opacity, u"opacity", ValueTag::Byte,  {}},
    {ViewAttribute::State,   u"state",   ValueTag::None,  {}},
    {ViewAttribute::Frame,   u"frame",   ValueTag::None,  {}},
    {ViewAttribute::X,       u"x",       ValueTag::Long,  {.allowSign = true}},
    {ViewAttribute::Y,       u"y",       ValueTag::Long,  {.allowSign = true}},
    {ViewAttribute::CenterX, u"centerx", ValueTag::Long,  {.allowSign = true}},
    {ViewAttribute::CenterY, u"centery", ValueTag::Long,  {.allowSign = true}},
    {ViewAttribute::ScaleX,  u"scalex",  ValueTag::Float, {.allowSign = true, .allowPercent = true}},
    {ViewAttribute::ScaleY,  u"scaley",  ValueTag::Float, {.allowSign = true, .allowPercent = true}},
    {ViewAttribute::Skew,    u"skew",    ValueTag::Float, {.allowSign = true, .allowPercent = true}},
    {ViewAttribute::Rotate,  u"rotate",  ValueTag::Float, {.allowSign = true}},
}};
// clang-format on

constexpr const tViewAttributeInfo& InfoOf(ViewAttribute attribute) {
    return kViewAttributes[static_cast<std::size_t>(attribute)];
}

// The record of a view: its placement, each attribute of which is a number or the name of the member of the view's
// class that supplies it, and its materials.
class cViewDeclaration final : public cItemDeclaration {
public:
    static constexpr ClassId kClassId = ClassId::ViewDeclaration;

    cViewDeclaration();

    bool HasClass() const { return !m_className.empty(); }
    const cWString& GetClassName() const { return m_className; }
    void SetClassName(cWStringView className) { m_className = className; }

    bool Has(ViewAttribute attribute) const { return Slot(attribute).IsSet(); }
    bool HasPosition() const { return Has(ViewAttribute::X) || Has(ViewAttribute::Y); }
    bool HasCenter() const { return Has(ViewAttribute::CenterX) || Has(ViewAttribute::CenterY); }
    bool HasScale() const { return Has(ViewAttribute::ScaleX) || Has(ViewAttribute::ScaleY); }
    // Empty when it is not set, a string when it names a member, else the number. `texts` is consulted for an attribute
    // that is bound to one of them.
    cValue Get(ViewAttribute attribute, tAttributeTexts texts = {}) const;

    // A text that is no number names a member, and gives OkMemberIsVariable; with `checkName` it must have the form of
    // a name, or the class library's verdict comes back. InvalidBuildValue for a number that the attribute cannot take.
    tErrorID SetText(ViewAttribute attribute, cWStringView text, bool checkName);
    // These two need the attribute to hold a number (of that kind) already: InvalidVariableType otherwise.
    tErrorID Set(ViewAttribute attribute, const cValue& number);
    tErrorID Bind(ViewAttribute attribute, tHandle namedValue);
    void Clear(ViewAttribute attribute) { Slot(attribute) = {}; }

    // Looks the bitmap up in the current scope: UnknownSymbol when there is none of that name.
    [[nodiscard]] tErrorID AddMaterial(cWStringView name);
    // In the order in which they were added.
    std::span<const tInterfacePtr<cBitmapDeclaration>> GetMaterials() const { return m_materials; }
    std::size_t GetMaterialCount() const { return m_materials.size(); }
    // Null unless it is one of this view's.
    const cBitmapDeclaration* FindMaterial(cWStringView name) const;

private:
    const cAttributeValue& Slot(ViewAttribute attribute) const { return m_slots[static_cast<std::size_t>(attribute)]; }
    cAttributeValue& Slot(ViewAttribute attribute) { return m_slots[static_cast<std::size_t>(attribute)]; }
    tErrorID SetNumber(ViewAttribute attribute, cWStringView text);

    const cConstant& m_types;
    cWString m_className;
    std::array<cAttributeValue, kViewAttributes.size()> m_slots;
    std::vector<tInterfacePtr<cBitmapDeclaration>> m_materials;
};

}  // namespace gelvan
