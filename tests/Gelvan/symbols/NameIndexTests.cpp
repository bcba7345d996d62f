#include <gtest/gtest.h>

#include <random>
#include <set>

#include "compiler/symbols/NameIndex.h"
#include "framework/values/WString.h"

namespace gelvan {
namespace {

TEST(NameIndex, FindsWhatIsLeftAfterAnyRemovals) {
    std::vector<cWString> names(60);
    for (std::uint32_t i = 0; i < names.size(); ++i) names[i] = Format(u"name%d", i);

    TNameIndex<std::size_t> index;
    std::set<std::size_t> present;
    std::mt19937 random(1);
    for (int step = 0; step < 5000; ++step) {
        const std::size_t chosen = random() % names.size();
        if (present.erase(chosen) != 0) {
            index.Remove(names[chosen]);
        } else {
            ASSERT_TRUE(index.Insert(names[chosen], chosen).second);
            present.insert(chosen);
        }
        std::set<std::size_t> found;
        for (const cWString& name : names) {
            if (const std::size_t* value = index.Find(name)) found.insert(*value);
        }
        ASSERT_EQ(found, present);
    }
}

}  // namespace
}  // namespace gelvan
