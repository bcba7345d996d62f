#pragma once

namespace gelvan {

class cClassLibrary;
class cConstant;
class cNamedValueSet;
class cSymbolTable;

// What gives the words of a script their meaning. All of it belongs to the compile, and is fetched once.
struct tScriptServices {
    const cSymbolTable& symbols;
    const cClassLibrary& library;
    const cConstant& types;
    const cNamedValueSet& namedValues;
};

}  // namespace gelvan
