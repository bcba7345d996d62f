#pragma once

#include <Quellan/Hints.h>
#include <platform/Unknown.h>

inline constexpr IID IID_IView = MakeGuid("{C518E100-3607-11D4-8F3C-0050DAB81EE1}");
inline constexpr IID IID_IViewSubscribtion = MakeGuid("{C518E101-3607-11D4-8F3C-0050DAB81EE1}");

// The service under which a site offers its document.
inline constexpr GUID SID_SDocument = MakeGuid("{6062246B-CCEC-4816-8D78-F76114A787BE}");

// Something that shows a document.
struct IView : IUnknown {
    static constexpr const IID& kId = IID_IView;

    // Must not edit the document. An exception undoes the edit that is being announced, and fails it; the views that
    // heard of the edit then hear of its reversal. Once the edit stands, when the modified state is announced, an
    // exception is logged and shown to the user instead, and the other views are told all the same.
    virtual void Update(Hint hint, const void* data) = 0;

    // For the view's frame; documents call neither.
    virtual void ActivateFrame() = 0;
    virtual void InitialUpdate() = 0;
};

// A place in a walk over views or documents. It stays good when the list changes.
enum class ListPosition : std::uint64_t { End };

// The views of a document, newest first. The document holds a reference to each until it is removed or the document
// closes. Any thread may call, and a view may add and remove views while it is being updated.
struct IViewSubscribtion : IUnknown {
    static constexpr const IID& kId = IID_IViewSubscribtion;

    // Reaches every view but the sender, which may be null. What a view raises passes to the caller.
    virtual void UpdateAllViews(Hint hint, const void* data, IView* sender) = 0;

    virtual HRESULT AddView(IView* view) = 0;
    // Nothing happens for a view that is not subscribed.
    virtual void RemoveView(IView* view) = 0;

    virtual ListPosition EnumFirstView() const = 0;
    // The view at the position, which moves on; null at the end.
    virtual IView* EnumNextView(ListPosition& position) const = 0;
};
