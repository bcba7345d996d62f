#pragma once

#include <cstdint>

#include "compiler/symbols/Types.h"
#include "compiler/symbols/Version.h"

// The operators of Zelcode: how each is written, how tightly it binds, and the operation that the player runs for it.
namespace gelvan {

// Binary operators of one family take the same operands.
enum class OperatorFamily : std::uint8_t {
    Prefix,
    Conversion,
    Addition,
    Arithmetic,
    Remainder,
    Order,
    Equality,
    Logical,
    Bitwise,
};

struct tOperator {
    char16_t token;           // as the lexer delivers it
    std::uint8_t precedence;  // the greater binds tighter
    std::uint8_t operation;
    OperatorFamily family;
    Markup since = Markup::V11;
    Type result = Type::None;  // of a conversion, which is written as the name of this type
};

// Null when the markup version has no such operator.
const tOperator* FindBinaryOperator(char16_t token, Markup markup);
const tOperator* FindPrefixOperator(char16_t token, Markup markup);
const tOperator* FindConversion(Type result, Markup markup);

}  // namespace gelvan
