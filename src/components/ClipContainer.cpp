#include "ClipContainer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace components {
namespace {

using namespace std::string_view_literals;

// However a damaged file nests or repeats its parts, reading them costs no more than this many steps.
constexpr int kMaxParts = 4096;

// Fixed fields at places in the file.
class cFields {
public:
    explicit cFields(AVIOContext& io) : m_io(io) {}

    // Whether the `count` bytes at `at` are in the file; they are then the fields.
    bool Load(std::int64_t at, std::size_t count) {
        m_bytes.resize(count);
        return at >= 0 && avio_seek(&m_io, at, SEEK_SET) == at &&
               avio_read(&m_io, m_bytes.data(), static_cast<int>(count)) == static_cast<int>(count);
    }
    std::uint64_t Little(std::size_t at, int size) const {
        std::uint64_t value = 0;
        for (int i = size - 1; i >= 0; --i) value = value << 8 | m_bytes[at + i];
        return value;
    }
    std::uint64_t Big(std::size_t at, int size) const {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) value = value << 8 | m_bytes[at + i];
        return value;
    }
    bool Is(std::size_t at, std::string_view bytes) const {
        return at + bytes.size() <= m_bytes.size() &&
               std::equal(bytes.begin(), bytes.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          [](char byte, std::uint8_t field) { return static_cast<std::uint8_t>(byte) == field; });
    }

private:
    AVIOContext& m_io;
    std::vector<std::uint8_t> m_bytes;
};

// Where a part of `size` bytes at `at` ends, or nothing for a size that cannot be.
std::int64_t EndOf(std::int64_t at, std::uint64_t size, std::uint64_t least) {
    const auto room = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - at);
    return size < least || size > room ? 0 : at + static_cast<std::int64_t>(size);
}

// ASF: objects named by a GUID, each with its 64-bit size. The header object holds one stream-properties object for
// each stream, whose video data begin with the encoded picture size, and the file properties, which give the size of
// the data packets and the preroll that every presentation time counts from. The data object states its own length.
namespace asf {
constexpr std::string_view kHeader = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv;
constexpr std::string_view kData = "\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv;
constexpr std::string_view kFileProperties = "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65"sv;
constexpr std::string_view kStreamProperties = "\x91\x07\xDC\xB7\xB7\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65"sv;
constexpr std::string_view kHeaderExtension = "\xB5\x03\xBF\x5F\x2E\xA9\xCF\x11\x8E\xE3\x00\xC0\x0C\x20\x53\x65"sv;
constexpr std::string_view kExtendedStreamProperties =
    "\xCB\xA5\xE6\x14\x72\xC6\x32\x43\x83\x99\xA9\x69\x52\x06\x5B\x5A"sv;
constexpr std::string_view kVideo = "\xC0\xEF\x19\xBC\x4D\x5B\xCF\x11\xA8\xFD\x00\x80\x5F\x5C\x44\x2B"sv;
enum : std::size_t {
    kObjectBytes = 24,
    kHeaderBytes = 30,
    kHeaderExtensionBytes = 46,
    kDataBytes = 50,
    kPrerollAt = 80,
    kPacketSizeAt = 96,
    kFilePropertiesBytes = 104,
    kStreamTypeAt = 24,
    kStreamFlagsAt = 72,
    kEncodedWidthAt = 78,
    kEncodedHeightAt = 82,
    kStreamPropertiesBytes = 86,
    kExtendedStreamNumberAt = 72,
    kExtendedStreamPropertiesBytes = 74
};
constexpr std::uint64_t kStreamNumber = 0x7F;
// Larger packets than this are taken for damage in the file properties rather than read.
constexpr std::uint64_t kMaxPacketBytes = 1 << 20;

// What the header says, beyond the declarations themselves.
struct Header {
    std::set<int> streams;  // the numbers of the streams that it describes
    std::int64_t preroll = 0;
    std::uint64_t packetBytes = 0;
};

void ReadObjects(cFields& fields, std::int64_t at, std::int64_t end, int id, Header& header,
                 tClipDeclarations& declared) {
    for (int parts = 0; parts < kMaxParts && at < end && fields.Load(at, kObjectBytes); ++parts) {
        const std::int64_t next = EndOf(at, fields.Little(16, 8), kObjectBytes);
        if (!next) return;
        if (fields.Is(0, kStreamProperties) && fields.Load(at, kStreamPropertiesBytes)) {
            const int number = static_cast<int>(fields.Little(kStreamFlagsAt, 2) & kStreamNumber);
            header.streams.insert(number);
            if (fields.Is(kStreamTypeAt, kVideo) && number == id) {
                declared.width = static_cast<int>(fields.Little(kEncodedWidthAt, 4));
                declared.height = static_cast<int>(fields.Little(kEncodedHeightAt, 4));
            }
        } else if (fields.Is(0, kFileProperties) && fields.Load(at, kFilePropertiesBytes)) {
            header.preroll =
                static_cast<std::int64_t>(std::min<std::uint64_t>(fields.Little(kPrerollAt, 8), INT32_MAX));
            header.packetBytes = fields.Little(kPacketSizeAt, 4);
        } else if (fields.Is(0, kExtendedStreamProperties) && fields.Load(at, kExtendedStreamPropertiesBytes)) {
            // Such a stream may be described nowhere else.
            header.streams.insert(static_cast<int>(fields.Little(kExtendedStreamNumberAt, 2) & kStreamNumber));
        } else if (fields.Is(0, kHeaderExtension)) {
            ReadObjects(fields, at + kHeaderExtensionBytes, next, id, header, declared);
        }
        at = next;
    }
}

// The numbers of a data packet, one after the other, each of the size that a two-bit type gives it.
class cNumbers {
public:
    cNumbers(const cFields& fields, std::size_t size) : m_fields(fields), m_size(size) {}

