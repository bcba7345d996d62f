#include "xml/elements/media/BitmapNode.h"

#include <bit>

#include "compiler/job/CompileErrors.h"
#include "framework/values/NamedValueSet.h"
#include "xml/catalogs/ObjectCatalogs.h"
#include "xml/elements/RecordKinds.h"

namespace gelvan {
namespace {

constexpr cWStringView kElement = u"BITMAP_DECLARE";
constexpr char16_t kTrigger[] = u"trigger";

constexpr unsigned kSmallTypeBits = 7;
constexpr unsigned kLargeTypeBits = 32;
constexpr unsigned kTriggerBits = 8;

}  // namespace

void cXmlNode_BITMAP_DECLARE::Parse(const tAttributeList& attributes) {
    const cWStringView name = attributes.Get(u"name");
    CheckName(name, kElement);
    if (GetScope().FindBitmap(name)) Refuse(errors::SymbolDefinedInElement, name, kElement);

    const auto record = cDeclarationCatalog::CreateBitmap();
    record->SetName(name);
    ThrowIfFailed(Declare(*record));
    if (attributes.Has(kTrigger)) ParseTrigger(attributes.Get(kTrigger));
}

// An empty text is no number either.
void cXmlNode_BITMAP_DECLARE::ParseTrigger(cWStringView text) {
    const auto& namedValues = GetService<cNamedValueSet>();
    const cNamedValue* named = namedValues.Find(text);
    const cWStringView value = named ? named->value : text;

    if (value.empty() || GetDeclaration().SetTrigger(value).Failed()) {
        m_diagnostics.Report(errors::InvalidAttributeValue, kTrigger, GetDeclaration().GetName(), value);
    } else if (named) {
        SetAttribute(kTrigger, namedValues.FindHandle(text).Value());
    }
}

tErrorID cXmlNode_BITMAP_DECLARE::Attach(cDeclaration& record) {
    auto* bitmap = dynamic_cast<cBitmapDeclaration*>(&record);
    return bitmap ? Declare(*bitmap) : errors::InterfaceNotFound;
}

cXmlNode& cXmlNode_BITMAP_DECLARE::CreateChild(cWStringView element, const tAttributeList& attributes) {
    if (element != u"FILE") throw errors::SkipUnpushedNode;
    const tErrorID status = AddFile(ParseChild<cXmlNode_FILE>(element, attributes));
    if (status.Failed()) Refuse(status);
    return *m_files.back();
}

tErrorID cXmlNode_BITMAP_DECLARE::AddFile(tInterfacePtr<cXmlNode_FILE> file) {
    const tErrorID status = GetDeclaration().AddFile(file->GetDeclaration());
    if (status.Failed()) return status;
    if (file->HasNoStream()) ReleaseStream();
    m_files.push_back(std::move(file));
    return errors::NoError;
}

void cXmlNode_BITMAP_DECLARE::SetAttribute(cWStringView attribute, tHandle namedValue) {
    if (attribute == kTrigger) GetDeclaration().SetTriggerAttribute(namedValue);
}

void cXmlNode_BITMAP_DECLARE::WriteTo(cBitWriter& writer) {
    // The sizes are written in bytes, but in a width that would hold them in bits.
    unsigned sizeWidth = 1;
    std::uint64_t contentBits = 0;
    for (const auto& file : m_files) {
        const std::uint64_t bits = file->GetCodeSize() * kBitsPerByte;
        sizeWidth = std::max(sizeWidth, static_cast<unsigned>(std::bit_width(bits)));
        contentBits += bits;
    }

    const cBitmapDeclaration& bitmap = GetDeclaration();
    const bool smallType = bitmap.GetFileType() < 1U << kSmallTypeBits;
    cStreamHandle head;
    cBitWriter headWriter(head);
    headWriter.WriteUnsigned(bitmap.GetId());
    headWriter.WriteFlag(smallType);
    headWriter.WriteBitField(bitmap.GetFileType(), smallType ? kSmallTypeBits : kLargeTypeBits);
    headWriter.WriteBitField(bitmap.GetTrigger(), kTriggerBits);
    headWriter.WriteCountMinusOne(sizeWidth);

    const auto writeEntry = [&](std::uint64_t size) {
        writer.WriteFlag(false);
        writer.WriteBitField(size, sizeWidth);
    };
    BeginRecord(writer, RecordKind::Bitmap,
                head.GetSizeInBits() + (m_files.size() + 1) * (1 + sizeWidth) + contentBits);
    writer.WriteStream(head);
    for (const auto& file : m_files) {
        writeEntry(file->GetCodeSize());
        file->WriteTo(writer);
    }
    writeEntry(0);
}

void cXmlNode_BITMAP_DECLARE::WriteText(tTextSink& sink, unsigned depth) const {
    WriteStartTag(sink, kElement, {{u"name", GetDeclaration().GetName()}}, u">");
    for (const auto& file : m_files) file->WriteText(sink, depth + 1);
    WriteEndTag(sink, kElement);
}

}  // namespace gelvan
