// Making the wide texts that cross component interfaces from narrow ones.
#pragma once

#include <platform/Variant.h>

BSTR A2WBSTR(std::string_view text);

// A BSTR that can be filled from narrow text.
class wBSTR : public BSTR {
public:
    using BSTR::BSTR;

    // Null gives the absent text. Raises E_OUTOFMEMORY.
    void AllocString(const char* text);
};
