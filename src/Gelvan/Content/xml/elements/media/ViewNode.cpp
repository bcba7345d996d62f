#include "xml/elements/media/ViewNode.h"

#include "compiler/job/CompileErrors.h"
#include "framework/objects/Services.h"
#include "framework/values/NamedValueSet.h"
#include "xml/elements/RecordKinds.h"
#include "xml/elements/media/ViewRecord.h"

namespace gelvan {
namespace {

constexpr cWStringView kView = u"VIEW_DECLARE";
constexpr cWStringView kMaterial = u"MATERIAL";

using enum ViewAttribute;
constexpr ViewAttribute kTextOrder[] = {X, Y, Opacity, Skew, Rotate, ScaleX, ScaleY, CenterX, CenterY, State, Frame};

cWString TextOf(const cValue& value) {
    return value.GetTag() == ValueTag::Byte ? Format(u"%d", value.GetByte()) : cAttributeValue(value).ToString();
}

}  // namespace

tResult<tInterfacePtr<cXmlNode_MATERIAL>> cXmlNode_MATERIAL::Create(cWStringView name) {
    auto node = MakeObject<cXmlNode_MATERIAL>();
    if (!node->GetScope().FindBitmap(name)) return errors::UnknownSymbol;
    node->m_name = name;
    return node;
}

void cXmlNode_MATERIAL::Parse(const tAttributeList& attributes) {
    m_name = attributes.Get(u"name");
    CheckName(m_name, kMaterial);
}

void cXmlNode_MATERIAL::WriteText(tTextSink& sink, unsigned) const {
    WriteStartTag(sink, kMaterial, {{u"name", m_name}}, u"/>");
}

tResult<tInterfacePtr<cXmlNode_VIEW_DECLARE>> cXmlNode_VIEW_DECLARE::Create(cViewDeclaration& record) {
    return CreateDeclared<cXmlNode_VIEW_DECLARE>(record);
}

void cXmlNode_VIEW_DECLARE::Parse(const tAttributeList& attributes) {
    const cWStringView name = attributes.Get(u"name");
    CheckName(name, kView);
    if (GetScope().FindView(name)) Refuse(errors::SymbolDefinedInElement, name, kView);
    const cWStringView className = attributes.Get(u"class");
    if (!className.empty()) CheckName(className, kView);

    const auto record = CreateInstance<cViewDeclaration>();
    record->SetName(name);
    record->SetClassName(className);
    record->SetPlace(attributes.GetPlace());
    ThrowIfFailed(Declare(*record));

    for (const tViewAttributeInfo& info : kViewAttributes) ParseAttribute(info, attributes.Get(info.name));
    while (const std::optional<ViewAttribute> attribute = FindUnwritableAttribute(*record)) {
        const tViewAttributeInfo& info = InfoOf(*attribute);
        ReportBadAttribute(errors::InvalidBuildValue, info, attributes.Get(info.name));
        record->Clear(*attribute);
    }
}

void cXmlNode_VIEW_DECLARE::ParseAttribute(const tViewAttributeInfo& info, cWStringView text) {
    if (text.empty()) return;
    const auto& namedValues = GetService<cNamedValueSet>();
    const cNamedValue* named = namedValues.Find(text);
    const cWStringView value = named ? named->value : text;

    cViewDeclaration& view = GetDeclaration();
    const tErrorID status = view.SetText(info.attribute, value, true);
    if (status.Failed()) {
        ReportBadAttribute(status, info, value);
    } else if (status == errors::OkMemberIsVariable && !view.HasClass()) {
        m_diagnostics.Report(errors::NoClassDefined, value, view.GetName());
    }
    if (named) view.Bind(info.attribute, namedValues.FindHandle(text).Value());
}

void cXmlNode_VIEW_DECLARE::ReportBadAttribute(tErrorID status, const tViewAttributeInfo& info,
                                               cWStringView text) const {
    const cWString& view = GetDeclaration().GetName();
    if (status == errors::InvalidName) {
        const char16_t character = cClassLibrary::CheckNameForm(text).character;
        m_diagnostics.Report(errors::InvalidNameInAttribute, text, character, info.name, view);
    } else if (status == errors::ReservedKeyword) {
        m_diagnostics.Report(errors::ReservedWordInAttribute, text, info.name, view);
    } else {
        m_diagnostics.Report(errors::InvalidAttributeValue, info.name, view, text);
    }
}

cXmlNode& cXmlNode_VIEW_DECLARE::CreateChild(cWStringView element, const tAttributeList& attributes) {
    if (element != kMaterial) throw errors::SkipUnpushedNode;
    const auto material = ParseChild<cXmlNode_MATERIAL>(element, attributes);
    if (!GetScope().FindBitmap(material->GetName())) {
        Refuse(errors::UndefinedMaterial, material->GetName(), GetDeclaration().GetName());
    }
    AddMaterial(material);
    return *material;
}

void cXmlNode_VIEW_DECLARE::AddMaterial(tInterfacePtr<cXmlNode_MATERIAL> material) {
    cViewDeclaration& view = GetDeclaration();
    if (view.GetMaterialCount() >= kMaxCount) Refuse(errors::TooManyStates, view.GetName(), kMaxCount);
    const tErrorID status = view.AddMaterial(material->GetName());
    if (status.Failed()) {
        m_diagnostics.Report(errors::UnknownScriptSymbol, material->GetName());
        throw status;
    }
    m_materials.push_back(std::move(material));
}

void cXmlNode_VIEW_DECLARE::SetAttribute(cWStringView attribute, tHandle namedValue) {
    for (const tViewAttributeInfo& info : kViewAttributes) {
        if (attribute == info.name) GetDeclaration().Bind(info.attribute, namedValue);
    }
}

void cXmlNode_VIEW_DECLARE::WriteTo(cBitWriter& writer) {
    const cViewDeclaration& view = GetDeclaration();
    WriteViewRecord(writer, view, GetScope().FindClass(view.GetClassName()));
}

void cXmlNode_VIEW_DECLARE::WriteText(tTextSink& sink, unsigned depth) const {
    const cViewDeclaration& view = GetDeclaration();
    const auto writeAttribute = [&](cWStringView name, cWStringView value) {
        sink << u" " << name << u"=\"" << value << u"\"";
    };

    sink << u"<" << kView;
    writeAttribute(u"name", view.GetName());
    if (view.HasClass()) writeAttribute(u"class", view.GetClassName());
    for (const ViewAttribute attribute : kTextOrder) {
        if (view.Has(attribute)) writeAttribute(InfoOf(attribute).name, TextOf(view.Get(attribute)));
    }
    sink << u">\n";
    for (const auto& material : m_materials) material->WriteText(sink, depth + 1);
    WriteEndTag(sink, kView);
}

}  // namespace gelvan
