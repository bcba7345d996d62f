#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Splits `text` at the first `find`. With `keepFirst` the text keeps what comes before and `part` gets what follows,
// otherwise the reverse. Without a match `part` is emptied and the result is false.
bool MyCut(std::string& text, std::string& part, std::string_view find, bool keepFirst);

struct tUrlParts {
    static constexpr std::int32_t kDefaultPort = 80;

    std::string scheme;
    std::string user;
    std::string password;
    std::string host;
    std::int32_t port = kDefaultPort;
    std::string path;
    std::string fragment;
    std::string query;

    bool operator==(const tUrlParts&) const = default;
};

// The query is cut off before the fragment, and a host needs a '/' after it, or it is taken for the path.
tUrlParts MyURL(std::string_view url);

// Appends `text` to `out` with percent escapes and answers the length of `text`. Without `out` it answers the length
// of the escaped text.
std::size_t StringToURL(std::string_view text, std::string* out);

// Opens a URL in the web browser, a relative one against the entry point's base location. False when it cannot.
bool OpenURL(std::string_view url);

}  // namespace engine
