// What the element nodes offer that no document reaches: nodes made around records, text forms and named values.
#include <Gelvan/Gelvan.h>
#include <support/Files.h>
#include <support/compiler/InCompile.h>
#include <support/zrf/StreamReader.h>

#include <gmock/gmock.h>

#include <map>

#include "compiler/1.2/TermNodes12.h"
#include "compiler/job/CompileErrors.h"
#include "framework/Settings.h"
#include "framework/values/NamedValueSet.h"
#include "xml/1.2/Nodes12.h"
#include "xml/XmlDocument.h"
#include "xml/catalogs/NodeCatalogs.h"
#include "xml/elements/classes/ClassNode.h"
#include "xml/elements/classes/ObjectNode.h"
#include "xml/elements/media/BitmapNode.h"
#include "xml/elements/media/ViewNode.h"

namespace gelvan {
namespace {

class Attributes final : public tAttributeList {
public:
    Attributes(std::initializer_list<std::pair<const cWStringView, cWStringView>> values = {}) : m_values(values) {}

    cWStringView Get(const char16_t* name) const override { return m_values.contains(name) ? m_values.at(name) : u""; }

private:
    std::map<cWStringView, cWStringView> m_values;
};

class Nodes : public InCompile {
protected:
    template <class Node>
    static tInterfacePtr<Node> Around(cWStringView element, cDeclaration& record) {
        return ObjectCast<Node>(cXmlNodeInfoService::GetCatalog().CreateNodeFor(element, record).Value());
    }

    static std::string TextOf(const cXmlNode& node) {
        cStringSink sink;
        node.WriteText(sink, 0);
        return platform::ToUtf8(sink.Text());
    }

    static void Define(cWStringView name, cWStringView type, cWStringView value) {
        CreateInstance<cXmlNode>(ClassId::XmlNode_TEMPLATE)
            ->Parse(Attributes{{u"name", name}, {u"type", type}, {u"value", value}});
    }

