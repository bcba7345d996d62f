// The memory of the framework's objects and blocks.
#pragma once

#include <cstddef>

namespace Tools {

// Called when the heap is exhausted. False asks for another try; true gives up, with `std::bad_alloc`.
using NewHandler = bool (*)(std::size_t size);

// Returns the handler that was there. The first one raises the memory exception.
NewHandler SetNewHandler(NewHandler handler);

// To be given back with `std::free`.
void* Allocate(std::size_t size);

}  // namespace Tools
