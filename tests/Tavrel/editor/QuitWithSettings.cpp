// quit-with-settings RUN: a run of the editor as a user makes one. It moves a new scene's frame, changes a setting and
// a confirmation's choice, each as far as RUN says, and quits. What the editor would show goes to the standard output.
#include <Lunnet/IHidableDlgManager.h>
#include <Ondrix/Ondrix.h>
#include <Tavrel/GlobalSettings.h>
#include <Tavrel/dialogs/MessageBox.h>
#include <Tavrel/editor/SceneEditor.h>
#include <platform/Components.h>
#include <platform/Module.h>

#include <QApplication>

#include <iostream>
#include <string>

#include "editor/SceneFrameWnd.h"

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const int run = argc > 1 ? std::stoi(argv[1]) : 1;
    const std::string what = argc > 2 ? argv[2] : "";
    const auto changes = [&](std::string_view thing) { return what.empty() || what == thing; };
    SetMessageBoxHandler([](const tMessageBox& box) {
        std::cout << box.text.toStdString() << '\n';
        return IDOK;
    });
    InitWindowClass();
    {
        CSceneEditor editor;
        CSceneFrameWnd& frame = editor.NewScene();
        QCoreApplication::processEvents();  // what the frame tells once it is up
        if (changes("frame")) frame.move(100 + run, 100 + run);
        if (changes("setting")) g_GlobalSettings->GridSize = static_cast<DWORD>(run);
        TComPtr<IHidableDlgManager> choices;
        if (changes("choice") && Succeeded(platform::CoCreateInstance(CLSID_HidableDlgManager, choices))) {
            choices->SetDlgState("DlgSaveBeforeExEdit", run % 2 == 1);
        }
        if (!editor.CloseAll()) return EXIT_FAILURE;
    }
    UninitWindowClass();
    platform::DetachModules();
}
