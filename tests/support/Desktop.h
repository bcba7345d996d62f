// A desktop of the test's own: its application lists and entries are in the scratch folder, and the machine's are out
// of sight while the object lives.
#pragma once

#include <platform/Types.h>

#include <string>
#include <string_view>

namespace test {

class PrivateDesktop : platform::NonCopyable {
public:
    PrivateDesktop();
    ~PrivateDesktop();

    // Writes a file under the applications folder of the shared data folders, or of the user's with `user`.
    std::string WriteApplications(std::string_view name, std::string_view content, bool user = false) const;
    // Writes the user's mimeapps.list.
    std::string WriteUserList(std::string_view content) const;

private:
    std::string m_configDirs;
    std::string m_dataDirs;
};

}  // namespace test