    std::uint64_t Take(std::size_t bytes) {
        if (bytes > m_size - m_at) {
            m_whole = false;
            return 0;
        }
        const std::uint64_t value = m_fields.Little(m_at, static_cast<int>(bytes));
        m_at += bytes;
        return value;
    }
    std::uint64_t TakeOfType(std::uint64_t flags, int shift) {
        constexpr std::size_t kBytes[] = {0, 1, 2, 4};
        return Take(kBytes[flags >> shift & 3]);
    }
    void Skip(std::uint64_t bytes) {
        if (bytes > m_size - m_at) {
            m_whole = false;
        } else {
            m_at += bytes;
        }
    }
    bool Whole() const { return m_whole; }

private:
    const cFields& m_fields;
    std::size_t m_size;
    std::size_t m_at = 0;
    bool m_whole = true;
};

// Whether a packet holds no payload of the stream, the start, a payload that FFmpeg drops, or what cannot be read.
enum class Found { Nothing, Start, Damage, Unreadable };

// Looks through one packet, which `fields` hold, for the first payload of stream `id`. Its presentation time is where
// the stream starts: FFmpeg drops a payload that does not begin its object, so the picture that the decoder makes first
// may be a later one. A payload of a stream that the header does not describe is dropped too.
Found ReadPacket(const cFields& fields, const Header& header, int id, tClipDeclarations& declared) {
    enum : std::uint64_t { kCorrection = 0x80, kCorrectionLengthType = 0x60, kCorrectionBytes = 0x0F };
    enum : std::uint64_t { kMultiple = 1, kPayloadCount = 0x3F, kCompressed = 1, kTimed = 8 };
    cNumbers numbers(fields, header.packetBytes);
    std::uint64_t lengthTypes = numbers.Take(1);
    if (lengthTypes & kCorrection) {
        if (lengthTypes & kCorrectionLengthType) return Found::Unreadable;
        numbers.Skip(lengthTypes & kCorrectionBytes);
        lengthTypes = numbers.Take(1);
    }
    const std::uint64_t properties = numbers.Take(1);
    numbers.TakeOfType(lengthTypes, 5);  // the packet's length
    numbers.TakeOfType(lengthTypes, 1);  // its sequence
    numbers.TakeOfType(lengthTypes, 3);  // its padding
    numbers.Skip(6);                     // its send time and duration
    std::uint64_t payloads = 1;
    std::uint64_t payloadLengthType = 0;
    if (lengthTypes & kMultiple) {
        const std::uint64_t flags = numbers.Take(1);
        payloads = flags & kPayloadCount;
        payloadLengthType = flags >> 6;
    }
    for (std::uint64_t payload = 0; payload < payloads && numbers.Whole(); ++payload) {
        const int stream = static_cast<int>(numbers.Take(1) & kStreamNumber);
        numbers.TakeOfType(properties, 4);  // the media object's number
        const std::uint64_t offset = numbers.TakeOfType(properties, 2);
        const std::uint64_t replicated = numbers.TakeOfType(properties, 0);
        std::optional<std::uint64_t> time;
        if (replicated >= kTimed) {
            numbers.Skip(4);  // the media object's size
            time = numbers.Take(4);
            numbers.Skip(replicated - kTimed);
        } else if (replicated == kCompressed) {
            time = offset;
            numbers.Skip(1);  // the time between its pictures
        } else {
            numbers.Skip(replicated);
        }
        const std::uint64_t length = payloadLengthType ? numbers.TakeOfType(payloadLengthType, 0) : 0;
        if (!numbers.Whole()) return Found::Unreadable;
        if (stream == id) {
            if (!time) return Found::Unreadable;
            declared.start = static_cast<std::int64_t>(*time) - header.preroll;
            return Found::Start;
        }
        if (!header.streams.contains(stream)) return Found::Damage;
        numbers.Skip(length);
    }
    return numbers.Whole() ? Found::Nothing : Found::Unreadable;
}

void ReadPackets(cFields& fields, std::int64_t at, std::int64_t end, const Header& header, int id,
                 tClipDeclarations& declared) {
    if (header.packetBytes == 0 || header.packetBytes > kMaxPacketBytes) return;
    for (int packets = 0; packets < kMaxParts && at < end && fields.Load(at, header.packetBytes); ++packets) {
        const Found found = ReadPacket(fields, header, id, declared);
        if (found == Found::Damage) declared.damaged = true;
        if (found != Found::Nothing) return;
        at += static_cast<std::int64_t>(header.packetBytes);
    }
}

void Read(cFields& fields, const AVStream& stream, tClipDeclarations& declared) {
    Header header;
    std::int64_t at = 0;
    for (int parts = 0; parts < kMaxParts && fields.Load(at, kObjectBytes); ++parts) {
        const std::int64_t next = EndOf(at, fields.Little(16, 8), kObjectBytes);
        if (!next) return;
        if (fields.Is(0, kHeader)) ReadObjects(fields, at + kHeaderBytes, next, stream.id, header, declared);
        if (fields.Is(0, kData)) {
            declared.dataEnd = next;
            return ReadPackets(fields, at + kDataBytes, next, header, stream.id, declared);
        }
        at = next;
    }
}
}  // namespace asf

