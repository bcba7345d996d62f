// What the updater's tests and its fuzz target share.
#pragma once

#include <string>

namespace test {

// Everything that an update could change: the machine's part of the registry, the classes and the files under the
// user's data folder, as one text.
std::string InstallationSnapshot();

}  // namespace test
