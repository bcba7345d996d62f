#include <platform/FileVersion.h>
#include <platform/Files.h>
#include <platform/Paths.h>
#include <platform/Text.h>

#include <cerrno>
#include <vector>

#include "FileDescriptor.h"

namespace platform {
namespace {

constexpr std::string_view kMarker = "@(#)version ";
constexpr std::size_t kPieceBytes = 64 << 10;

// Looks for the first marker that a well-formed version follows, in bytes that come a piece at a time, so that the
// version of a file of any size is found with one piece of it in memory. The version is the run of digits and dots
// behind the marker: four numbers of 16 bits, each of one digit at least. Only the marker's first byte is '@', so a
// match that breaks off can begin again only at the byte that broke it, and no run of a version holds a marker.
class VersionScanner {
public:
    // Says whether the version was found in what came so far.
    bool Take(std::string_view piece) {
        for (std::size_t at = 0; at < piece.size(); ++at) {
            if (!m_inVersion && m_matched == 0) {
                at = piece.find(kMarker.front(), at);
                if (at == std::string_view::npos) return false;
            }
            if (m_inVersion && TakeVersionByte(piece[at])) continue;
            if (m_inVersion && EndVersion()) return true;
            TakeMarkerByte(piece[at]);
        }
        return false;
    }

    // At the end of the file.
    std::optional<FileVersion> Found() {
        if (m_inVersion) EndVersion();
        return m_found;
    }

private:
    void TakeMarkerByte(char c) {
        if (c != kMarker[m_matched]) {
            m_matched = c == kMarker.front() ? 1 : 0;
        } else if (++m_matched == kMarker.size()) {
            m_matched = 0;
            m_inVersion = true;
            m_version = {};
            m_part = 0;
            m_digits = false;
            m_wellFormed = true;
        }
    }

    // False for the byte that ends the run.
    bool TakeVersionByte(char c) {
        constexpr std::uint32_t kMost = 0xFFFF;
        if (c == '.') {
            m_wellFormed = m_wellFormed && m_digits && m_part + 1 < m_version.parts.size();
            if (m_wellFormed) ++m_part;
            m_digits = false;
            return true;
        }
        if (!IsDigit(c)) return false;
        m_digits = true;
        if (!m_wellFormed) return true;
        const std::uint32_t number = std::uint32_t{m_version.parts[m_part]} * 10 + static_cast<std::uint32_t>(c - '0');
        m_wellFormed = number <= kMost;
        if (m_wellFormed) m_version.parts[m_part] = static_cast<std::uint16_t>(number);
        return true;
    }

    // Says whether the run was a version.
    bool EndVersion() {
        m_inVersion = false;
        if (m_wellFormed && m_digits && m_part + 1 == m_version.parts.size()) m_found = m_version;
        return m_found.has_value();
    }

    std::size_t m_matched = 0;  // bytes of the marker so far
    bool m_inVersion = false;   // in the run behind a marker
    FileVersion m_version;
    std::size_t m_part = 0;
    bool m_digits = false;  // in the part so far
    bool m_wellFormed = true;
    std::optional<FileVersion> m_found;
};

}  // namespace

std::optional<FileVersion> ReadFileVersion(std::string_view path) {
    const FileDescriptor file(ResolvePath(path), FileDescriptor::kRead);
    struct stat status {};
    // A file too large to be read whole is not asked either.
    if (Failed(file.StatRegular(status)) || static_cast<std::uint64_t>(status.st_size) > kDefaultReadLimit) {
        return std::nullopt;
    }
    VersionScanner scanner;
    std::vector<char> piece(kPieceBytes);
    for (std::uint64_t read = 0;;) {
        const ssize_t count = ::read(file.Get(), piece.data(), piece.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 || (read += static_cast<std::uint64_t>(count)) > kDefaultReadLimit) return std::nullopt;
        if (count == 0) return scanner.Found();
        if (scanner.Take({piece.data(), static_cast<std::size_t>(count)})) return scanner.Found();
    }
}

std::string ToText(const FileVersion& version) {
    std::string text;
    for (const std::uint16_t part : version.parts) text += Concat(text.empty() ? "" : ".", std::to_string(part));
    return text;
}

}  // namespace platform
