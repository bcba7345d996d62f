// corvath: the editor.
#include <QApplication>

#include <iostream>
#include <span>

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
    std::vector<std::string> scenes;
    bool options = true;
    const auto all = std::span(arguments, static_cast<std::size_t>(count));
    for (const std::string argument : all.subspan(std::min<std::size_t>(all.size(), 1))) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "-h" || argument == "--help")) {
            std::cout << kUsage << "Opens each scene in a window of its own, or a new scene.\n";
            return EXIT_SUCCESS;
        } else if (options && argument.starts_with('-')) {
            std::cerr << "corvath: unknown option " << argument << '\n' << kUsage;
            return kBadUsage;
        } else {
            scenes.push_back(argument);
        }
    }
    if (!HasDisplay()) {
        std::cerr << "corvath: there is no display; zemlc compiles scenes without one\n";
        return EXIT_FAILURE;
    }

    // Qt sees no scene, which it would take for one of its own options.
    int qtCount = std::min(count, 1);
    const QApplication application(qtCount, arguments);
    return CCorvathApp().Run(scenes);
}
