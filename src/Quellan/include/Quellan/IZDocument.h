#pragma once

#include <platform/Unknown.h>

#include <optional>
#include <string>

inline constexpr IID IID_IZDocument = MakeGuid("{E38AF278-354D-11D4-8F3B-0050DAB81EE1}");

// What every document has. It also answers IViewSubscribtion, and belongs to the user-interface thread.
struct IZDocument : IUnknown {
    static constexpr const IID& kId = IID_IZDocument;

    virtual std::string GetName() const = 0;
    virtual void SetName(std::string name) = 0;
    // Empty for a document that has no file yet.
    virtual std::string GetPath() const = 0;
    virtual void SetPath(std::string path) = 0;

    // A scene document goes by its history alone, whatever the flag is set to.
    virtual bool IsModified() const = 0;
    virtual void SetModifiedFlag(bool modified) = 0;

    // These two replace the contents without telling the views.
    virtual HRESULT OnNewDocument() = 0;
    virtual HRESULT OnOpenDocument(const std::string& path) = 0;
    // Releases the views and the contents.
    virtual HRESULT OnCloseDocument() = 0;
    // Without a path, to the document's own.
    virtual HRESULT OnSaveDocument(const std::optional<std::string>& path) = 0;

    virtual HRESULT InitContents() = 0;
    virtual HRESULT DeleteContents() = 0;
};
