#include <platform/Guid.h>
#include <platform/Numbers.h>

namespace platform {

std::string ToText(const GUID& id) {
    std::string digits = ToHex(id.high, 16) + ToHex(id.low, 16);
    for (const std::size_t position : {20U, 16U, 12U, 8U}) digits.insert(position, 1, '-');
    return '{' + digits + '}';
}

}  // namespace platform
