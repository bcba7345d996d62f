#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace gelvan {

// An entry of the error catalogue: two severity bits, a 14-bit facility and a 16-bit number, with its text.
struct tErrorStruct {
    std::uint32_t code;
    const char16_t* message;
};

namespace descriptors {
#define GELVAN_ERROR(name, code, message) inline constexpr tErrorStruct name{code, message};
#include "framework/Errors.def"
#undef GELVAN_ERROR
}  // namespace descriptors

enum class Severity : std::uint8_t { Success, Information, Warning, Error };

// The outcome of an operation: returned by value, compared by code, and thrown by value when it is fatal.
class tErrorID {
public:
    constexpr tErrorID() = default;
    constexpr explicit tErrorID(const tErrorStruct& descriptor) : m_descriptor(&descriptor) {}

    constexpr std::uint32_t Code() const { return m_descriptor->code; }
    constexpr const char16_t* Message() const { return m_descriptor->message; }
    constexpr Severity GetSeverity() const { return static_cast<Severity>(Code() >> kSeverityShift); }
    constexpr std::uint32_t Facility() const { return (Code() >> kFacilityShift) & kFacilityMask; }
    constexpr std::uint16_t Number() const { return static_cast<std::uint16_t>(Code()); }

    // Warnings and information are not failures.
    constexpr bool Failed() const { return GetSeverity() == Severity::Error; }
    // A plain success: not even a warning or information.
    constexpr bool IsClean() const { return GetSeverity() == Severity::Success; }

    friend constexpr bool operator==(tErrorID a, tErrorID b) { return a.Code() == b.Code(); }

private:
    static constexpr int kSeverityShift = 30;
    static constexpr int kFacilityShift = 16;
    static constexpr std::uint32_t kFacilityMask = 0x3FFF;

    const tErrorStruct* m_descriptor = &descriptors::NoError;
};

// The catalogue by name: `return errors::NoError;`, `throw errors::SkipPushedNode;`.
namespace errors {
#define GELVAN_ERROR(name, code, message) inline constexpr tErrorID name{descriptors::name};
#include "framework/Errors.def"
#undef GELVAN_ERROR
}  // namespace errors

// The facility whose messages are diagnostics for the author, with placeholders {0} to {9}.
inline constexpr std::uint32_t kDiagnosticFacility = 0x24;

// Throws a failed status and hands back any other.
inline tErrorID ThrowIfFailed(tErrorID status) {
    if (status.Failed()) throw status;
    return status;
}

// `errors::ContentTooLarge` as it is thrown, with the two figures that its message quotes.
struct tOversizeError : tErrorID {
    tOversizeError(std::uint64_t actual, std::uint64_t allowed)
        : tErrorID(errors::ContentTooLarge), size(actual), maximum(allowed) {}

    std::uint64_t size;
    std::uint64_t maximum;
};

// A value, or the status that says why there is none.
template <class T>
class [[nodiscard]] tResult {
public:
    tResult(T value) : m_value(std::move(value)) {}
    tResult(tErrorID failure) : m_status(failure) {}

    explicit operator bool() const { return m_value.has_value(); }
    tErrorID Status() const { return m_status; }

    // Throws the status when there is no value.
    const T& Value() const& {
        if (!m_value) throw m_status;
        return *m_value;
    }
    T Value() && {
        if (!m_value) throw m_status;
        return std::move(*m_value);
    }

private:
    std::optional<T> m_value;
    tErrorID m_status;
};

}  // namespace gelvan
