#include "updater/StreamUnpacker.h"

#include <engine/Package.h>
#include <platform/Text.h>

#include <array>

namespace engine {
namespace {

constexpr std::string_view kPackedMark = "ZL";
constexpr std::size_t kHeaderBytes = kPackedMark.size() + sizeof(std::uint32_t);
constexpr std::size_t kOutputBytes = 64 << 10;

}  // namespace

std::uint64_t PackedBound(std::uint64_t size) {
    return kHeaderBytes + compressBound(static_cast<uLong>(size));
}

cStreamUnpacker::cStreamUnpacker(std::optional<std::uint64_t> expected, Sink sink)
    : m_expected(expected), m_sink(std::move(sink)) {}

cStreamUnpacker::~cStreamUnpacker() {
    if (m_inflating) inflateEnd(&m_stream);
}

bool cStreamUnpacker::Take(platform::ByteSpan piece) {
    if (m_failed) return false;
    if (m_form == Form::Unknown) {
        const bool heldBefore = !m_head.empty();
        const std::size_t wanted = std::min(piece.size(), kHeaderBytes - m_head.size());
        m_head.append(platform::AsText(piece.first(wanted)));
        if (!Decide(false)) return !m_failed;
        // A plain file's head goes on with the rest, in one piece when this one holds it all.
        if (m_form == Form::Plain && !heldBefore) return !(m_failed = !Hand(piece));
        if (m_form == Form::Plain && !Hand(platform::AsBytes(m_head))) return !(m_failed = true);
        piece = piece.subspan(wanted);
    }
    m_failed = !(m_form == Form::Plain ? Hand(piece) : Inflate(piece));
    return !m_failed;
}

bool cStreamUnpacker::End() {
    if (!m_failed && m_form == Form::Unknown) {
        m_failed = !Decide(true) || (m_form == Form::Plain && !Hand(platform::AsBytes(m_head)));
    }
    if (m_failed) return false;
    return m_form == Form::Plain ? !m_expected || m_handed == *m_expected : m_streamEnded && m_handed == m_expected;
}

// Whether the head tells the form yet; false too on a failure. A plain file's head is then handed on by the caller.
bool cStreamUnpacker::Decide(bool atEnd) {
    const std::string_view head = m_head;
    const bool packed = head.starts_with(kPackedMark);
    if (packed && head.size() < kHeaderBytes) {
        m_failed = atEnd;  // a packed file without its whole header
        return false;
    }
    if (!packed && head.size() < kPackedMark.size() && !atEnd && kPackedMark.starts_with(head)) return false;
    if (!packed) {
        m_form = Form::Plain;
        return true;
    }
    std::uint64_t declared = 0;
    for (std::size_t i = kHeaderBytes; i > kPackedMark.size(); --i) {
        declared = declared << 8 | static_cast<unsigned char>(head[i - 1]);
    }
    m_form = Form::Packed;
    m_inflating = inflateInit(&m_stream) == Z_OK;
    m_failed = declared != m_expected.value_or(declared) || declared > kMaxPackageBytes || !m_inflating;
    m_expected = declared;
    return !m_failed;
}

bool cStreamUnpacker::Hand(platform::ByteSpan content) {
    m_handed += content.size();
    return m_handed <= m_expected.value_or(m_handed) && (content.empty() || m_sink(content));
}

// What follows the end of the stream is not looked at, as with an unpacking of the whole file.
bool cStreamUnpacker::Inflate(platform::ByteSpan stream) {
    std::array<Bytef, kOutputBytes> output;
    m_stream.next_in = const_cast<Bytef*>(stream.data());
    m_stream.avail_in = static_cast<uInt>(stream.size());
    while (!m_streamEnded) {
        m_stream.next_out = output.data();
        m_stream.avail_out = output.size();
        const int status = inflate(&m_stream, Z_NO_FLUSH);
        if (status == Z_BUF_ERROR) return true;  // nothing more without more of the stream
        if (status != Z_OK && status != Z_STREAM_END) return false;
        m_streamEnded = status == Z_STREAM_END;
        if (!Hand(platform::ByteSpan(output.data(), output.size() - m_stream.avail_out))) return false;
        if (m_stream.avail_in == 0 && m_stream.avail_out > 0) break;
    }
    return true;
}

}  // namespace engine
