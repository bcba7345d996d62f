#pragma once

#include <optional>
#include <vector>

#include "framework/objects/Transaction.h"
#include "framework/streams/MemoryBitStream.h"
#include "framework/values/WString.h"

namespace gelvan {

class cClassLibrary;
class cCompileErrors;
class cNamedValueSet;
class cSymbolTable;
class cXmlDocument;

// One run of the compiler over one document, inside the context of that compile. It appends itself to the context's
// transaction manager, whose Commit or RollBack closes the change sets that the run opened.
class cBuildJob final : public cTransaction {
public:
    cBuildJob(cWString documentPath, bool systemMode);
    ~cBuildJob() override;

    // Loads the document and takes its stream. A failure becomes the job's status and is thrown.
    tErrorID Run();
    // The stream of a successful run.
    tStreamBytes TakeOutput() { return std::move(m_output); }

    void Commit() override;
    void RollBack() override;

private:
    tErrorID Load();
    void Link();
    void EndChangeSets(bool keep);
    void ResetPosition(bool libraryWasIdle);

    cWString m_documentPath;
    bool m_systemMode;

    cCompileErrors& m_errors;
    cClassLibrary& m_library;
    cNamedValueSet& m_namedValues;
    cSymbolTable& m_symbols;
    std::optional<std::uint32_t> m_libraryKey;
    std::optional<std::uint32_t> m_namedValuesKey;

    tInterfacePtr<cXmlDocument> m_document;
    tStreamBytes m_output;
};

}  // namespace gelvan
