#include "xml/elements/media/FileNode.h"

#include <platform/XmlParser.h>

#include "compiler/job/CompileErrors.h"
#include "compiler/symbols/Scope.h"
#include "framework/files/FileMapping.h"
#include "framework/objects/Services.h"
#include "xml/elements/RecordKinds.h"

namespace gelvan {

void cXmlNode_FILE::Parse(const tAttributeList& attributes) {
    m_record = CreateInstance<cFileDeclaration>();
    m_record->SetPath(attributes.Get(u"src"));
    const tErrorID status = Load();
    if (status == errors::FileHasNoExtension || status == errors::ObjectNotRegistered) RefuseType(status);
}

tErrorID cXmlNode_FILE::Attach(cDeclaration& record) {
    m_record = tInterfacePtr(dynamic_cast<cFileDeclaration*>(&record));
    return m_record ? Load() : errors::InterfaceNotFound;
}

tErrorID cXmlNode_FILE::Load() {
    const tResult<FileType> type = GetFileTypeFromExtension(m_record->GetPath());
    if (!type) return type.Status();
    m_record->SetType(type.Value());
    return LoadContent();
}

tErrorID cXmlNode_FILE::LoadContent() {
    if (auto known = GetScope().FindContent(m_record->GetPath())) {
        CountContent(known->size());
        m_content = std::move(known);
        return errors::NoError;
    }
    // An empty file fails too, as it must: a size of 0 ends a bitmap's list of files.
    cFileMapping file;
    const tErrorID status = file.Open(m_record->GetPath(), GetCompilePath());
    if (status == errors::ContentTooLarge) {
        m_diagnostics.Report(status, file.GetRefusedSize(), kMaxContentSize);
        return status;
    }
    if (status.Failed()) {
        m_diagnostics.Report(errors::FailedToRetrieveFile, m_record->GetPath());
        return errors::FailedToRetrieveFile;
    }
    CountContent(file.Size());
    m_content = std::make_shared<const platform::Bytes>(file.Content().begin(), file.Content().end());
    GetScope().KeepContent(m_record->GetPath(), m_content);
    return errors::NoError;
}

// Every mention of a file is a copy in the stream, so a small document could ask for any amount.
void cXmlNode_FILE::CountContent(std::uint64_t size) const {
    if (const std::uint64_t total = GetScope().AddContentSize(size); total > kMaxOutputSize) {
        throw platform::XmlLimitError(total, kMaxOutputSize);
    }
}

void cXmlNode_FILE::RefuseType(tErrorID reason) const {
    m_diagnostics.Report(errors::UnhandledFileType, m_record->GetPath(), u"FILE");
    throw reason;
}

}  // namespace gelvan
