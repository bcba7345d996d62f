#pragma once

#include <Tavrel/editor/SceneEditor.h>

#include <span>
#include <string>

// The program: starts the libraries, opens the scenes and runs until the last frame has closed. Needs the QApplication.
class CCorvathApp : platform::NonCopyable {
public:
    CCorvathApp();
    ~CCorvathApp();

    // Opens each scene, or a new one when none opens or the start-up fails. Gives the process's exit code.
    int Run(std::span<const std::string> scenes);

private:
    void InitInstance();
    // Made on first use.
    CSceneEditor& GetEditor();
    void OpenScenes(std::span<const std::string> scenes);

    bool m_hasUserInterface = false;
    bool m_hasWindowClasses = false;
    std::optional<CSceneEditor> m_editor;
};
