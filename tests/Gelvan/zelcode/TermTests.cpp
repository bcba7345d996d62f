// What a term tells about itself, which no compiled script shows.
#include <support/compiler/InCompile.h>

#include "compiler/1.2/TermNodes12.h"
#include "compiler/symbols/Constant.h"
#include "framework/values/NamedValueSet.h"

namespace gelvan {
namespace {

using Term = InCompile;

TEST_F(Term, KnowsItsKindItsNameAndItsSize) {
    struct Case {
        cWStringView text;
        ValueTag tag;
        cWStringView name;
        tBitCount size;
    };
    const Case cases[] = {
        {u"true", ValueTag::Bool, u"true", 26},
        {u"#FF", ValueTag::Long, u"255", 56},
        {u"\"ab\"", ValueTag::String, u"ab", 50},
        {u"this", ValueTag::Keyword, u"this", 10},
        {u"trajectory", ValueTag::Keyword, u"trajectory", 56},
        {u"hand", ValueTag::Constant, u"hand", 56},
        {u"Browser", ValueTag::ObjectName, u"Browser", 56},
        {u"OnCreate", ValueTag::Message, u"OnCreate", 56},
    };
    Select12();
    const tScriptServices services{Symbols(), Library(), cCompilerObjectCatalog::GetTypeService(),
                                   GetService<cNamedValueSet>()};
    for (const Case& example : cases) {
        SCOPED_TRACE(platform::ToUtf8(example.text));
        const auto term = MakeObject<cCodeNode_TERM12>();
        ASSERT_EQ(term->SetText(example.text, services), errors::NoError);
        EXPECT_EQ(term->GetValue().GetTag(), example.tag);
        EXPECT_EQ(term->GetName(), example.name);
        EXPECT_EQ(term->GetSize(), example.size);
        EXPECT_EQ(term->IsNotVariableOrObject(), example.tag != ValueTag::ObjectName);
    }
}

}  // namespace
}  // namespace gelvan
