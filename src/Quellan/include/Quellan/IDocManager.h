#pragma once

#include <Quellan/IView.h>
#include <Quellan/IZDocument.h>

inline constexpr CLSID CLSID_DocManager = MakeGuid("{0814D923-8EAC-4564-BC46-29D29A33DD55}");
inline constexpr IID IID_IDocManager = MakeGuid("{62E1CF80-364B-11D4-8F3D-0050DAB81EE1}");

// Opens, saves and closes documents. All managers share one list of the open ones, which holds a reference to each.
struct IDocManager : IUnknown {
    static constexpr const IID& kId = IID_IDocManager;

    // Does nothing.
    virtual HRESULT DeleteContent() = 0;

    // Makes a document of that class: from the file, or without a path a new one.
    virtual HRESULT OpenDocument(const CLSID& clsid, const std::optional<std::string>& path,
                                 TComPtr<IZDocument>& document) = 0;
    // Without a path, to the document's own.
    virtual HRESULT SaveDocument(IZDocument& document, const std::optional<std::string>& path) = 0;
    // Asks nobody about unsaved changes. A document that is not open is E_INVALIDARG.
    virtual HRESULT CloseDocument(IZDocument& document) = 0;

    virtual std::string GetDocumentPath(IZDocument& document) const = 0;
    virtual bool IsModified(IZDocument& document) const = 0;

    virtual std::size_t GetDocumentCount() const = 0;
    // Newest first. Going on from the end is E_INVALIDARG.
    virtual ListPosition EnumFirstDocument() const = 0;
    virtual HRESULT EnumNextDocument(ListPosition& position, TComPtr<IZDocument>& document) const = 0;
};
