#include "compiler/nodes/Operators.h"

#include <span>

#include "compiler/script/ScriptLexer.h"

namespace gelvan {
namespace {

using enum OperatorFamily;

// clang-format off
constexpr tOperator kBinaryOperators[] = {
    // token           precedence  operation  family      since
    {u'*',                    13,  2,         Arithmetic},
    {u'/',                    13,  3,         Arithmetic},
    {u'%',                    13,  16,        Remainder,  Markup::V12},
    {u'+',                    12,  0,         Addition},
    {u'-',                    12,  1,         Arithmetic},
    {u'<',                    10,  12,        Order},
    {u'>',                    10,  13,        Order},
    {token::LessOrEqual,      10,  14,        Order},
    {token::GreaterOrEqual,   10,  15,        Order},
    {token::Equal,            9,   10,        Equality},
    {token::NotEqual,         9,   11,        Equality},
    {token::LogicalAnd,       5,   7,         Logical},
    {u'&',                    5,   4,         Bitwise},
    {token::LogicalOr,        4,   8,         Logical},
    {u'|',                    4,   5,         Bitwise},
    {token::LogicalXor,       4,   9,         Logical},
    {u'^',                    4,   6,         Bitwise},
};

constexpr tOperator kPrefixOperators[] = {
    {u'+',                    15,  0,         Prefix},
    {u'-',                    15,  1,         Prefix},
    {u'~',                    15,  2,         Prefix},
    {u'!',                    15,  3,         Prefix},
};

constexpr tOperator kConversions[] = {
    {u'(',                    15,  4,         Conversion, Markup::V12, Type::Long},
    {u'(',                    15,  5,         Conversion, Markup::V12, Type::Float},
    {u'(',                    15,  6,         Conversion, Markup::V12, Type::Bool},
    {u'(',                    15,  7,         Conversion, Markup::V12, Type::String},
    {u'(',                    15,  8,         Conversion, Markup::V12, Type::Handle},
};
// clang-format on

template <class Key>
const tOperator* Find(std::span<const tOperator> table, Key tOperator::*column, Key key, Markup markup) {
    for (const tOperator& row : table) {
        if (row.*column == key && IsAvailable(static_cast<VersionMask>(row.since), markup)) return &row;
    }
    return nullptr;
}

}  // namespace

const tOperator* FindBinaryOperator(char16_t token, Markup markup) {
    return Find(kBinaryOperators, &tOperator::token, token, markup);
}

const tOperator* FindPrefixOperator(char16_t token, Markup markup) {
    return Find(kPrefixOperators, &tOperator::token, token, markup);
}

const tOperator* FindConversion(Type result, Markup markup) {
    return result == Type::None ? nullptr : Find(kConversions, &tOperator::result, result, markup);
}

}  // namespace gelvan
