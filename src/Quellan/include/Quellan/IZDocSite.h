// The document behind the site management window, and the objects that it ties together.
#pragma once

#include <Quellan/IView.h>
#include <Quellan/SiteModel.h>

inline constexpr CLSID CLSID_DOCUMENTSITE = MakeGuid("{9EF07F1C-D1F1-487E-ADAE-6DC05D1FD461}");
inline constexpr CLSID CLSID_SiteFactoryContainer = MakeGuid("{4292DBC4-AF6F-4CDD-A24F-BEFABC27C9A2}");
inline constexpr CLSID CLSID_SiteHTMLRenderer = MakeGuid("{15FC4029-2659-408D-8507-43B30CDB58AE}");
inline constexpr IID IID_IZDocSite = MakeGuid("{A9413AF3-9D04-4383-B09B-7B52FC7FD874}");
inline constexpr IID IID_IZSiteFrameWnd = MakeGuid("{FCBB6A3D-60AD-43D9-A93C-18EBE4929244}");
inline constexpr IID IID_IComFactory = MakeGuid("{2FA64BA6-61FD-4936-ADF5-A7BCBD0CAAF7}");
inline constexpr IID IID_IComFactoryContainer = MakeGuid("{EDB13CC4-CE60-4A57-B71E-714B242FD1C4}");
inline constexpr IID IID_ISiteHTMLRenderer = MakeGuid("{B6744B38-F59F-4633-B0DC-1862251A79C3}");

// The services of the site document, beside SID_SDocument.
inline constexpr GUID SID_SSiteCnxContainer = MakeGuid("{66F84BB7-A480-4C98-B2C6-2F3AD4436213}");
inline constexpr GUID SID_SFactoryContainer = MakeGuid("{3998ADE1-2090-463D-ABD8-31A5B88BC1AC}");
inline constexpr GUID SID_SFrameWnd = MakeGuid("{4E8450B0-C912-4249-A82C-BD11832C088A}");
// Hands out an IDocManager, whichever interface is asked for.
inline constexpr GUID SID_SDocumentManager = MakeGuid("{F4F37A09-8943-415F-B698-3BEF815D20A8}");

// The names under which factories can be found again. They ignore case.
inline constexpr std::u16string_view kPublishDialogFactory = u"PublishDialog";
inline constexpr std::u16string_view kPublishNotifierFactory = u"PublishNotifier";

struct IZSiteFrameWnd : IUnknown {
    static constexpr const IID& kId = IID_IZSiteFrameWnd;

    virtual HRESULT ShowValidationView() = 0;
};

// Marks a factory, which must also answer IObjectWithSite.
struct IComFactory : IUnknown {
    static constexpr const IID& kId = IID_IComFactory;
};

struct IComFactoryContainer : IUnknown {
    static constexpr const IID& kId = IID_IComFactoryContainer;

    // Sites the factory until the container goes or another factory takes its name. Any name is accepted.
    virtual HRESULT AddFactory(std::u16string_view name, IComFactory& factory) = 0;
    // E_FAIL unless a factory was added under that name and it is one of the two above.
    virtual HRESULT FindFactory(std::u16string_view name, TComPtr<IComFactory>& factory) = 0;
};

// It also answers IZDocument, IViewSubscribtion, IServiceProvider and IOleContainer. It cannot be created without the
// site model.
struct IZDocSite : IUnknown {
    static constexpr const IID& kId = IID_IZDocSite;

    virtual HRESULT GetCnxContainer(TComPtr<ISiteCnxContainer>& container) = 0;
    virtual HRESULT GetFactoryContainer(TComPtr<IComFactoryContainer>& container) = 0;
    // Holds a reference, so a frame takes itself back with null before it goes.
    virtual HRESULT SetFrame(IZSiteFrameWnd* frame) = 0;
};

// Writes the page that describes an item of the site model. Make one for each page: a second is appended to the first.
struct ISiteHTMLRenderer : IUnknown {
    static constexpr const IID& kId = IID_ISiteHTMLRenderer;

    // The context is what holds the item. Either may be null.
    virtual HRESULT RenderHTML(IUnknown* context, IUnknown* item, std::u16string& html) = 0;
};
