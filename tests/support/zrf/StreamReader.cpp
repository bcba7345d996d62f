#include <support/zrf/StreamReader.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <iterator>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace test::zrf {
namespace {

enum class Record : std::uint32_t {
    Padding = 0,
    Object = 1,
    Bitmap = 7,
    View = 8,
    Class = 0x101,
    Options = 0x104,
    Header = 0x5A53,
    Trailer = 0x7FFF,
};

constexpr std::size_t kAlignment = 32;
constexpr std::size_t kObjectLengthExcess = 12;  // an object record states more than it holds
constexpr std::string_view kFilledBlock = "1001100111";
constexpr std::string_view kEmptyBlock = "1001100100";

std::string ReadBody(BitReader& reader) {
    const std::size_t start = reader.Position();
    ReadCode(reader);
    return std::string(reader.Since(start));
}

std::vector<Message> ReadMessages(BitReader& reader, std::size_t end);

// A message may have no body at all, and the id of a following OnTimer begins like an empty block. Only reading on to
// the end of the class tells the two apart.
std::optional<std::vector<Message>> TryMessagesBehindEmptyBlock(BitReader& reader, std::size_t end) {
    BitReader attempt = reader;
    try {
        ReadCode(attempt);
        std::vector<Message> rest = ReadMessages(attempt, end);
        reader = attempt;
        return rest;
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

std::vector<Message> ReadMessages(BitReader& reader, std::size_t end) {
    std::vector<Message> messages;
    while (const std::uint32_t id = reader.Unsigned()) {
        messages.push_back({id, reader.Field(8), {}});
        reader.Require(reader.Field(4) == 0b0111, "a message without its marker");
        if (reader.IsAt(kFilledBlock)) {
            messages.back().bits = ReadBody(reader);
        } else if (reader.IsAt(kEmptyBlock)) {
            if (auto rest = TryMessagesBehindEmptyBlock(reader, end)) {
                messages.back().bits = kEmptyBlock;
                std::move(rest->begin(), rest->end(), std::back_inserter(messages));
                break;
            }
        }
    }
    reader.Require(reader.Position() == end, "a class length is not the real one");
    return messages;
}

Class ReadClass(BitReader& reader, std::size_t end) {
    return {reader.Unsigned(), reader.Unsigned(), reader.Field(8), ReadMessages(reader, end)};
}

Object ReadObject(BitReader& reader) {
    const Object object{reader.Unsigned(), reader.Unsigned()};
    reader.Require(reader.Unsigned() == 0, "an object without its end mark");
    return object;
}

Bitmap ReadBitmap(BitReader& reader) {
    Bitmap bitmap{reader.Unsigned(), reader.Field(reader.Flag() ? 7 : 32), reader.Field(8), {}};
    const unsigned width = reader.CountMinusOne();
    for (;;) {
        reader.Require(!reader.Flag(), "a file entry with its flag set");
        const std::uint32_t size = reader.Field(width);
        if (size == 0) return bitmap;
        std::string& file = bitmap.files.emplace_back();
        while (file.size() < size) file += static_cast<char>(reader.Field(8));
    }
}

enum class Encoding { Integer, FixedPoint, Float };

struct TransformGroup {
    std::vector<std::string> attributes;
    Encoding encoding;
};

std::string ReadMember(BitReader& reader) {
    return "m" + std::to_string(reader.Unsigned());
}

std::string ReadTransformValue(BitReader& reader, Encoding encoding, unsigned width) {
    constexpr unsigned kFractionBits = 4;
    constexpr unsigned kExponentBits = 5;
    double value = reader.SignedField(encoding == Encoding::FixedPoint ? width + kFractionBits : width);
    if (encoding == Encoding::FixedPoint) value /= 1U << kFractionBits;
    if (encoding == Encoding::Float) value = std::ldexp(value, reader.SignedField(kExponentBits));
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(15);
    text << value;
    return text.str();
}

void ReadTransform(BitReader& reader, View& view) {
    const TransformGroup all[] = {{{"x", "y"}, Encoding::Integer},
                                  {{"rotate"}, Encoding::FixedPoint},
                                  {{"scalex", "scaley"}, Encoding::Float},
                                  {{"skew"}, Encoding::Float},
                                  {{"centerx", "centery"}, Encoding::Integer}};
    const std::size_t start = reader.Position();
    std::vector<TransformGroup> present;
    for (const TransformGroup& group : all) {
        if (reader.Flag()) present.push_back(group);
    }
    const bool onlyMembers = reader.Flag();
    const unsigned width = onlyMembers ? 0 : reader.CountMinusOne();
    for (const TransformGroup& group : present) {
        std::vector<bool> isMember;
        while (isMember.size() < group.attributes.size()) isMember.push_back(onlyMembers || reader.Flag());
        for (std::size_t i = 0; i < isMember.size(); ++i) {
            view.attributes[group.attributes[i]] =
                isMember[i] ? ReadMember(reader) : ReadTransformValue(reader, group.encoding, width);
        }
    }
    view.transformBits = reader.Since(start);
}

View ReadView(BitReader& reader) {
    View view;
    view.id = reader.Unsigned();
    view.classId = reader.Unsigned();
    if (reader.Flag()) view.attributes["state"] = ReadMember(reader);
    if (reader.Flag()) view.attributes["frame"] = ReadMember(reader);
    view.attributes["opacity"] = reader.Flag() ? ReadMember(reader) : std::to_string(reader.Field(8));
    ReadTransform(reader, view);
    view.materials.resize(reader.Field(8));
    for (std::uint32_t& material : view.materials) material = reader.Unsigned();
    return view;
}

void ReadContent(BitReader& reader, Record record, std::size_t end, Stream& stream) {
    switch (record) {
        case Record::Header: stream.version = reader.Field(16); break;
        case Record::Options: reader.Require(reader.Field(4) == 0b1000, "unknown options"); break;
        case Record::Trailer: reader.Require(reader.Field(16) == 0xFFFF, "an unknown trailer"); break;
        case Record::Padding:
            while (reader.Position() < end) reader.Require(!reader.Flag(), "padding that is not zero");
            reader.Require(end % kAlignment == 0, "padding that does not align");
            break;
        case Record::Class:
            stream.classes.push_back(ReadClass(reader, end));
            stream.order += 'C';
            break;
        case Record::Object:
            stream.objects.push_back(ReadObject(reader));
            stream.order += 'O';
            break;
        case Record::Bitmap:
            stream.bitmaps.push_back(ReadBitmap(reader));
            stream.order += 'B';
            break;
        case Record::View:
            stream.views.push_back(ReadView(reader));
            stream.order += 'V';
            break;
        default: reader.Fail("an unknown record");
    }
}

Record ReadRecord(BitReader& reader, Stream& stream) {
    const auto record = static_cast<Record>(reader.SmallUnsigned());
    const std::size_t length = reader.Unsigned() - (record == Record::Object ? kObjectLengthExcess : 0);
    const std::size_t end = reader.Position() + length;
    ReadContent(reader, record, end, stream);
    reader.Require(reader.Position() == end, "a record length is not the real one");
    return record;
}

}  // namespace

std::string Message::Code(const Names& names) const {
    BitReader reader(bits);
    return bits.empty() ? std::string() : ReadCode(reader, names);
}

const Message& Class::GetMessage(std::uint32_t messageId) const {
    const auto message = std::ranges::find(messages, messageId, &Message::id);
    if (message == messages.end()) throw std::out_of_range("no message " + std::to_string(messageId));
    return *message;
}

Stream ReadStream(std::span<const std::uint8_t> bytes) {
    const std::string bits = ToBits(bytes);
    BitReader reader(bits);
    Stream stream;
    reader.Require(ReadRecord(reader, stream) == Record::Header, "no header");
    reader.Require(ReadRecord(reader, stream) == Record::Options, "no options behind the header");
    while (ReadRecord(reader, stream) != Record::Trailer) continue;
    reader.Require(reader.AtEnd() && bits.size() % kAlignment == 0, "the trailer is out of place");
    return stream;
}

std::string ToBits(std::span<const std::uint8_t> bytes) {
    std::string bits;
    bits.reserve(bytes.size() * 8);
    for (const std::uint8_t byte : bytes) bits += std::bitset<8>(byte).to_string();
    return bits;
}

}  // namespace test::zrf
