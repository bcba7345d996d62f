#pragma once

#include <optional>
#include <vector>

#include "xml/XmlDocument.h"

namespace gelvan {

// The outcome of loading. After errors that were not fatal there is both a failed status and a document.
struct tLoadResult {
    tErrorID status;
    tInterfacePtr<cXmlDocument> document;
};

// Turns a ZEML file into a document: parses it, compiles the scripts of its classes, and resolves the names that its
// views use. One loader serves the whole process; between Start and Stop it only reads its own fields.
class cDocumentLoader final : public TObject<InterfaceId::DocumentLoader> {
public:
    static constexpr ClassId kClassId = ClassId::DocumentLoader;

    // Reads the DTDs that the settings name. Fails when the ordinary one cannot be read.
    [[nodiscard]] tErrorID Start();
    void Stop();

    // Loads in the calling thread's compile, into the scope that the class library keeps as `sourceName`. Everything
    // wrong with the document is reported to the compile's diagnostics, and gives ParsingErrorsOccurred or
    // CompileErrorsOccurred. A dynamic block may not hold BEGIN_STREAM or TEMPLATE.
    tLoadResult Load(cWStringView sourceName, cWStringView path, bool dynamicBlock = false) const;

    // Whether the document that the calling thread is loading has had its one BACKGROUND.
    static bool HasBackground();
    static void SetHasBackground();

private:
    std::optional<std::vector<std::uint8_t>> m_zemlDtd;
    std::optional<std::vector<std::uint8_t>> m_systemDtd;  // for a compile in the system mode
};

}  // namespace gelvan
