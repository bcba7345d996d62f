#include "compiler/job/CompilerObject.h"

#include <platform/ScopeExit.h>

#include <new>

#include "compiler/job/BuildJob.h"
#include "compiler/job/CompileErrors.h"
#include "framework/objects/Kernel.h"
#include "framework/objects/Services.h"

namespace gelvan {
namespace {

// Reports the exception that is being handled, so that no compile fails without saying why.
void ReportCurrentException(cCompileErrors& diagnostics) {
    try {
        throw;
    } catch (const tOversizeError& oversize) {
        diagnostics.Report(oversize, oversize.size, oversize.maximum);
    } catch (const tErrorID& status) {
        if (diagnostics.GetErrorCount() == 0) diagnostics.Report(status);
    } catch (const std::bad_alloc&) {
        diagnostics.Report(errors::MemoryFull);
    } catch (...) {
        diagnostics.Report(errors::UnexpectedException);
    }
}

}  // namespace

HRESULT cGelvan::Compile(const char16_t* documentPath, ZSProgressNotificationCB* callback, const char16_t* folder) {
    if (!documentPath || *documentPath == 0) return E_FAIL;
    m_output = tStreamBytes();
    try {
        const cScopedContext context;
        CurrentContext().SetCompilePath(FromPointer(folder));
        Build(documentPath, callback);
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

void cGelvan::Build(cWString documentPath, ZSProgressNotificationCB* callback) {
    cTransactionManager& transactions = GetService<cTransactionManager>();
    cCompileErrors& diagnostics = GetService<cCompileErrors>();
    ThrowIfFailed(diagnostics.SetCallback(callback));
    transactions.Begin(true);
    const platform::ScopeExit unlessCommitted([&] { transactions.RollBack(); });
    try {
        const auto job = MakeObject<cBuildJob>(std::move(documentPath), m_systemMode);
        job->Run();
        transactions.Commit();
        m_output = job->TakeOutput();
    } catch (...) {
        ReportCurrentException(diagnostics);
        throw;
    }
}

HRESULT cGelvan::GetOutput(const std::uint8_t** buffer, DWORD* size) {
    if (!buffer || !size) return E_POINTER;
    *buffer = m_output.empty() ? nullptr : m_output.data();
    *size = static_cast<DWORD>(m_output.size());
    return m_output.empty() ? E_FAIL : S_OK;
}

HRESULT cGelvan::SetMode(bool systemMode) {
    m_systemMode = systemMode;
    return S_OK;
}

}  // namespace gelvan
