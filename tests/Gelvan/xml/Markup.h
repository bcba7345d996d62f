// Shorthand for the tests that compile whole documents.
#pragma once

#include <platform/Text.h>
#include <support/Files.h>
#include <support/Texts.h>
#include <support/compiler/Compile.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace markup {

using platform::Concat;
using test::Repeat;
using test::Unspaced;
using Reports = std::vector<std::string>;

inline test::Compilation Compile11(std::string_view elements) {
    return test::Compile(test::Document("1.1", elements));
}

inline test::Compilation Compile12(std::string_view elements) {
    return test::Compile(test::Document("1.2", elements));
}

// The bits of a stream from its first record behind the header on.
inline std::string BitsBehindHeader(const test::Compilation& compilation) {
    constexpr std::size_t kHeaderBits = 76;
    EXPECT_EQ(compilation.Reports(), Reports{});
    return compilation.succeeded ? test::zrf::ToBits(compilation.bytes).substr(kHeaderBits) : "";
}

struct Fault {
    const char* version;
    std::string elements;
    Reports reports;
};

// Each document must fail with exactly its reports.
inline void ExpectFaults(const std::vector<Fault>& faults) {
    for (const Fault& fault : faults) {
        SCOPED_TRACE(Concat(fault.version, " ", fault.elements.substr(0, 200)));
        const test::Compilation compilation = test::Compile(test::Document(fault.version, fault.elements));
        EXPECT_EQ(compilation.Reports(), fault.reports);
        EXPECT_FALSE(compilation.succeeded);
    }
}

}  // namespace markup
