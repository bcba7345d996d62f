#include "compiler/job/BuildJob.h"

#include "compiler/job/CompileErrors.h"
#include "compiler/symbols/ClassLibrary.h"
#include "compiler/symbols/SymbolTable.h"
#include "framework/objects/Services.h"
#include "framework/values/NamedValueSet.h"
#include "xml/DocumentLoader.h"
#include "xml/VersionSelector.h"
#include "xml/elements/RecordKinds.h"

namespace gelvan {

cBuildJob::cBuildJob(cWString documentPath, bool systemMode)
    : m_documentPath(std::move(documentPath)),
      m_systemMode(systemMode),
      m_errors(GetService<cCompileErrors>()),
      m_library(GetService<cClassLibrary>()),
      m_namedValues(GetService<cNamedValueSet>()),
      m_symbols(GetService<cSymbolTable>()) {}

cBuildJob::~cBuildJob() = default;

tErrorID cBuildJob::Run() {
    try {
        ThrowIfFailed(Append());
        SetStatus(ThrowIfFailed(Load()));
        Link();
    } catch (const tErrorID& failure) {
        SetStatus(failure);
        throw;
    }
    m_symbols.ClearClassAndMethod();
    return GetStatus();
}

tErrorID cBuildJob::Load() {
    if (m_systemMode) GetService<cVersionSelector>().SetVersion(u"1.2");
    m_library.SetHighIdBase(m_systemMode);
    m_libraryKey = m_library.BeginChanges(false).Value();
    m_namedValuesKey = m_namedValues.Lock().Value();
    ThrowIfFailed(m_library.DeclareScope(m_documentPath));

    tLoadResult loaded = GetService<cDocumentLoader>().Load(m_documentPath, m_documentPath);
    m_document = std::move(loaded.document);
    return loaded.status;
}

void cBuildJob::Link() {
    m_errors.OnLinkBegin();
    cStreamHandle* stream = m_document->Write();
    // An element may only find out while it writes that a value does not fit its field.
    if (!stream || m_errors.GetErrorCount() != 0) throw errors::CompileErrorsOccurred;
    if (stream->GetSizeInBytes() > kMaxOutputSize) throw tOversizeError(stream->GetSizeInBytes(), kMaxOutputSize);
    const tByteCount size = stream->GetSizeInBytes();
    m_output = stream->DetachBuffer();
    m_output.resize(size);
    m_errors.OnLinkEnd();
}

void cBuildJob::Commit() {
    // The document goes while the library shows what it held before, so that its elements take nothing with them.
    const bool idle = m_library.IsIdle();
    if (!idle) {
        m_library.SwapToSaved();
        m_symbols.Reselect();
    }
    m_document.Release();
    if (!idle) m_library.SwapToCurrent();

    ResetPosition(idle);
    EndChangeSets(true);
    m_errors.ResetCounts();
    m_library.RemoveScope(m_documentPath);
}

void cBuildJob::RollBack() {
    m_document.Release();
    const bool idle = m_library.IsIdle();
    EndChangeSets(false);
    ResetPosition(idle);
    m_errors.ResetCounts();
}

void cBuildJob::EndChangeSets(bool keep) {
    if (const auto key = std::exchange(m_libraryKey, std::nullopt)) m_library.EndChanges(*key, keep);
    if (const auto key = std::exchange(m_namedValuesKey, std::nullopt)) m_namedValues.Unlock(*key, keep);
}

void cBuildJob::ResetPosition(bool libraryWasIdle) {
    if (libraryWasIdle) {
        m_symbols.SelectScope({});
    } else {
        m_symbols.Reselect();
    }
}

}  // namespace gelvan
