#include "framework/streams/Archive.h"

#include <algorithm>

namespace gelvan {

void tArchive::WriteCharacters(cWStringView text) {
    if (!text.empty()) WriteBytes(std::as_bytes(std::span(text)));
}

cWString tArchive::ReadCharacters(std::size_t count) {
    // In steps, so that a damaged length runs into the archive's end before it can claim gigabytes.
    constexpr std::size_t kStep = 1 << 16;
    cWString text;
    while (text.size() < count) {
        const std::size_t done = text.size();
        text.resize(std::min(count, done + kStep));
        ReadBytes(std::as_writable_bytes(std::span(text).subspan(done)));
    }
    return text;
}

void WriteWString(tArchive& archive, cWStringView text) {
    archive.Write(static_cast<std::uint32_t>(text.size()));
    archive.WriteCharacters(text);
}

cWString ReadWString(tArchive& archive) {
    return archive.ReadCharacters(archive.Read<std::uint32_t>());
}

}  // namespace gelvan
