#pragma once

#include <memory>
#include <string_view>

#include "XMLParsing/ZEMLBuffer.h"

// The elements that give a scene its frame.
namespace Element {
inline constexpr std::u16string_view Zeml = u"ZEML";
inline constexpr std::u16string_view BeginStream = u"BEGIN_STREAM";
inline constexpr std::u16string_view EndStream = u"END_STREAM";
inline constexpr std::u16string_view Script = u"SCRIPT";
}  // namespace Element

// Cuts a document into a tree and gives its root. The content of a SCRIPT element becomes one node per instruction.
// The nodes point into the text, which must outlive them.
//
// A closing tag too many raises SceneError::UnmatchedClosingMarkup; markup that is left open, or is nested absurdly
// deep, raises SceneError::IncorrectStructure.
std::unique_ptr<tZEMLBuffer> ZEMLCreateDefaultTree(std::u16string_view text);
