// A whole compile.
#include "CheckedCompile.h"
#include "Fuzz.h"

void Fuzz(std::string_view input) {
    CheckedCompile(input);
}
