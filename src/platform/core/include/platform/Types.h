// The few scalar types and markers that every library shares.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Marks what a shared library offers to others. Everything else is hidden.
#define CORVATH_API __attribute__((visibility("default")))
// Marks a member of an exported class of which each library has its own copy.
#define CORVATH_LOCAL __attribute__((visibility("hidden")))

using HRESULT = std::int32_t;
using LONG = std::int32_t;
using DWORD = std::uint32_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR

// The id of a window. It is looked up, never dereferenced, so a stale one is harmless.
enum class HWND : std::uintptr_t { None };

namespace platform {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

inline ByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A base for classes whose objects have an identity.
class CORVATH_API NonCopyable {
public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;

protected:
    NonCopyable() = default;
    ~NonCopyable() = default;
};

}  // namespace platform
