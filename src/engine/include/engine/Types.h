#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// Identifies a component and the objects made from it.
struct ObjectId {
    std::uint32_t classId = 0xFFFFFFFF;
    std::uint32_t componentId = 0xFFFFFFFF;

    auto operator<=>(const ObjectId&) const = default;  // NOLINT(modernize-use-nullptr): a 0 that the compiler writes
};

inline constexpr std::uint32_t kVideoDecoderClass = 33;
inline constexpr std::uint32_t kBitmapReaderClass = 36;
inline constexpr std::uint32_t kStdProceduresProviderClass = 256;

inline constexpr ObjectId kNoId;
inline constexpr ObjectId kEntryPointId{0, 0};
inline constexpr ObjectId kDatabaseProviderId{0, 1};
inline constexpr ObjectId kObjectProviderId{0, 2};
inline constexpr ObjectId kStdProceduresId{0, 4};
inline constexpr ObjectId kStillImageDecoderId{kVideoDecoderClass, 1};

// The left and top edge and the extent; the right edge is x + width.
struct tRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const tRect&) const = default;
};

struct tPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const tPoint&) const = default;
};

// A four-part version, ordered field by field.
struct tFileVer {
    std::uint32_t Major = 0;
    std::uint32_t Minor = 0;
    std::uint32_t Build = 0;
    std::uint32_t Patch = 0;

    auto operator<=>(const tFileVer&) const = default;  // NOLINT(modernize-use-nullptr): a 0 that the compiler writes
};

// Base of everything that an object provider makes, so that any of it can be deleted without knowing what it is.
class IEngineObject {
public:
    virtual ~IEngineObject() = default;
};

}  // namespace engine
