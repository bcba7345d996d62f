#include "xml/elements/StreamNodes.h"

#include "framework/files/PathResolver.h"
#include "framework/objects/Services.h"
#include "xml/VersionSelector.h"
#include "xml/elements/RecordKinds.h"

namespace gelvan {
namespace {

constexpr unsigned kWordBits = 16;
constexpr std::uint32_t kVersionCode11 = 0x100;
constexpr std::uint32_t kVersionCode12 = 0x102;

// The options of every stream: the value 2 in two bits, and two flags that are off.
constexpr std::uint32_t kOptions = 0b10'0'0;
constexpr unsigned kOptionBits = 4;

constexpr unsigned kLongUnsignedBits = 31;
constexpr std::uint32_t kEndMark = 0xFFFF;

}  // namespace

void cXmlNode_BEGIN_STREAM::WriteTo(cBitWriter& writer) {
    const bool is11 = GetService<cVersionSelector>().GetMarkup() == Markup::V11;
    BeginRecord(writer, RecordKind::Header, kWordBits);
    writer.WriteBitField(is11 ? kVersionCode11 : kVersionCode12, kWordBits);
    BeginRecord(writer, RecordKind::Options, kOptionBits);
    writer.WriteBitField(kOptions, kOptionBits);
    writer.WriteStream(GetService<cPathResolver>().GetHeaderStream());
}

void cXmlNode_BEGIN_STREAM::WriteText(tTextSink& sink, unsigned) const {
    sink << u"<BEGIN_STREAM/>\n";
}

void cXmlNode_END_STREAM::Parse(const tAttributeList&) {
    GetService<cVersionSelector>().SetStreamEnd(true);
}

void cXmlNode_END_STREAM::WriteTo(cBitWriter& writer) {
    writer.WriteSmallUnsigned(static_cast<std::uint32_t>(RecordKind::Trailer));
    // The length is in the long form, which makes the trailer 64 bits.
    writer.WriteFlag(false);
    writer.WriteBitField(kWordBits, kLongUnsignedBits);
    writer.WriteBitField(kEndMark, kWordBits);
}

void cXmlNode_END_STREAM::WriteText(tTextSink& sink, unsigned) const {
    sink << u"<END_STREAM/>\n";
}

}  // namespace gelvan
