#include "SimpleZEML/ImageNode.h"

#include "SimpleZEML/OnCreateText.h"
#include "compiler/job/CompileErrors.h"
#include "compiler/symbols/Constant.h"
#include "framework/values/NamedValueSet.h"
#include "xml/catalogs/ObjectCatalogs.h"
#include "xml/elements/media/BitmapNode.h"
#include "xml/elements/media/ViewNode.h"

namespace gelvan {
namespace {

using enum Presence;
using enum ValueForm;
using enum Versions;

struct tBinding {
    ViewAttribute attribute;
    cWStringView member;
};

// clang-format off
constexpr tAttributeRule kPlacement[] = {
    {u"x",       Long,            u"@x=%s;"},
    {u"y",       Long,            u"@y=%s;"},
    {u"rotate",  Float,           u"@rotate=%s;"},
    {u"zindex",  Long,            u"@zindex=%s;"},
    {u"width",   Scale,           u"@width=%s;"},
    {u"height",  Scale,           u"@height=%s;"},
    {u"centerx", Unsigned,        u"@centerx=%s;"},
    {u"centery", Unsigned,        u"@centery=%s;"},
    {u"trigger", Fraction,        u"@trigger=%s;", Only11, Required},
    {u"opacity", FractionOrNamed, u"@opacity=%s;"},
};

constexpr tAttributeRule kTrigger12{u"trigger", Fraction, u"Settrigger(%s);", Only12, Required};

constexpr tBinding kViewBindings[] = {
    {ViewAttribute::X,       u"@x"},
    {ViewAttribute::Y,       u"@y"},
    {ViewAttribute::Opacity, u"@opacity"},
    {ViewAttribute::Rotate,  u"@rotate"},
    {ViewAttribute::State,   u"@state"},
    {ViewAttribute::ScaleX,  u"@width"},
    {ViewAttribute::ScaleY,  u"@height"},
    {ViewAttribute::CenterX, u"@centerx"},
    {ViewAttribute::CenterY, u"@centery"},
};
// clang-format on

constexpr cWStringView kCreateView = u"CreateView(@hView, @hViewDeclaration, @zindex);";
constexpr cWStringView kCreateView12 = u"CreateView(@hViewDeclaration, @zindex, @hView);";

constexpr double kFullTrigger = 255;

}  // namespace

void cSimpleZEMLNodeIMG::CheckAttributes(const tAttributeList& attributes) {
    const cWStringView cursor = attributes.Get(u"cursor");
    if (!cursor.empty() && !cCompilerObjectCatalog::GetClassLibrary().FindConstant(cursor)) {
        Refuse(errors::UnknownCursorName, cursor, GetKind().element);
    }

    const cWStringView trigger = attributes.Get(u"trigger");
    const std::optional<float> fraction = ParseFraction(trigger);
    if (!fraction) Refuse(errors::InvalidAttributeValue, u"trigger", GetName(), trigger);
    m_trigger = static_cast<std::uint8_t>(*fraction * kFullTrigger);
}

void cSimpleZEMLNodeIMG::ExpandResources(const tAttributeList& attributes) {
    std::vector materials{GetName() + u"@Image@Bitmap"};
    if (!ExpandBitmap(materials.back(), attributes.Get(u"src"))) return;
    if (const cWStringView rollover = attributes.Get(u"rollover_src"); !rollover.empty()) {
        materials.push_back(GetName() + u"@Rollover@Bitmap");
        if (!ExpandBitmap(materials.back(), rollover)) return;
    }
    ExpandView(materials);
}

bool cSimpleZEMLNodeIMG::ExpandBitmap(cWStringView name, cWStringView path) {
    const auto file = ObjectCast<cXmlNode_FILE>(LoadPicture(path));
    if (!file) return false;

    const auto record = cDeclarationCatalog::CreateBitmap();
    record->SetName(name);
    ThrowIfFailed(record->SetTrigger(Format(u"%d", m_trigger)));
    const auto bitmap = CreateNodeFor<cXmlNode_BITMAP_DECLARE>(u"BITMAP_DECLARE", *record);
    ThrowIfFailed(bitmap->AddFile(file));
    AppendChild(bitmap);
    return true;
}

// The FILE node. Null, after a report, when the file cannot be read or is of no known type.
tInterfacePtr<cXmlNode> cSimpleZEMLNodeIMG::LoadPicture(cWStringView path) const {
    const auto record = CreateInstance<cFileDeclaration>();
    record->SetPath(path);
    const std::uint32_t errorsBefore = m_diagnostics.GetErrorCount();
    try {
        return CreateNodeFor<cXmlNode>(u"FILE", *record);
    } catch (const tErrorID& failure) {
        // The node reports a file that it cannot read, and in markup 1.2 also one that it does not recognise.
        if (m_diagnostics.GetErrorCount() != errorsBefore) return nullptr;
        if (failure == errors::ObjectNotRegistered) {
            m_diagnostics.Report(errors::UnhandledFileType, path.substr(path.rfind(u'.') + 1), GetName());
        } else if (failure == errors::FileHasNoExtension) {
            m_diagnostics.Report(errors::MissingExtension, path, GetName());
        } else {
            throw;
        }
        return nullptr;
    }
}

void cSimpleZEMLNodeIMG::ExpandView(std::span<const cWString> materials) {
    const auto record = CreateInstance<cViewDeclaration>();
    record->SetName(GetViewName());
    record->SetClassName(cWString(GetName()).append(kClassSuffix));
    for (const tBinding& binding : kViewBindings) {
        ThrowIfFailed(record->SetText(binding.attribute, binding.member, /*checkName=*/false));
    }

    const auto view = cXmlNode_VIEW_DECLARE::Create(*record).Value();
    for (const cWString& material : materials) view->AddMaterial(cXmlNode_MATERIAL::Create(material).Value());
    AppendChild(view);
    m_hasView = true;
}

cWString cSimpleZEMLNodeIMG::GetOnCreateText(const tAttributeList& attributes) const {
    cOnCreateText text(attributes, GetName(), GetMarkup(), u"super(); ");
    if (!m_hasView) return text.Finish({});

    text.AppendAttributes(kPlacement);
    if (const cWStringView cursor = attributes.Get(u"cursor"); !cursor.empty()) {
        text.Append(Format(u"@hasCursor=true;@cursor=%s;", cursor));
    }
    text.Append(Format(u"@hViewDeclaration=%s;", GetViewName()));
    AppendVisibility(text, attributes.Get(u"visible"));
    if (GetMarkup() == Markup::V12) {
        text.Append(attributes.Get(u"rollover_src").empty() ? u"@hasRollover=false;" : u"@hasRollover=true;");
    }
    text.AppendAttribute(kTrigger12);
    return text.Finish(u"init();");
}

void cSimpleZEMLNodeIMG::AppendVisibility(cOnCreateText& text, cWStringView visible) const {
    if (GetService<cNamedValueSet>().Find(visible)) {
        text.Append(Format(u"if(%s)%s", visible, kCreateView));  // the older call in both versions
        return;
    }
    const std::optional<bool> isVisible = cCompilerObjectCatalog::GetTypeService().ParseBool(visible);
    if (!isVisible) {
        text.ReportInvalid(u"visible", visible);
    } else if (*isVisible) {
        text.Append(GetMarkup() == Markup::V11 ? kCreateView : kCreateView12);
    } else {
        text.Append(u"@visible = false;");
    }
}

}  // namespace gelvan
