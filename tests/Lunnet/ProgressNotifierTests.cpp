#include <Gelvan/ProgressNotification.h>
#include <Lunnet/ProgressNotifierId.h>
#include <support/Files.h>
#include <support/compiler/Compile.h>
#include <support/documents/RecordingView.h>
#include <support/documents/SceneDocument.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace test;

namespace {

struct Diagnostic final : TImplements<CComBase, ICompilerError> {
    LONG GetLine() override { return 3; }
    LONG GetColumn() override { return 5; }
    std::uint16_t GetNumber() override { return 7; }
    const char16_t* GetText() override { return u"m"; }
};

// A site that is not the document, but offers it.
struct Provider final : TImplements<CComBase, IServiceProvider> {
    HRESULT QueryService(const GUID& service, const IID& iid, void** out) override {
        return document && service == SID_SDocument ? document->QueryInterface(iid, out) : E_FAIL;
    }

    IUnknown* document = nullptr;
};

class ProgressNotifier : public testing::Test {
protected:
    const SceneDocument scene;
    const TComPtr<RecordingView> view = RecordingView::Of(*scene);
    const TComPtr<ZSProgressNotificationCB> notifier =
        CreateComponent<ZSProgressNotificationCB>(CLSID_ProgressNotifier);
    const TComPtr<IObjectWithSite> sited = Query<IObjectWithSite>(notifier);
    const TComPtr<Diagnostic> diagnostic = MakeObject<Diagnostic>();
};

TEST_F(ProgressNotifier, RelaysStagesAndDiagnosticsWithTheLastNames) {
    ASSERT_EQ(sited->SetSite(&*scene), S_OK);
    notifier->OnCompileClassBegin(u"Stale");
    notifier->OnZEMLParsingBegin();
    notifier->OnWarning(diagnostic.Get());
    notifier->OnZEMLParsingEnd();
    notifier->OnCompileBegin();
    std::u16string name = u"Method";
    notifier->OnCompileMethodBegin(name.c_str());
    notifier->OnCompileMethodEnd();
    name = u"Class";
    notifier->OnCompileClassBegin(name.c_str());
    notifier->OnCompileClassEnd();
    name = u"Reused";
    notifier->OnError(diagnostic.Get());
    notifier->OnCompileEnd();
    notifier->OnGrabbingBegin(1);
    notifier->OnGrabbingEnd();
    notifier->OnLinkBegin();
    notifier->OnLinkEnd();
    notifier->OnCompileMethodBegin(nullptr);
    notifier->OnError(diagnostic.Get());

    const std::vector<tHintCompileProgress> expected = {
        {CompileProgress::Begin},
        {CompileProgress::Warning, u"m", std::nullopt, std::nullopt, 3, 5, 7},
        {CompileProgress::StageEnded},
        {CompileProgress::Error, u"m", u"Class", u"Method", 3, 5, 7},
        {CompileProgress::StageEnded},
        {CompileProgress::StageEnded},
        {CompileProgress::Error, u"m", u"Class", std::nullopt, 3, 5, 7},
    };
    EXPECT_EQ(view->progress, expected);
}

TEST_F(ProgressNotifier, HoldsOnlyItsLatestSite) {
    const std::uint32_t unsited = References(*scene);
    const auto provider = MakeObject<Provider>();
    provider->document = &*scene;
    EXPECT_EQ(sited->SetSite(&*scene), S_OK);
    EXPECT_EQ(sited->SetSite(provider.Get()), S_OK);
    EXPECT_EQ(References(*scene), unsited + 1);
    notifier->OnLinkEnd();

    provider->document = nullptr;
    EXPECT_EQ(sited->SetSite(provider.Get()), E_FAIL);
    EXPECT_EQ(sited->SetSite(diagnostic.Get()), E_NOINTERFACE);
    EXPECT_EQ(References(*scene), unsited);
    notifier->OnLinkEnd();
    EXPECT_EQ(view->TakeHints(), "20");

    void* untouched = this;
    EXPECT_EQ(sited->GetSite(IID_IUnknown, &untouched), E_NOTIMPL);
    EXPECT_EQ(untouched, this);
}

TEST_F(ProgressNotifier, KeepsAViewsFailureFromTheCompiler) {
    ASSERT_EQ(sited->SetSite(&*scene), S_OK);
    view->failAt = 1;
    EXPECT_NO_THROW(notifier->OnError(diagnostic.Get()));
    EXPECT_EQ(view->TakeHints(), "20");
}

TEST_F(ProgressNotifier, RelaysARealCompileFromItsThread) {
    const CompilerLibrary library;
    const auto compile = [&](const std::string& path) {
        HRESULT result = E_UNEXPECTED;
        std::thread([&] {
            result = library.CreateCompiler()->Compile(platform::ToUtf16(path).c_str(), notifier.Get(), u"");
        }).join();
        return std::pair(result, std::exchange(view->progress, {}));
    };
    const tHintCompileProgress begin{CompileProgress::Begin}, stage{CompileProgress::StageEnded};
    ASSERT_EQ(sited->SetSite(&*scene), S_OK);

    ASSERT_EQ(scene->Serialize(ScratchPath("valid.zeml")), S_OK);
    EXPECT_EQ(compile(ScratchPath("valid.zeml")), std::pair(S_OK, std::vector{begin, stage, stage, stage}));

    const std::string faulty = WriteFile(ScratchPath("faulty.zeml"), Document("1.2", R"(
        <CLASS_DECLARE name="Lamp"><MESSAGE name="Light">
            <CODE>long a = 1;
  long b = gone;</CODE>
        </MESSAGE></CLASS_DECLARE>)"));
    // The position is that of the first character not yet read, in the file.
    const tHintCompileProgress error{
        CompileProgress::Error, u"Unknown symbol 'gone'.", u"Lamp", u"Light", 6, 17, 0xA003};
    const auto [result, progress] = compile(faulty);
    EXPECT_EQ(result, E_FAIL);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), error), 1);

    ASSERT_EQ(sited->SetSite(nullptr), S_OK);
    EXPECT_TRUE(compile(faulty).second.empty());
}

}  // namespace
