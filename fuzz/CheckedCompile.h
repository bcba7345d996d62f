#pragma once

#include <string_view>

// Compiles a document beside a picture "a.png", and requires a well-formed stream or else an error that says why not.
void CheckedCompile(std::string_view document);
