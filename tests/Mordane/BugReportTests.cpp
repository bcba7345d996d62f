#include <Mordane/ErrorLog.h>
#include <platform/Module.h>
#include <platform/ScopeExit.h>

#include <gmock/gmock.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAXParser.hpp>

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

bool IsWellFormed(const std::string& xml) {
    xercesc::XMLPlatformUtils::Initialize();
    const platform::ScopeExit terminate([] { xercesc::XMLPlatformUtils::Terminate(); });
    xercesc::SAXParser parser;
    parser.parse(xercesc::MemBufInputSource(platform::AsBytes(xml).data(), xml.size(), "report"));
    return parser.getErrorCount() == 0;
}

class BugReport : public testing::Test {
    void SetUp() override {
        platform::DetachModules();
        ASSERT_EQ(g_Log.Create(), S_OK);
    }
    void TearDown() override { g_Log.Destroy(); }
};

TEST_F(BugReport, NestsEntriesNewestFirstAndEscapesThem) {
    WmxLogExHelper(CWmxException(u"<ZEML> \"x\"", E_FAIL), 7, "a.cpp", "%1 €\x01\r\n");
    g_Log.Component()->LogComment("a]]>b");

    const std::string xml = g_Log.ReportXML(tReportingUser{"Zoé", "A&B", "z@vellastrom.example"});
    EXPECT_TRUE(IsWellFormed(xml));
    EXPECT_THAT(xml,
                HasSubstr("\t<USER name=\"Zo\xE9\" company=\"A&amp;B\" e-mail=\"z@vellastrom.example\" hostname="));
    EXPECT_THAT(
        xml, EndsWith("\t</CONFIG>\r\n"
                      "\t<BUG error-code=\"0x00000000\" error-comment=\"%1 &#8364;?&#13;&#10;\" error-file=\"a.cpp\" "
                      "error-line=\"7\">\r\n"
                      "\t\t<![CDATA[a]]]]><![CDATA[>b]]>\r\n"
                      "\t\t<BUG error-code=\"0x80004005\" error-comment=\"&lt;ZEML&gt; &quot;x&quot;\" "
                      "error-file=\"a.cpp\" error-line=\"7\">\r\n"
                      "\t\t</BUG>\r\n"
                      "\t</BUG>\r\n"
                      "</BUGREPORT>\r\n"));
    EXPECT_NE(g_Log.Report(), "");
}

TEST_F(BugReport, GrowsOnlyInStepWithALongLog) {
    constexpr std::size_t kEntries = 10'000;
    for (std::size_t i = 0; i < kEntries; ++i) WmxLogHelper(1, "a.cpp", "A");
    EXPECT_LT(g_Log.ReportXML(std::nullopt).size(), kEntries * 1000);
}

TEST_F(BugReport, KeepsTheCommentOfAnEmptyLog) {
    g_Log.Component()->LogComment("it broke");
    const std::string xml = g_Log.ReportXML(std::nullopt);
    EXPECT_THAT(xml, EndsWith("\t</CONFIG>\r\n\t<![CDATA[it broke]]>\r\n</BUGREPORT>\r\n"));
    EXPECT_THAT(xml, HasSubstr(" directx=\"0.0.0.0\" media-player=\"0.0.0.0\" quicktime=\"N/A\""));
    EXPECT_THAT(xml, Not(HasSubstr("<USER")));
}

}  // namespace
