#pragma once

#include "compiler/script/TokenReader.h"

namespace gelvan {

// Compiling, writing and releasing a tree all recurse, so its depth is what a script may take of the stack.
inline constexpr unsigned kMaxNesting = 1000;

// One more level of statements or indexes for as long as it lives. Throws tFatalFault past the limit.
class cNestingLevel {
public:
    explicit cNestingLevel(unsigned& depth) : m_depth(depth) {
        if (m_depth == kMaxNesting) throw tFatalFault{};
        ++m_depth;
    }
    ~cNestingLevel() { --m_depth; }
    cNestingLevel(const cNestingLevel&) = delete;
    cNestingLevel& operator=(const cNestingLevel&) = delete;

private:
    unsigned& m_depth;
};

}  // namespace gelvan
