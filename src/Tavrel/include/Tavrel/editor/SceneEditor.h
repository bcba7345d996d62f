#pragma once

#include <Mordane/Exception.h>
#include <Tavrel/FrameManagerWnd.h>

#include <exception>
#include <functional>
#include <vector>

class CSceneFrameWnd;

// The editor: one frame for each open scene, kept by the frame manager. Needs InitUserInterface and InitWindowClass;
// there is one at a time. Failures raise CWmxException and open nothing.
class CORVATH_API CSceneEditor : platform::NonCopyable {
public:
    // Creates the frame manager, which loads the settings.
    explicit CSceneEditor(std::function<void()> onLastFrameClosed = {});
    // Frames that are left go without asking.
    ~CSceneEditor();

    CSceneFrameWnd& NewScene();
    // A scene that is open already comes to the front.
    CSceneFrameWnd& OpenScene(const std::string& name);
    // Closes the frames, newest first, until one refuses. Whether all are gone.
    bool CloseAll();

    // Newest first.
    std::vector<CSceneFrameWnd*> GetFrames() const;
    // Null when that file is not open.
    CSceneFrameWnd* FindFrame(const std::string& path) const;
    CFrameManagerWnd& GetFrameManager() { return m_manager; }

    // For the frame itself, which lives on until control is back in the event loop.
    void DestroyFrame(HWND frame);
    // A setting that could not be written. The first is shown when the editor ends, with the settings' own failure.
    void KeepSettingsFailure(const CWmxException& failure);

private:
    CSceneFrameWnd& CreateFrame(const std::optional<std::string>& path);
    std::vector<HWND> FrameWindows() const;

    void SaveDialogChoices();

    CFrameManagerWnd m_manager;
    std::function<void()> m_onLastFrameClosed;
    std::exception_ptr m_settingsFailure;
};
