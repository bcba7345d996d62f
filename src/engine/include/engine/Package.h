#pragma once

#include <engine/Types.h>
#include <platform/Guid.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Update packages (".zpk"): INI text, as it is or as "ZL", a 32-bit little-endian length and a zlib stream. Reading
// one touches neither files nor the registry.

namespace engine {

// The limit for every download, packed or unpacked.
inline constexpr std::size_t kMaxPackageBytes = std::size_t{256} << 20;

// The key of an entry of the section "Files", by which the other sections refer to it.
using FileNumber = std::uint32_t;

struct tLibFileAdd {
    std::string target;  // starts with a path variable, or cannot be placed
    std::string remoteName;
    std::uint32_t size = 0;  // once unpacked; a file that arrives with another is damaged
    std::string name;
    std::string text;
    tFileVer version;
};

struct tCmpTandrelleAdd {
    std::string keyName;
    FileNumber file = 0;
    ObjectId id;
    std::uint32_t unique = 0;
};

struct tLnkTandrelle {
    std::string key;
    std::string name;
};

struct tLnkTandrelleAdd : tLnkTandrelle {
    std::uint32_t componentId = 0;
    std::string magic;
};

struct tLnkMIMEAdd {
    std::string contentType;
    std::string extension;
    GUID classId;
    std::string progId;  // with its version
    bool fullPage = false;
};

// What a package installs and removes. No text in it can lead out of the folder or registry key that it is meant for.
struct tPackageLists {
    std::map<FileNumber, tLibFileAdd> fileAdds;
    std::map<FileNumber, std::string> fileRemoves;

    std::vector<tCmpTandrelleAdd> componentAdds;
    std::vector<std::string> componentRemoves;
    std::vector<FileNumber> registeredPlugInAdds;
    std::vector<FileNumber> registeredPlugInRemoves;
    std::vector<FileNumber> copiedPlugInAdds;
    std::vector<FileNumber> copiedPlugInRemoves;  // these need no work

    std::vector<tLnkTandrelleAdd> linkAdds;
    std::vector<tLnkTandrelle> linkRemoves;
    std::vector<tLnkMIMEAdd> mimeAdds;
    std::vector<std::string> mimeRemoves;
};

struct tPackage {
    tFileVer version;
    std::string errorLibrary;
    std::optional<tPackageLists> lists;  // nothing when an entry is malformed or unsafe
    // Then what was refused, as a clause that the user is told after "as": "entry 2 of its section Files, ..., has a
    // target that does not stay below the folder of its path variable".
    std::string refusal;
};

// The content of a download. Nothing when the stream is damaged, or its length is too large or not the declared one.
std::optional<platform::Bytes> Unpack(platform::ByteSpan download);

// Nothing when the bytes cannot be unpacked.
std::optional<tPackage> ReadPackage(platform::ByteSpan download);

}  // namespace engine
