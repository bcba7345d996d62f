// What the fuzz targets share. Each runs with a registry and a scratch folder of its own, and reaches no network.
#pragma once

#include <string_view>

// The target itself.
void Fuzz(std::string_view input);

// Ends the run as a finding unless the promise holds.
void Require(bool holds, const char* promise);
