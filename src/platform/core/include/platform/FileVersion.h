// A file states its version with the marker "@(#)version 1.2.3.4" anywhere in its bytes, so that it can be asked
// without being loaded. The build puts one into every library and program.
#pragma once

#include <platform/Types.h>

#include <array>
#include <compare>
#include <optional>
#include <string>

namespace platform {

struct FileVersion {
    std::array<std::uint16_t, 4> parts{};  // the most significant first

    auto operator<=>(const FileVersion&) const = default;
};

// Nothing for a file that cannot be read or has no marker. The file is read a piece at a time, up to the first marker
// that a well-formed version follows.
CORVATH_API std::optional<FileVersion> ReadFileVersion(std::string_view path);

// "1.2.3.4"
CORVATH_API std::string ToText(const FileVersion& version);

}  // namespace platform
