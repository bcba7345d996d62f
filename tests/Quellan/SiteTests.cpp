#include <Quellan/IPublishNotifier.h>
#include <Quellan/OleContainer.h>
#include <helpers/RegistryManager.h>
#include <platform/Module.h>
#include <support/Libraries.h>
#include <support/documents/RecordingView.h>
#include <support/documents/SceneDocument.h>
#include <support/sitemodel/SiteModel.h>

#include <gtest/gtest.h>

using namespace test;

namespace {

HRESULT CanUnloadQuellan() {
    return test::CallExport("libQuellan.so", "DllCanUnloadNow");
}

struct Frame final : TImplements<CComBase, IZSiteFrameWnd> {
    HRESULT ShowValidationView() override {
        ++shown;
        return S_OK;
    }

    int shown = 0;
};

struct Factory final : TImplements<CComBase, IComFactory, IObjectWithSite> {
    HRESULT SetSite(IUnknown* newSite) override {
        site = newSite;
        if (newSite) given = newSite;
        return answer;
    }
    HRESULT GetSite(const IID& iid, void** out) override { return site ? site->QueryInterface(iid, out) : E_FAIL; }

    TComPtr<IUnknown> site;
    TComPtr<IUnknown> given;  // the last site it was given, whatever became of it
    HRESULT answer = S_OK;
};

TEST(SiteDocument, FailsCleanlyWithoutTheSiteModel) {
    TComPtr<IZDocSite> site;
    EXPECT_EQ(platform::CoCreateInstance(CLSID_DOCUMENTSITE, site), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CanUnloadQuellan(), S_OK);
}

class Site : public testing::Test {
protected:
    void SetUp() override {
        InstallSiteModel();
        Check(CreateComponent<IDocManager>(CLSID_DocManager)->OpenDocument(CLSID_DOCUMENTSITE, std::nullopt, document));
        Check(Query<IZDocSite>(document)->GetFactoryContainer(factories));
    }

    void TearDown() override {
        Close();
        EXPECT_EQ(CanUnloadQuellan(), S_OK);
    }

    void Close() {
        if (document) Check(CreateComponent<IDocManager>(CLSID_DocManager)->CloseDocument(*document));
        document.Reset();
        factories.Reset();
    }

    TComPtr<IPublishNotifierFactory> NotifierFactory() const {
        TComPtr<IComFactory> factory;
        Check(factories->FindFactory(u"publishnotifier", factory));
        return Query<IPublishNotifierFactory>(factory);
    }

