#include <Gelvan/ProgressNotification.h>
#include <Lunnet/ProgressNotifierId.h>
#include <Mordane/ComFactory.h>
#include <Mordane/ErrorLog.h>
#include <Quellan/IView.h>

namespace {

BSTR Copy(const char16_t* text) {
    return text ? BSTR(text) : std::nullopt;
}

class CProgressNotifier final : public TImplements<CComBase, ZSProgressNotificationCB, IObjectWithSite> {
public:
    HRESULT SetSite(IUnknown* site) override { return Initialize(site); }
    HRESULT GetSite(const IID&, void**) override { return E_NOTIMPL; }

    void OnError(ICompilerError* error) override { SendDiagnostic(CompileProgress::Error, *error); }
    void OnWarning(ICompilerError* warning) override { SendDiagnostic(CompileProgress::Warning, *warning); }

    void OnZEMLParsingBegin() override {
        ForgetNames();
        Send({CompileProgress::Begin});
    }
    void OnZEMLParsingEnd() override { Send({CompileProgress::StageEnded}); }
    void OnCompileBegin() override {}
    void OnCompileClassBegin(const char16_t* className) override { m_className = Copy(className); }
    void OnCompileMethodBegin(const char16_t* methodName) override { m_methodName = Copy(methodName); }
    void OnCompileMethodEnd() override {}
    void OnCompileClassEnd() override {}
    void OnCompileEnd() override { Send({CompileProgress::StageEnded}); }
    void OnGrabbingBegin(std::uint32_t) override {}
    void OnGrabbingEnd() override {}
    void OnLinkBegin() override {}
    void OnLinkEnd() override { Send({CompileProgress::StageEnded}); }

private:
    HRESULT Initialize(IUnknown* site) {
        // The old sink may be what keeps the site alive.
        const TComPtr<IViewSubscribtion> previous = std::move(m_sink);
        if (!site) return S_OK;
        ForgetNames();
        if (const auto provider = Query<IServiceProvider>(site)) {
            return provider->QueryService(SID_SDocument, IID_IViewSubscribtion, m_sink.PutVoid());
        }
        return site->QueryInterface(IID_IViewSubscribtion, m_sink.PutVoid());
    }

    void ForgetNames() { m_className = m_methodName = std::nullopt; }

    // With the place in the compiled document, where the compiler knows it, so that a view need not work it out.
    void SendDiagnostic(CompileProgress kind, ICompilerError& diagnostic) const {
        const auto place = Query<ICompilerErrorPlace>(&diagnostic);
        Send({kind, Copy(diagnostic.GetText()), m_className, m_methodName,
              place ? place->GetDocumentLine() : diagnostic.GetLine(),
              place ? place->GetDocumentColumn() : diagnostic.GetColumn(), diagnostic.GetNumber()});
    }

    void Send(const tHintCompileProgress& progress) const {
        if (!m_sink) return;
        try {
            m_sink->UpdateAllViews(Hint::CompileProgress, &progress, nullptr);
        } catch (...) {
            // A view's trouble must not unwind through the compiler.
            WmxLogExHelper(WmxCurrentException(), __LINE__, "ProgressNotifier", "Updating views");
        }
    }

    TComPtr<IViewSubscribtion> m_sink;
    // These outlast the ends of their class and method: a diagnostic may come later.
    BSTR m_className;
    BSTR m_methodName;
};

CComFactory g_factory(CLSID_ProgressNotifier, CComFactory::Create<CProgressNotifier>, "corvath.progressnotifier", "",
                      "corvath.progressnotifier");

}  // namespace
