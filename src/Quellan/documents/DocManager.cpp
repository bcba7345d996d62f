#include <Mordane/ComFactory.h>
#include <Mordane/Components.h>
#include <Quellan/IDocManager.h>

#include "documents/NewestFirstList.h"

namespace {

// Never destroyed: a document that is still open at exit holds views whose windows may be gone by then.
TNewestFirstList<IZDocument>& OpenDocuments() {
    static auto& documents = *new TNewestFirstList<IZDocument>;
    return documents;
}

class CDocManager final : public TImplements<CComBase, IDocManager> {
public:
    HRESULT DeleteContent() override { return S_OK; }

    HRESULT OpenDocument(const CLSID& clsid, const std::optional<std::string>& path,
                         TComPtr<IZDocument>& document) override {
        return Guarded(IID_IDocManager, [&] {
            document.Reset();
            const auto opened = CreateComponent<IZDocument>(clsid);
            Check(path ? opened->OnOpenDocument(*path) : opened->OnNewDocument());
            OpenDocuments().Add(opened);
            document = opened;
        });
    }

    HRESULT SaveDocument(IZDocument& document, const std::optional<std::string>& path) override {
        return Guarded(IID_IDocManager, [&] { Check(document.OnSaveDocument(path)); });
    }

    HRESULT CloseDocument(IZDocument& document) override {
        return Guarded(IID_IDocManager, [&] {
            if (!OpenDocuments().Contains(&document)) WmxThrow(E_INVALIDARG);
            // However this ends, the document is of no more use and leaves the list.
            document.OnCloseDocument();
            OpenDocuments().Remove(&document);
        });
    }

    std::string GetDocumentPath(IZDocument& document) const override { return document.GetPath(); }
    bool IsModified(IZDocument& document) const override { return document.IsModified(); }

    std::size_t GetDocumentCount() const override { return OpenDocuments().Size(); }
    ListPosition EnumFirstDocument() const override { return OpenDocuments().First(); }

    HRESULT EnumNextDocument(ListPosition& position, TComPtr<IZDocument>& document) const override {
        return Guarded(IID_IDocManager, [&] {
            document = OpenDocuments().Next(position);
            if (!document) WmxThrow(E_INVALIDARG);
        });
    }
};

CComFactory g_factory(CLSID_DocManager, CComFactory::Create<CDocManager>, "Corvath.DocManager", "Corvath.DocManager.1",
                      "Corvath document manager");

}  // namespace