    TComPtr<IZDocument> document;
    TComPtr<IComFactoryContainer> factories;
};

TEST_F(Site, OffersItsServicesToItsFactories) {
    EXPECT_EQ(document->GetName(), "Publisher");
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(platform::RegistryKey(HKEY_CURRENT_USER, "software\\vellastrom\\corvath\\publisher").Exists());
    EXPECT_EQ(CanUnloadQuellan(), S_FALSE);

    const auto factory = NotifierFactory();
    TComPtr<ISiteCnxContainer> connections;
    ASSERT_EQ(Query<IZDocSite>(document)->GetCnxContainer(connections), S_OK);
    EXPECT_EQ(FindService<ISiteCnxContainer>(factory.Get(), SID_SSiteCnxContainer), connections);
    EXPECT_EQ(FindService<IZDocument>(factory.Get(), SID_SDocument), document);
    EXPECT_EQ(FindService<IComFactoryContainer>(factory.Get(), SID_SFactoryContainer), factories);

    const auto provider = Query<IServiceProvider>(factory);
    TComPtr<IDocManager> manager;
    ASSERT_EQ(provider->QueryService(SID_SDocumentManager, IID_IView, manager.PutVoid()), S_OK);
    EXPECT_EQ(manager->GetDocumentCount(), 1U);
    for (const GUID& missing : {SID_SFrameWnd, IID_IView}) {
        TComPtr<IUnknown> none;
        EXPECT_EQ(provider->QueryService(missing, IID_IUnknown, none.PutVoid()), E_NOINTERFACE);
    }

    TComPtr<IUnknown> enumerator = document;
    EXPECT_EQ(Query<IOleContainer>(document)->EnumObjects(0, enumerator), S_OK);
    EXPECT_FALSE(enumerator);
}

TEST_F(Site, FindsFactoriesUnderTwoNamesAndUnsitesThemAll) {
    const auto first = MakeObject<Factory>(), second = MakeObject<Factory>(), other = MakeObject<Factory>();
    TComPtr<IComFactory> found;
    EXPECT_EQ(factories->FindFactory(u"PublishDialog", found), E_FAIL);
    EXPECT_EQ(factories->AddFactory(u"Other", *other), S_OK);
    EXPECT_EQ(factories->FindFactory(u"Other", found), E_FAIL);
    EXPECT_EQ(FindService<IZDocument>(other->site.Get(), SID_SDocument), document);

    for (const auto& factory : {first, second, second}) {
        EXPECT_EQ(factories->AddFactory(u"PUBLISHDIALOG", *factory), S_OK);
    }
    EXPECT_EQ(factories->FindFactory(u"PublishDialog", found), S_OK);
    EXPECT_EQ(found.Get(), second.Get());
    EXPECT_FALSE(first->site);
    ASSERT_TRUE(second->site);

    const TComPtr<IUnknown> keptSite = second->site;
    Close();
    EXPECT_FALSE(second->site || other->site);
    EXPECT_FALSE(FindService<IZDocument>(keptSite.Get(), SID_SDocument));
}

TEST_F(Site, AFactoryThatKeepsItsSiteAndFailsIsUnsitedAgain) {
    const auto named = MakeObject<Factory>(), unnamed = MakeObject<Factory>();
    for (const auto& [name, factory] : {std::pair{u"PublishNotifier", named}, std::pair{u"Other", unnamed}}) {
        factory->answer = E_ACCESSDENIED;
        EXPECT_EQ(factories->AddFactory(name, *factory), E_ACCESSDENIED);
        EXPECT_FALSE(factory->site);
        ASSERT_TRUE(factory->given);
        EXPECT_FALSE(FindService<IZDocument>(factory->given.Get(), SID_SDocument)) << "its site leads nowhere";
    }
    EXPECT_TRUE(NotifierFactory()) << "the document's own stays";
    Close();
    for (const auto& factory : {named, unnamed})
        EXPECT_FALSE(FindService<IZDocument>(factory->given.Get(), SID_SDocument));
}

TEST_F(Site, NotifierReportsToTheViewsAndTheFrame) {
    const auto view = RecordingView::Of(*document);
    const auto frame = MakeObject<Frame>();
    TComPtr<IPublishNotifierCB> notifier;
    ASSERT_EQ(NotifierFactory()->CreateNewPublishNotifier(notifier), S_OK);
    EXPECT_EQ(notifier->OnProgress(PublishStep{3}, {}), S_OK) << "no frame yet";
    Query<IZDocSite>(document)->SetFrame(frame.Get());

    notifier->OnProgress(PublishStep{1}, {});
    notifier->OnProgress(PublishStep{3}, {});
    notifier->OnProgress(PublishStep{4}, BSTR(u"C"));
    notifier->OnError(7, 3, 5, u"m");
    notifier->OnProgress(PublishStep{5}, LONG{12});
    for (const DWORD step : {0, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14}) notifier->OnProgress(PublishStep{step}, {});
    notifier->OnWarning(1, 2, 3, u"w");
    notifier->OnProgress(PublishStep{1}, {});
    notifier->OnError(0, 0, 0, std::nullopt);

    const std::vector<tHintCompileProgress> expected = {
        {CompileProgress::Begin},      {CompileProgress::Error, u"m", u"C", std::nullopt, 3, 5, 7},
        {CompileProgress::StageEnded}, {CompileProgress::StageEnded},
        {CompileProgress::StageEnded}, {CompileProgress::Warning, u"w", u"C", u"12", 2, 3, 1},
        {CompileProgress::Begin},      {CompileProgress::Error}};
    EXPECT_EQ(view->progress, expected);
    EXPECT_EQ(frame->shown, 1);
}

TEST_F(Site, NotifiersWithoutADocumentStaySilent) {
    const auto survivor = NotifierFactory();
    Close();
    TComPtr<IPublishNotifierCB> orphan;
    ASSERT_EQ(survivor->CreateNewPublishNotifier(orphan), S_OK);
    for (const auto& notifier : {orphan, CreateComponent<IPublishNotifierCB>(CLSID_SitePublishNotifier)}) {
        EXPECT_EQ(notifier->OnProgress(PublishStep::ParsingBegin, {}), S_OK);
        EXPECT_EQ(notifier->OnProgress(PublishStep::CompileBegin, {}), S_OK);
    }
}

class SitePage : public testing::Test {
protected:
    void SetUp() override { SetFolder("C:\\pics"); }

