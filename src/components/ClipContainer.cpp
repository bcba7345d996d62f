#include "ClipContainer.h"

#include <algorithm>
#include <array>
#include <limits>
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
// each stream, whose video data begin with the encoded picture size; the data object states its own length.
namespace asf {
constexpr std::string_view kHeader = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv;
constexpr std::string_view kData = "\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv;
constexpr std::string_view kStreamProperties = "\x91\x07\xDC\xB7\xB7\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65"sv;
constexpr std::string_view kVideo = "\xC0\xEF\x19\xBC\x4D\x5B\xCF\x11\xA8\xFD\x00\x80\x5F\x5C\x44\x2B"sv;
enum : std::size_t {
    kObjectBytes = 24,
    kHeaderBytes = 30,
    kStreamTypeAt = 24,
    kStreamFlagsAt = 72,
    kEncodedWidthAt = 78,
    kEncodedHeightAt = 82,
    kStreamPropertiesBytes = 86
};
constexpr std::uint64_t kStreamNumber = 0x7F;

void ReadStreams(cFields& fields, std::int64_t at, std::int64_t end, int id, tClipDeclarations& declared) {
    for (int parts = 0; parts < kMaxParts && at < end && fields.Load(at, kObjectBytes); ++parts) {
        const std::int64_t next = EndOf(at, fields.Little(16, 8), kObjectBytes);
        if (!next) return;
        if (fields.Is(0, kStreamProperties) && fields.Load(at, kStreamPropertiesBytes) &&
            fields.Is(kStreamTypeAt, kVideo) &&
            static_cast<int>(fields.Little(kStreamFlagsAt, 2) & kStreamNumber) == id) {
            declared.width = static_cast<int>(fields.Little(kEncodedWidthAt, 4));
            declared.height = static_cast<int>(fields.Little(kEncodedHeightAt, 4));
        }
        at = next;
    }
}

void Read(cFields& fields, const AVStream& stream, tClipDeclarations& declared) {
    std::int64_t at = 0;
    for (int parts = 0; parts < kMaxParts && fields.Load(at, kObjectBytes); ++parts) {
        const std::int64_t next = EndOf(at, fields.Little(16, 8), kObjectBytes);
        if (!next) return;
        if (fields.Is(0, kHeader)) ReadStreams(fields, at + kHeaderBytes, next, stream.id, declared);
        if (fields.Is(0, kData)) {
            declared.dataEnd = next;
            return;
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
        if (type == "mdat") declared.dataEnd = std::max(declared.dataEnd, atom.end);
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
    avio_seek(input.pb, place, SEEK_SET);
    return declared;
}

}  // namespace components
