#include "xml/declarations/BitmapDeclaration.h"

#include "compiler/job/CompileErrors.h"
#include "compiler/symbols/Constant.h"
#include "framework/objects/Services.h"
#include "xml/catalogs/ObjectCatalogs.h"

namespace gelvan {

cBitmapDeclaration::cBitmapDeclaration()
    : m_diagnostics(GetService<cCompileErrors>()), m_types(cCompilerObjectCatalog::GetTypeService()) {
    m_trigger.SetByte(kDefaultTrigger);
}

std::uint8_t cBitmapDeclaration::GetTrigger(tAttributeTexts texts) const {
    return m_trigger.GetByte(texts, m_types);
}

tErrorID cBitmapDeclaration::SetTrigger(cWStringView text) {
    return m_trigger.SetByte(text, m_types).Failed() ? errors::InvalidBuildValue : errors::NoError;
}

void cBitmapDeclaration::SetTriggerAttribute(std::uint32_t index) {
    m_trigger.SetIndexed();
    m_trigger.SetIndex(index);
}

tErrorID cBitmapDeclaration::AddFile(tInterfacePtr<cFileDeclaration> file) {
    if (!m_files.empty() && file->GetType() != m_fileType) {
        m_diagnostics.Report(errors::InvalidFileType, file->GetPath(), u"FILE");
        throw errors::SkipPushedNode;
    }
    m_fileType = file->GetType();
    cWString path = file->GetPath();
    return m_files.Insert(std::move(path), std::move(file));
}

const cFileDeclaration* cBitmapDeclaration::FindFile(cWStringView path) const {
    const auto* file = m_files.Lookup(path);
    return file ? file->Get() : nullptr;
}

std::vector<const cFileDeclaration*> cBitmapDeclaration::GetFiles() const {
    std::vector<const cFileDeclaration*> files;
    for (const auto& [path, file] : m_files) files.push_back(file.Get());
    return files;
}

}  // namespace gelvan
