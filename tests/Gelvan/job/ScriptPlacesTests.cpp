#include <gtest/gtest.h>

#include "compiler/script/ScriptPlaces.h"

namespace gelvan {
namespace {

// An event's handler as a simple element builds it: a script written at 8:40, generated text behind it, a second
// script of the same event written at 9:10, and a statement that the compiler puts in front of it all.
TEST(ScriptPlaces, FollowTheirPiecesIntoTheFile) {
    const std::u16string_view first = u"a = 1;\n  b = ;", second = u"c = ;";
    std::u16string text = std::u16string(first) + u"\ngo();" + std::u16string(second);
    tScriptPlaces places;
    places.SetElementPlace({7, 1});
    places.Add(0, first.size(), {8, 40});
    places.Add(first.size() + 6, second.size(), {9, 10});
    const std::u16string_view inserted = u"x=0;";
    text.insert(0, inserted);
    const tGeneratedText generated{0, inserted.size()};

    // Index into the text, the compiler's place without the generated characters, and the place in the file.
    struct Case {
        std::size_t index;
        tSourcePosition script;
        tSourcePosition file;
    };
    const Case cases[] = {
        {4 + 3, {1, 4}, {8, 43}},                 // "=" of the first line: the characters in front of the script count
        {4 + 13, {2, 7}, {9, 7}},                 // its second line is the file's
        {4 + first.size() + 3, {3, 3}, {7, 1}},   // generated: the element's place
        {4 + first.size() + 9, {3, 9}, {9, 13}},  // the second script
        {2, {1, 1}, {8, 40}},                     // inside the inserted statement: where it was put
    };
    for (const Case& c : cases) {
        const tSourcePosition place = places.Locate(text, generated, c.index, c.script);
        EXPECT_EQ(std::pair(place.line, place.column), std::pair(c.file.line, c.file.column)) << c.index;
    }
}

}  // namespace
}  // namespace gelvan
