#pragma once

#include <cstdint>

namespace gelvan {

// A set of version bits. Each markup version has all the bits of the versions before it.
using VersionMask = std::uint32_t;
inline constexpr VersionMask kAllVersions = 0xFFFFFFFF;

// The markup versions that can be compiled, by their masks.
enum class Markup : VersionMask { V11 = 1, V12 = 5 };

// What everything that belongs to one markup version answers.
class tVersionInfo {
public:
    Markup GetMarkup() const { return m_markup; }
    VersionMask GetVersionMask() const { return static_cast<VersionMask>(m_markup); }
    bool IsSameVersion(const tVersionInfo& other) const { return m_markup == other.m_markup; }

protected:
    explicit tVersionInfo(Markup markup) : m_markup(markup) {}
    ~tVersionInfo() = default;

    void SetMarkup(Markup markup) { m_markup = markup; }

private:
    Markup m_markup;
};

// Whether something that came with the versions `since` exists in `markup`.
constexpr bool IsAvailable(VersionMask since, Markup markup) {
    return (since & static_cast<VersionMask>(markup)) == since;
}

}  // namespace gelvan
