#pragma once

#include <support/zrf/BitReader.h>

#include <map>
#include <string>

namespace test::zrf {

// A stream holds numbers where the script had names. They read as "m0" (member), "v1" (parameter or local),
// "method#0x322", "object#3", "class#1024", "view#1", "bitmap#1024" and "constant#5", unless they are given a name
// here.
using Names = std::map<std::string, std::string>;

// Reads one script body and gives its statements as one line of Zelcode, every inner operator in parentheses:
//     n=(a-(b*c))-d; if(n>0){object#3.method#0x322();} Getvalue(&v1);
// '&' marks an argument passed by reference, and a float always shows its point. Throws FormatError.
std::string ReadCode(BitReader& reader, const Names& names = {});

}  // namespace test::zrf
