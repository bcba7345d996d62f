// corvath: the editor.
#include <QApplication>

#include <iostream>

#include "CorvathApp.h"

namespace {

constexpr int kBadUsage = 2;
constexpr std::string_view kUsage = "usage: corvath [SCENE.zeml ...]\n";

// Without one Qt would abort.
bool HasDisplay() {
    return std::ranges::any_of(std::array{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                               [](const char* name) { return !qEnvironmentVariableIsEmpty(name); });
}

}  // namespace

int main(int count, char** arguments) {
    const std::vector<std::string> scenes(arguments + std::min(count, 1), arguments + count);
    for (const std::string& argument : scenes) {
        if (argument == "-h" || argument == "--help") {
            std::cout << kUsage << "Opens each scene in a window of its own, or a new scene.\n";
            return EXIT_SUCCESS;
        }
        if (argument.starts_with('-')) {
            std::cerr << "corvath: unknown option " << argument << '\n' << kUsage;
            return kBadUsage;
        }
    }
    if (!HasDisplay()) {
        std::cerr << "corvath: there is no display; zemlc compiles scenes without one\n";
        return EXIT_FAILURE;
    }

    const QApplication application(count, arguments);
    return CCorvathApp().Run(scenes);
}
