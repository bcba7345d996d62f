#pragma once

#include <cstddef>
#include <string_view>

// The length of the instruction that a script starts with, including the white space behind it. The script is not
// empty, and stands as it does in the document. An instruction ends at a ';' or with a block; one whose brackets do
// not balance takes the rest. No cut ever falls inside a string, a comment, a reference or a CDATA section.
std::size_t FindInstructionEnd(std::u16string_view script);