    static platform::RegistryKey Key() { return platform::RegistryKey(HKEY_LOCAL_MACHINE, kApplicationKey); }
    static void SetFolder(const std::string& folder) { Check(Key().Set("publisher", folder)); }

    static std::string Render(const TComPtr<IUnknown>& context, const TComPtr<IUnknown>& item) {
        std::u16string html;
        Check(CreateComponent<ISiteHTMLRenderer>(CLSID_SiteHTMLRenderer)->RenderHTML(context.Get(), item.Get(), html));
        return platform::ToUtf8(html);
    }

    static void Expect(const std::string& page, const std::vector<std::string>& present,
                       const std::vector<std::string>& absent) {
        for (const auto& text : present) EXPECT_NE(page.find(text), std::string::npos) << text << " in\n" << page;
        for (const auto& text : absent) EXPECT_EQ(page.find(text), std::string::npos) << text << " in\n" << page;
    }
};

TEST_F(SitePage, WithoutAnItemPrompts) {
    InstallSiteModel();
    Expect(
        Render(CreateComponent<ISiteCnxContainer>(CLSID_SiteCnxContainer), nullptr),
        {"<HTML><STYLE>\t\tbody        {margin: 0;", R"(src=\"C:\\pics\\pluscold.gif\")",
         R"("no-repeat"}' background="C:\pics\PublishA.gif" ><BR><BR><B>Publisher</B><BR><BR>)"
         R"(<img id=LogoLine src="C:\pics\wvline.gif"><BR><BR>Select an item to view its description.</BODY></HTML>)"},
        {"onload"});
}

TEST_F(SitePage, DescribesEachKindOfItem) {
    const auto connection = MakeObject<SiteConnection>(u"a<b", tSiteStatistics{.delivered = 3, .failed = 1});
    Expect(Render(nullptr, connection),
           {"<B>a&lt;b</B><BR><SMALL><i>Connection</i>", "<b>This connection is active</b>.",
            R"js( onload="CSCShowStatus(Stats);">)js", "</table> &nbsp; Delivered : 3", "</table>&nbsp; Failed : 1",
            "<td title='Delivered' width='75%' bgcolor=#008000 > </td><td title='Failed' bgcolor=#FF0000 > </td>",
            "Monthly Failed : 0<br><br><br><p class=Half>Maximum delivered : 0</div>"},
           {});
    connection->connected = false;
    Expect(Render(nullptr, connection), {"This connection is inactive", "Right-click on connection"}, {"Delivered"});

    const auto theme = MakeObject<SiteTheme>(u"Thé");
    Expect(Render(connection, theme), {"<B>a&lt;b</B>", "<B>Thé</B><BR><SMALL><i>Theme</i></SMALL><BR><BR></BODY>"},
           {"onload"});

    tSiteStatistics large = {0xF0000000, 0xF0000000, 0x50000000, 0, 0xF0000000, 1};
    Expect(Render(theme, MakeObject<SiteChannel>(u"c", large)),
           {"<B>Thé</B>", "<i>Channel</i>", "<b>Statistics</b>", "onload", "'Delivered' width='50%'",
            "'Monthly Delivered' width='100%'", "width='25%' bgcolor=#008000 > </td><td bgcolor=#FFFFFF > </td>"},
           {});
    large.quotaFlag = 2;
    Expect(Render(theme, MakeObject<SiteChannel>(u"c", large)), {}, {"width='25%'"});
}

TEST_F(SitePage, KeepsTheFolderInsideItsQuotes) {
    SetFolder("x\"></script>\n");
    Expect(Render(nullptr, nullptr),
           {R"(src=\"x&quot;&gt;&lt;/script&gt;\n\\minhot.gif\")", "background=\"x&quot;&gt;&lt;/script&gt;"},
           {"x\">"});
}

// By the rules of HTML: of the controls only the blanks may stand in a page, and no reference may stand for the others
// (one to NUL or to C1 means another character, one to any other is an error), so U+FFFD stands in for each.
TEST_F(SitePage, WritesNoControlOrNoncharacterThatAPageMayNotHold) {
    const std::string replacement = "\uFFFD";
    const struct {
        char16_t character;
        std::string written;
    } cases[] = {
        {0x00, replacement},   {0x01, replacement},   {0x07, replacement},   {0x08, replacement}, {u'\t', "\t"},
        {u'\n', "\n"},         {0x0B, replacement},   {u'\f', "\f"},         {u'\r', "\r"},       {0x0E, replacement},
        {0x1B, replacement},   {0x1F, replacement},   {0x7F, replacement},   {0x80, replacement}, {0x85, replacement},
        {0x9F, replacement},   {u' ', " "},           {0xA0, "\u00A0"},      {u'~', "~"},         {0xFFFD, replacement},
        {0xFDCF, "\uFDCF"},    {0xFDD0, replacement}, {0xFDEF, replacement}, {0xFDF0, "\uFDF0"},  {0xFFFE, replacement},
        {0xFFFF, replacement},
    };
    for (const auto& [character, written] : cases) {
        SCOPED_TRACE(static_cast<int>(character));
        const std::u16string name = std::u16string(u"before") + character + u"<after>";
        Expect(Render(nullptr, MakeObject<SiteTheme>(name)), {"<B>before" + written + "&lt;after&gt;</B>"}, {});
    }

    // The last two of every plane beyond the first are noncharacters too.
    for (const auto& [character, written] : {std::pair<std::u16string, std::string>{u"\U0001FFFD", "\U0001FFFD"},
                                             {u"\U0001FFFE", replacement},
                                             {u"\U0001FFFF", replacement},
                                             {u"\U0010FFFF", replacement}}) {
        const std::u16string name = u"before" + character + u"<after>";
        Expect(Render(nullptr, MakeObject<SiteTheme>(name)), {"<B>before" + written + "&lt;after&gt;</B>"}, {});
    }

    // The folder, a text of the registry, stands in attributes, one of them inside a script's literal.
    SetFolder(std::string("C:\\a") + '\x01' + "b" + '\x7F' + "c");
    const std::string folder = "a" + replacement + "b" + replacement + "c";
    Expect(Render(nullptr, nullptr),
           {"background=\"C:\\" + folder + "\\PublishA.gif\"", "src=\\\"C:\\\\" + folder + "\\\\pluscold.gif\\\""}, {});
}

TEST_F(SitePage, AppendsPagesAndHandsOutNoneOnFailure) {
    const auto renderer = CreateComponent<ISiteHTMLRenderer>(CLSID_SiteHTMLRenderer);
    std::u16string first, html;
    ASSERT_EQ(renderer->RenderHTML(nullptr, nullptr, first), S_OK);
    EXPECT_EQ(renderer->RenderHTML(nullptr, MakeObject<SiteTheme>(u"").Get(), html), E_ACCESSDENIED);
    ASSERT_EQ(renderer->RenderHTML(nullptr, nullptr, html), S_OK);
    EXPECT_TRUE(html == first + first);

    Check(Key().DeleteValue("publisher"));
    EXPECT_EQ(renderer->RenderHTML(nullptr, nullptr, html), ToResult(SystemError::FileNotFound));
    EXPECT_TRUE(html.empty());
}

}  // namespace
