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
    // Every mention of a file is a copy in memory and in the stream, so a small document could ask for any amount.
    if (const std::uint64_t total = GetScope().AddContentSize(file.Size()); total > kMaxOutputSize) {
        throw platform::XmlLimitError(total, kMaxOutputSize);
    }
    m_content.assign(file.Content().begin(), file.Content().end());
    return errors::NoError;
}

void cXmlNode_FILE::RefuseType(tErrorID reason) const {
    m_diagnostics.Report(errors::UnhandledFileType, m_record->GetPath(), u"FILE");
    throw reason;
}

}  // namespace gelvan
