#pragma once

#include <cstdint>

namespace gelvan {

// The type of a Zelcode value. The last three are kinds of handle that only markup 1.2 knows.
enum class Type : std::int32_t {
    Long = 0,
    Float = 1,
    Bool = 2,
    String = 3,
    Handle = 4,
    Variant = 5,
    None = 10,           // what a failed look-up answers
    MessageHandle = 11,  // refers to a message handler
    Object = 12,         // refers to an instance of a class, which is named beside the type
    Class = 13,          // refers to a class itself
};

constexpr bool IsHandle(Type type) {
    return type == Type::Handle || type == Type::MessageHandle || type == Type::Object || type == Type::Class;
}

}  // namespace gelvan
