// Unpacks a download as it arrives, so that a large file is never held whole in memory.
#pragma once

#include <platform/Types.h>

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// The most that a download of a file whose content is `size` bytes may take: packed, the header and the bound of a
// zlib stream of that much; unpacked, the size itself, which is less.
std::uint64_t PackedBound(std::uint64_t size);

// Takes a download piece by piece and hands its content on: the stream of a packed one inflated, any other as it
// comes. The content must come to `expected` bytes, or, when nothing is expected, to the length that a packed one
// declares; more, a damaged stream, or a declared length other than the expected one stops it.
class cStreamUnpacker : platform::NonCopyable {
public:
    using Sink = std::function<bool(platform::ByteSpan content)>;

    cStreamUnpacker(std::optional<std::uint64_t> expected, Sink sink);
    ~cStreamUnpacker();

    // False once the download is known to be damaged, or the sink refused.
    [[nodiscard]] bool Take(platform::ByteSpan piece);
    // Whether the download was whole: the stream ended, and the content has the expected length.
    [[nodiscard]] bool End();

private:
    enum class Form { Unknown, Plain, Packed };

    bool Decide(bool atEnd);
    bool Hand(platform::ByteSpan content);
    bool Inflate(platform::ByteSpan stream);

    std::optional<std::uint64_t> m_expected;
    Sink m_sink;
    Form m_form = Form::Unknown;
    std::string m_head;  // the first bytes, until they tell the form
    std::uint64_t m_handed = 0;
    z_stream m_stream{};
    bool m_inflating = false;
    bool m_streamEnded = false;
    bool m_failed = false;
};

}  // namespace engine