    static std::string BitsOf(const cStreamHandle& stream) {
        return test::zrf::ToBits(stream.GetBuffer()).substr(0, stream.GetSizeInBits());
    }
};

TEST_F(Nodes, ComeFromTheCatalogueOfTheVersion) {
    const auto record = Named<cMemberDeclaration>(u"m");
    EXPECT_FALSE(Around<cXmlNode_MEMBER12>(u"MEMBER", *record));
    Select12();
    EXPECT_TRUE(Around<cXmlNode_MEMBER12>(u"MEMBER", *record));

    const cXmlNodeCatalog& catalog = cXmlNodeInfoService::GetCatalog();
    for (const cWStringView name : {u"member", u"TEMPLATE"}) {
        EXPECT_EQ(catalog.CreateNode(name).Status(), errors::NotImplemented);
    }
    EXPECT_EQ(catalog.CreateNodeFor(u"CODE", *record).Status(), errors::NotImplemented);
    EXPECT_EQ(catalog.CreateNodeFor(u"FILE", *record).Status(), errors::InterfaceNotFound);
    const auto term = cCodeNodeInfoService::GetCatalog().CreateNode(ClassId::CodeNode_TERM).Value();
    EXPECT_TRUE(ObjectCast<cCodeNode_TERM12>(term));

    GetService<cDeclarationCatalog>().StartService();
    const auto service = ObjectCast<tCatalogService>(GetService<cObjectList>().Find(InterfaceId::MemberDeclaration));
    EXPECT_TRUE(ObjectCast<cMemberDeclaration12>(service->CreateObject(InterfaceId::MemberDeclaration).Value()));
    EXPECT_EQ(service->CreateObject(InterfaceId::Lexer).Status(), errors::NotImplemented);
}

TEST_F(Nodes, CanBeMadeAroundRecords) {
    const auto record = Named<cClassDeclaration>(u"@A");
    auto classNode = cXmlNode_CLASS_DECLARE::Create(*record).Value();
    EXPECT_EQ(cXmlNode_CLASS_DECLARE::Create(*Named<cClassDeclaration>(u"@A")).Status(), errors::KeyAlreadyExists);

    const auto member = Named<cMemberDeclaration>(u"@n");
    member->SetType(Type::Long);
    const auto memberNode = Around<cXmlNode_MEMBER>(u"MEMBER", *member);
    ASSERT_EQ(classNode->AddMember(memberNode), errors::NoError);

    const auto message = cXmlNode_MESSAGE::Create(*Named<cMessageDeclaration>(u"OnTimer"));
    const auto parameter = Named<cMemberDeclaration>(u"id");
    parameter->SetType(Type::Long);
    ASSERT_EQ(message->AddParameter(Around<cXmlNode_PARAMETER>(u"PARAMETER", *parameter)), errors::NoError);
    message->RegisterSymbol();
    message->SetCode(cXmlNode_CODE::Create(u"@n="));
    classNode->AddMessage(message);
    EXPECT_EQ(record->GetMessage(u"OnTimer", 1)->GetId(), 0x190U);

    tCodeBody& body = *record->GetMessage(u"OnTimer", 1)->GetCodeBody();
    body.AppendText(u"id;");
    Symbols().SetCurrentClass(*record);
    body.Compile();
    EXPECT_EQ(GetService<cCompileErrors>().GetErrorCount(), 0U);
    EXPECT_EQ(message->Write()->GetSizeInBits(), message->GetCodeSize());

    cStreamHandle store;
    cBitWriter writer(store);
    memberNode->WriteStore(writer);
    EXPECT_EQ(BitsOf(store),
              "1100010"
              "0"
              "0010"
              "10000"
              "0000");
    EXPECT_EQ(BitsOf(*memberNode->Write()),
              "1010011"
              "0"
              "0010"
              "10000"
              "0000");
    EXPECT_EQ(memberNode->GetCodeSize(), 21U);

    const auto object = Named<cObjectDeclaration>(u"o");
    object->SetClass(*record);
    EXPECT_EQ(TextOf(*cXmlNode_OBJECT_DECLARE::Create(*object).Value()),
              "<OBJECT_DECLARE class=\"@A\" name=\"o\" />\n");
    EXPECT_EQ(TextOf(*classNode),
              "<CLASS_DECLARE name=\"@A\" >\n<MESSAGE name=\"OnTimer\" >\n</MESSAGE>\n</CLASS_DECLARE>\n");

    classNode = nullptr;
    EXPECT_EQ(cXmlNode_OBJECT_DECLARE::Create(*object).Status(), errors::UnknownSymbol);
}

TEST_F(Nodes, OfAViewTakeAndFollowNamedValues) {
    Define(u"left", u"long", u"12");
    const auto bitmap = Around<cXmlNode>(u"BITMAP_DECLARE", *Named<cBitmapDeclaration>(u"b"));
    EXPECT_EQ(cXmlNode_MATERIAL::Create(u"gone").Status(), errors::UnknownSymbol);

    const auto node = CreateInstance<cXmlNode_VIEW_DECLARE>();
    node->Parse(Attributes{{u"name", u"v"}, {u"class", u"C"}, {u"state", u"s"}, {u"opacity", u"7"}, {u"x", u"left"}});
    node->AddMaterial(cXmlNode_MATERIAL::Create(u"b").Value());
    EXPECT_EQ(TextOf(*node),
              "<VIEW_DECLARE name=\"v\" class=\"C\" x=\"12\" opacity=\"7\" state=\"s\">\n"
              "<MATERIAL name=\"b\" />\n</VIEW_DECLARE>\n");

    cViewDeclaration& view = node->GetDeclaration();
    const cWString texts[] = {u"40"};
    EXPECT_EQ(view.Get(ViewAttribute::X, texts).GetLong(), 40);
    EXPECT_EQ(view.Get(ViewAttribute::Opacity, texts).GetByte(), 7);
    node->SetAttribute(u"opacity", 1);
    EXPECT_EQ(view.Get(ViewAttribute::Opacity, texts).GetByte(), 40);
    EXPECT_EQ(view.Set(ViewAttribute::Y, view.Get(ViewAttribute::X)), errors::InvalidVariableType);
}

TEST_F(Nodes, OfABitmapTakeAndFollowANamedTrigger) {
    Define(u"level", u"long", u"12");
    const auto node = CreateInstance<cXmlNode_BITMAP_DECLARE>(ClassId::XmlNode_BITMAP_DECLARE);
    node->Parse(Attributes{{u"name", u"b"}, {u"trigger", u"level"}});
    const cWString texts[] = {u"40"};
    EXPECT_EQ(node->GetDeclaration().GetTrigger(), 12);
    EXPECT_EQ(node->GetDeclaration().GetTrigger(texts), 40);
    EXPECT_EQ(TextOf(*node), "<BITMAP_DECLARE name=\"b\" >\n</BITMAP_DECLARE>\n");
}

TEST_F(Nodes, OfAnImageCompileNamedValuesIntoTheConstructor) {
    GetSettings().SetRootKeyPath(kGelvanSettingsKey);
    Select12();
    Define(u"shown", u"bool", u"true");
    Define(u"fade", u"float", u"0.5");
    const cWString picture = platform::ToUtf16(test::WriteFile(test::ScratchPath("p.gif"), "GIF89a"));
    const auto image = cXmlNodeInfoService::GetCatalog().CreateNode(u"IMG").Value();
    image->Parse(Attributes{
        {u"name", u"I"}, {u"src", picture}, {u"trigger", u"100%"}, {u"visible", u"shown"}, {u"opacity", u"fade"}});

    cClassDeclaration& made = *Scope().FindClass(u"I@Class");
    tCodeBody& constructor = *made.GetMessage(u"OnCreate", 1)->GetCodeBody();
    EXPECT_THAT(platform::ToUtf8(constructor.GetText()),
                testing::AllOf(testing::HasSubstr("@opacity=fade;"),
                               testing::HasSubstr("if(shown)CreateView(@hView, @hViewDeclaration, @zindex);")));
    Symbols().SetCurrentClass(made);
    constructor.Compile();
    EXPECT_EQ(GetService<cCompileErrors>().GetErrorCount(), 0U);
}

TEST_F(Nodes, CommittedToADocumentAreWrittenBehindItsRoot) {
    const auto document = CreateInstance<cXmlDocument>();
    document->CreateChild(u"ZEML", Attributes());
    EXPECT_EQ(document->Write()->GetSizeInBits(), 0U);
    for (const bool commit : {false, true}) {
        document->BeginChange();
        EXPECT_EQ(document->Add(CreateInstance<cXmlNode>(ClassId::XmlNode_END_STREAM)), errors::NoError);
        document->EndChange(commit);
        EXPECT_EQ(document->HasChildren(), commit);
    }
    EXPECT_EQ(document->Write()->GetSizeInBits(), 64U);
    EXPECT_EQ(document->Write()->GetSizeInBits(), 64U);
    EXPECT_TRUE(
        TextOf(*document).ends_with("DEBUT DE DOCUMENT ZEML -->\n\n\n<!-- ZEML-Serialize FIN DE DOCUMENT ZEML -->\n"));
    EXPECT_EQ(cXmlNode_CODE::Create(u"f();")->GetTextLength(), 20U);

    document->ReleaseStream();
    EXPECT_EQ(document->Write(), nullptr);
}

}  // namespace
}  // namespace gelvan
