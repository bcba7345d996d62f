// How the publishing service reports the compile that it runs.
#pragma once

#include <Quellan/IZDocSite.h>

inline constexpr CLSID CLSID_SitePublishNotifier = MakeGuid("{6FED0239-8765-48A1-A57B-F6CAFCF0C699}");
inline constexpr IID IID_IPublishNotifierCB = MakeGuid("{33A37BB4-9B34-45F7-ABF5-BDBDB79C0F24}");
inline constexpr IID IID_IPublishNotifierFactory = MakeGuid("{5A5A8C43-CA60-4C8A-8091-E8DAA43587FB}");

enum class PublishStep : DWORD {
    ParsingBegin = 1,
    ParsingEnd = 2,
    CompileBegin = 3,
    ClassBegin = 4,   // with its name
    MethodBegin = 5,  // with its name
    MethodEnd = 6,
    ClassEnd = 7,
    CompileEnd = 8,
    GrabbingBegin = 9,  // with a count
    GrabbingEnd = 11,
    LinkBegin = 12,
    LinkEnd = 13,
};

// Ours passes what it hears to the views of the site document, as Hint::CompileProgress.
struct IPublishNotifierCB : IUnknown {
    static constexpr const IID& kId = IID_IPublishNotifierCB;

    virtual HRESULT OnProgress(PublishStep step, const VARIANT& value) = 0;
    virtual HRESULT OnError(std::uint16_t code, LONG line, LONG column, const BSTR& text) = 0;
    virtual HRESULT OnWarning(std::uint16_t code, LONG line, LONG column, const BSTR& text) = 0;
    // Ours answers E_NOTIMPL.
    virtual HRESULT OnResourceRequest(const BSTR&, std::uint64_t, std::uint64_t, double, double, std::int16_t*) = 0;
};

// Found in the site document's factory container under `kPublishNotifierFactory`.
struct IPublishNotifierFactory : IComFactory {
    static constexpr const IID& kId = IID_IPublishNotifierFactory;
    using Extends = IComFactory;

    virtual HRESULT CreateNewPublishNotifier(TComPtr<IPublishNotifierCB>& notifier) = 0;
};