// QuickTime: atoms of a 32-bit size (1: a 64-bit size follows, 0: to the end of the file) and a type, nested in moov,
// trak, mdia, minf and stbl. A video track's sample description gives the picture size; mdat holds the media data.
namespace mov {
enum : std::size_t { kAtomBytes = 8, kLongAtomBytes = 16, kTrackIdAt = 12, kLongTrackIdAt = 20, kHandlerAt = 8 };
enum : std::size_t { kEntryAt = 8, kWidthAt = kEntryAt + 32, kSizeBytes = kWidthAt + 4 };

struct Atom {
    std::int64_t content;  // where what it holds begins
    std::int64_t end;
};

struct Track {
    int id = -1;
    bool video = false;
    int width = 0;
    int height = 0;
};

class cWalker {
public:
    cWalker(cFields& fields, std::int64_t fileEnd) : m_fields(fields), m_fileEnd(fileEnd) {}

    // Calls `visit(type, atom)` for each atom in [at, end) in turn.
    template <class Visitor>
    void Walk(std::int64_t at, std::int64_t end, Visitor visit) {
        while (++m_parts < kMaxParts && at < end && m_fields.Load(at, kAtomBytes)) {
            std::uint64_t size = m_fields.Big(0, 4);
            std::string type(4, ' ');
            for (std::size_t i = 0; i < 4; ++i) type[i] = static_cast<char>(m_fields.Big(4 + i, 1));
            std::size_t header = kAtomBytes;
            if (size == 1) {
                if (!m_fields.Load(at, kLongAtomBytes)) return;
                size = m_fields.Big(8, 8);
                header = kLongAtomBytes;
            } else if (size == 0) {
                if (m_fileEnd < at) return;
                size = static_cast<std::uint64_t>(m_fileEnd - at);
            }
            const std::int64_t next = EndOf(at, size, header);
            if (!next) return;
            visit(type, Atom{at + static_cast<std::int64_t>(header), next});
            at = next;
        }
    }

    Track ReadTrack(const Atom& trak) {
        Track track;
        Walk(trak.content, trak.end, [&](const std::string& type, const Atom& atom) { Visit(type, atom, track); });
        return track;
    }

private:
    void Visit(const std::string& type, const Atom& atom, Track& track) {
        if (type == "tkhd" && m_fields.Load(atom.content, kLongTrackIdAt + 4)) {
            track.id = static_cast<int>(m_fields.Big(m_fields.Big(0, 1) == 1 ? kLongTrackIdAt : kTrackIdAt, 4));
        } else if (type == "hdlr" && m_fields.Load(atom.content, kHandlerAt + 4)) {
            // A QuickTime file also describes the data handler this way, after the media's own.
            track.video = track.video || m_fields.Is(kHandlerAt, "vide");
        } else if (type == "stsd" && m_fields.Load(atom.content, kSizeBytes)) {
            track.width = static_cast<int>(m_fields.Big(kWidthAt, 2));
            track.height = static_cast<int>(m_fields.Big(kWidthAt + 2, 2));
        } else if (type == "mdia" || type == "minf" || type == "stbl") {
            Walk(atom.content, atom.end,
                 [&](const std::string& inner, const Atom& part) { Visit(inner, part, track); });
        }
    }

