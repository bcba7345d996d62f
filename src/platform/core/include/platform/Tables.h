// Look-ups in the small tables that stand for what varies.
#pragma once

#include <iterator>

namespace platform {

// The first row that matches, or null.
template <class Rows, class Predicate>
constexpr auto FindRow(Rows& rows, Predicate matches) -> decltype(std::data(rows)) {
    for (auto& row : rows) {
        if (matches(row)) return &row;
    }
    return nullptr;
}

// The first row whose `id` is that one, or null.
template <class Rows, class Id>
constexpr auto FindRowById(Rows& rows, Id id) {
    return FindRow(rows, [id](const auto& row) { return row.id == id; });
}

}  // namespace platform
