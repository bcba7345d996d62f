#include "site/SitePublishNotifier.h"

#include <Mordane/ComFactory.h>
#include <Mordane/Exception.h>
#include <platform/Text.h>

namespace {

BSTR AsText(const VARIANT& value) {
    if (const auto* text = std::get_if<BSTR>(&value)) return *text;
    if (const auto* number = std::get_if<LONG>(&value)) return platform::ToUtf16(std::to_string(*number));
    if (const auto* truth = std::get_if<bool>(&value)) return *truth ? u"-1" : u"0";
    return u"";
}

// One that is made by class id has no factory, and so nobody to tell.
class cSitePublishNotifier final : public TImplements<CComBase, IPublishNotifierCB> {
public:
    explicit cSitePublishNotifier(IPublishNotifierFactory* factory = nullptr)
        : m_factory(factory), m_views(FindService<IViewSubscribtion>(factory, SID_SDocument)) {}

    HRESULT OnProgress(PublishStep step, const VARIANT& value) override {
        return Guarded(IID_IPublishNotifierCB, [&] {
            switch (step) {
                case PublishStep::ParsingBegin:
                    m_className = m_methodName = std::nullopt;
                    Send({CompileProgress::Begin});
                    break;
                case PublishStep::CompileBegin: ShowValidationView(); break;
                case PublishStep::ClassBegin: m_className = AsText(value); break;
                case PublishStep::MethodBegin: m_methodName = AsText(value); break;
                case PublishStep::ParsingEnd:
                case PublishStep::CompileEnd:
                case PublishStep::LinkEnd: Send({CompileProgress::StageEnded}); break;
                default: break;
            }
        });
    }

    HRESULT OnError(std::uint16_t code, LONG line, LONG column, const BSTR& text) override {
        return SendDiagnostic(CompileProgress::Error, code, line, column, text);
    }

    HRESULT OnWarning(std::uint16_t code, LONG line, LONG column, const BSTR& text) override {
        return SendDiagnostic(CompileProgress::Warning, code, line, column, text);
    }

    HRESULT OnResourceRequest(const BSTR&, std::uint64_t, std::uint64_t, double, double, std::int16_t*) override {
        return E_NOTIMPL;
    }

private:
    void ShowValidationView() const {
        if (const auto frame = FindService<IZSiteFrameWnd>(m_factory.Get(), SID_SFrameWnd)) frame->ShowValidationView();
    }

    HRESULT SendDiagnostic(CompileProgress kind, std::uint16_t code, LONG line, LONG column, const BSTR& text) const {
        return Guarded(IID_IPublishNotifierCB, [&] {
            Send({kind, text, m_className, m_methodName, line, column, code});
        });
    }

    void Send(const tHintCompileProgress& progress) const {
        if (m_views) m_views->UpdateAllViews(Hint::CompileProgress, &progress, nullptr);
    }

    const TComPtr<IPublishNotifierFactory> m_factory;
    const TComPtr<IViewSubscribtion> m_views;
    BSTR m_className;
    BSTR m_methodName;
};

CComFactory g_factory(CLSID_SitePublishNotifier, CComFactory::Create<cSitePublishNotifier>,
                      "Corvath.SitePublishNotifier", "Corvath.SitePublishNotifier.1",
                      "PublishNotifier de publication de la gestion de site");

}  // namespace

HRESULT cSitePublishNotifierFactory::CreateNewPublishNotifier(TComPtr<IPublishNotifierCB>& notifier) {
    return Guarded(IID_IPublishNotifierFactory, [&] { notifier = MakeObject<cSitePublishNotifier>(this); });
}
