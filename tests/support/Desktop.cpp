#include <support/Desktop.h>
#include <support/Files.h>

#include <cstdlib>

namespace test {
namespace {

std::string Take(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? value : "";
}

void Restore(const char* variable, const std::string& value) {
    if (value.empty()) {
        unsetenv(variable);
    } else {
        setenv(variable, value.c_str(), 1);
    }
}

}  // namespace

PrivateDesktop::PrivateDesktop() : m_configDirs(Take("XDG_CONFIG_DIRS")), m_dataDirs(Take("XDG_DATA_DIRS")) {
    setenv("XDG_CONFIG_DIRS", ScratchPath("desktop/etc").c_str(), 1);
    setenv("XDG_DATA_DIRS", ScratchPath("desktop/share").c_str(), 1);
}

PrivateDesktop::~PrivateDesktop() {
    Restore("XDG_CONFIG_DIRS", m_configDirs);
    Restore("XDG_DATA_DIRS", m_dataDirs);
}

std::string PrivateDesktop::WriteApplications(std::string_view name, std::string_view content, bool user) const {
    const std::string folder = user ? Take("XDG_DATA_HOME") : ScratchPath("desktop/share");
    return WriteFile(folder + "/applications/" + std::string(name), content);
}

std::string PrivateDesktop::WriteUserList(std::string_view content) const {
    return WriteFile(Take("XDG_CONFIG_HOME") + "/mimeapps.list", content);
}

}  // namespace test
