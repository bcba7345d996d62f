#include <platform/Numbers.h>
#include <platform/Text.h>

#include <algorithm>
#include <charconv>
#include <limits>

namespace platform {
namespace {

// Takes white space and a sign off the front, and gives the sign as a factor.
int TakeSign(std::string_view& text) {
    text = Trim(text);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    return negative ? -1 : 1;
}

// Of a number that a double cannot hold: whether it is too close to zero rather than too large.
bool Underflows(std::string_view number) {
    const auto exponent = number.find_first_of("eE");
    if (exponent != std::string_view::npos) return number[exponent + 1] == '-';
    return number[number.find_first_not_of('0')] == '.';
}

}  // namespace

std::string ToHex(std::uint64_t value, int width, HexCase letters) {
    const std::string_view digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    for (; value != 0 || std::ssize(text) < std::max(width, 1); value >>= 4) text += digits[value & 0xF];
    std::ranges::reverse(text);
    return text;
}

std::string ToFixed(double value, int decimals) {
    constexpr int kLongestWholePart = std::numeric_limits<double>::max_exponent10 + 3;
    std::string text(static_cast<std::size_t>(kLongestWholePart + decimals), '\0');
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    return {text.data(), written.ptr};
}

std::optional<std::int64_t> ParseInteger(std::string_view text, int base) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::int32_t LeadingInteger(std::string_view text) {
    const int sign = TakeSign(text);
    double value = 0;
    for (; !text.empty() && IsDigit(text.front()); text.remove_prefix(1)) value = value * 10 + (text.front() - '0');
    return SaturateToInt(sign * value);
}

double LeadingNumber(std::string_view text) {
    const int sign = TakeSign(text);
    // from_chars would also take a second sign, "inf" and "nan".
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) return 0;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range && !Underflows({text.data(), end})) {
        value = std::numeric_limits<double>::max();
    }
    return sign * value;
}

}  // namespace platform