    cFields& m_fields;
    std::int64_t m_fileEnd;
    int m_parts = 0;
};

void Read(cFields& fields, std::int64_t fileEnd, const AVStream& stream, tClipDeclarations& declared) {
    cWalker walker(fields, fileEnd);
    walker.Walk(0, std::numeric_limits<std::int64_t>::max(), [&](const std::string& type, const Atom& atom) {
        if (type == "mdat") {
            declared.dataEnd = std::max(declared.dataEnd, atom.end);
            declared.media.push_back({atom.content, atom.end});
        }
        if (type != "moov") return;
        walker.Walk(atom.content, atom.end, [&](const std::string& inner, const Atom& trak) {
            if (inner != "trak") return;
            const Track track = walker.ReadTrack(trak);
            if (track.video && track.id == stream.id) {
                declared.width = track.width;
                declared.height = track.height;
            }
        });
    });
}
}  // namespace mov

// MPEG program streams: packs, a system header and packets, each after a start code and each with its size. FFmpeg
// skips whatever does not begin with a start code, up to the next one, so a first packet whose start code or size is
// damaged is lost: it must be the one that FFmpeg reads first.
namespace mpeg {
enum : std::size_t { kCodeBytes = 6, kPackBytes = 14, kOldPackBytes = 12, kStuffingAt = 13 };
enum : std::uint64_t { kPack = 0xBA, kEnd = 0xB9, kFirstStream = 0xBB, kFirstVideo = 0xE0, kLastVideo = 0xEF };
constexpr std::string_view kStartCode = "\0\0\1"sv;

void Read(cFields& fields, tClipDeclarations& declared) {
    std::int64_t at = 0;
    for (int parts = 0; parts < kMaxParts && fields.Load(at, kCodeBytes); ++parts) {
        const std::uint64_t code = fields.Big(3, 1);
        if (!fields.Is(0, kStartCode) || code == kEnd || code < kPack) {
            declared.damaged = true;
            return;
        }
        if (code >= kFirstVideo && code <= kLastVideo) {
            declared.firstPacket = at;
            return;
        }
        if (code == kPack) {
            // An MPEG-1 pack begins 0010, an MPEG-2 one 01 and may be stuffed.
            const bool old = fields.Big(4, 1) >> 4 == 2;
            if (!old && !fields.Load(at, kPackBytes)) return;
            at += old ? kOldPackBytes : kPackBytes + (fields.Big(kStuffingAt, 1) & 7);
        } else {
            at += static_cast<std::int64_t>(kCodeBytes + fields.Big(4, 2));
        }
    }
}
}  // namespace mpeg

// RealMedia: chunks of a four-letter id and a 32-bit size. The size that writers give the data chunk is not to be
// trusted (FFmpeg's own overstates it), but its header counts the packets, and each packet states its length.
namespace rm {
enum : std::size_t { kChunkBytes = 8, kDataBytes = 18, kPacketCountAt = 10, kPacketBytes = 12 };

void ReadPackets(cFields& fields, std::int64_t at, tClipDeclarations& declared) {
    if (!fields.Load(at, kDataBytes)) return;
    const std::uint64_t count = fields.Big(kPacketCountAt, 4);
    at += kDataBytes;
    for (std::uint64_t i = 0; i < count && i < kMaxParts; ++i) {
        // A packet is due here, so the file must reach at least its header.
        declared.dataEnd = at + kPacketBytes;
        if (!fields.Load(at, 4)) return;
        const std::int64_t next = EndOf(at, fields.Big(2, 2), kPacketBytes);
        if (!next) return;
        declared.dataEnd = at = next;
    }
}

void Read(cFields& fields, tClipDeclarations& declared) {
    std::int64_t at = 0;
    for (int parts = 0; parts < kMaxParts && fields.Load(at, kChunkBytes); ++parts) {
        if (fields.Is(0, "DATA")) return ReadPackets(fields, at, declared);
        const std::int64_t next = EndOf(at, fields.Big(4, 4), kChunkBytes);
        if (!next) return;
        at = next;
    }
}
}  // namespace rm

}  // namespace

tClipDeclarations ReadDeclarations(AVFormatContext& input, const AVStream& stream) {
    tClipDeclarations declared;
    if (!input.pb || !(input.pb->seekable & AVIO_SEEKABLE_NORMAL)) return declared;
    const std::int64_t place = avio_tell(input.pb);
    cFields fields(*input.pb);
    const std::string_view format = input.iformat->name;
    if (format == "asf") asf::Read(fields, stream, declared);
    if (format.starts_with("mov,")) mov::Read(fields, avio_size(input.pb), stream, declared);
    if (format == "rm") rm::Read(fields, declared);
    if (format == "mpeg") mpeg::Read(fields, declared);
    avio_seek(input.pb, place, SEEK_SET);
    return declared;
}

}  // namespace components
