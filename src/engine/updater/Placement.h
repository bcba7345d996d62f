// Putting an update's files in place and taking them away. The paths have been checked for confinement.
#pragma once

#include <string>

namespace engine {

// Replaces a downloaded file by its unpacked content. After a failure the file is as it was.
bool DecompressInPlace(const std::string& path);

enum class Placed {
    No,
    Yes,
    AfterRestart,  // the target is a loaded library; the old one waits under its name ending in '~'
};

Placed PlaceFile(const std::string& download, const std::string& target);

// Deletes the file or, when that fails, has it deleted at the next start.
bool RemoveFile(const std::string& path);

// Deletes the files that had to wait for a new start, as far as they are no longer in use.
void RemovePendingFiles();

}  // namespace engine
