#include <support/Files.h>
#include <support/compiler/InCompile.h>

#include <xercesc/framework/MemBufInputSource.hpp>

#include "compiler/job/CompileErrors.h"
#include "framework/XmlParserService.h"
#include "xml/DocumentHandler.h"

namespace gelvan {
namespace {

class Handler : public InCompile {
protected:
    // Gives the number of errors.
    static std::uint32_t Parse(std::string_view elements, bool dynamicBlock) {
        const std::string dtd = test::ReadFile(test::SourcePath("data/zeml.dtd"));
        const std::string text = platform::Concat("<!DOCTYPE ZEML SYSTEM 'x'><ZEML><BEGIN_STREAM version='1.2'/>",
                                                  elements, "<END_STREAM/></ZEML>");
        const std::vector<std::uint8_t> dtdBytes(dtd.begin(), dtd.end());
        const std::vector<std::uint8_t> textBytes(text.begin(), text.end());

        ThrowIfFailed(GetService<cXmlParserService>().Start());
        const auto parser = GetService<cXmlParserService>().CreateParser();
        cDocumentHandler handler(*parser, dtdBytes, dynamicBlock);
        parser->parse(xercesc::MemBufInputSource(textBytes.data(), textBytes.size(), u"text"));
        EXPECT_TRUE(handler.GetDocument()->HasEndMark());
        EXPECT_TRUE(GetService<cVersionSelector>().GetStreamEnd());
        return GetService<cCompileErrors>().GetErrorCount();
    }
};

TEST_F(Handler, ReportsAFailureThatTheElementDidNotAndGoesOn) {
    Symbols().SelectScope(u"");  // so that nothing can be declared
    EXPECT_EQ(Parse("<CLASS_DECLARE name='A'><MEMBER name='1'/></CLASS_DECLARE><VIEW_DECLARE name='v'/>", false), 2U);
}

TEST_F(Handler, RefusesTheStreamHeaderInADynamicBlock) {
    EXPECT_EQ(Parse("", true), 1U);
    EXPECT_EQ(GetCurrentMarkup(), Markup::V11);
}

TEST_F(Handler, EndsTheParseWhenThePicturesOutgrowAStream) {
    constexpr std::uint64_t kLargestStream = 0xFFFFFFFF;
    const std::string_view content = "GIF89a";
    const std::string picture = test::WriteFile(test::ScratchPath("p.gif"), content);
    const auto bitmap = [&](const char* name) {
        return platform::Concat("<BITMAP_DECLARE name='", name, "'><FILE src='", picture, "'/></BITMAP_DECLARE>");
    };
    Scope().AddContentSize(kLargestStream - 2 * content.size());
    try {
        Parse(bitmap("a") + bitmap("b") + bitmap("c") + bitmap("d"), false);
        FAIL() << "the parse went on";
    } catch (const platform::XmlLimitError& limit) {
        EXPECT_EQ(limit.size, kLargestStream + content.size());
        EXPECT_EQ(limit.maximum, kLargestStream);
    }
}

}  // namespace
}  // namespace gelvan
