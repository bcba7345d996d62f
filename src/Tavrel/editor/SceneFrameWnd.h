#pragma once

#include <Tavrel/bars/DockBarEx.h>
#include <platform/Shell.h>

#include "editor/SceneCompiler.h"
#include "editor/views/View.h"

class CLayoutToolBar;
class CMenuEx;
class CSceneEditor;
class CSceneGraphicView;
class CSceneTextView;
class CSceneTreeView;
class CStatusBarEx;
class CTab;
class CValidationView;
class CViewToolBar;

// The window of one scene. It owns the document, its views and bars, and runs every command; the editor owns it, and
// knows it by `window`.
class CSceneFrameWnd final : public CDockBarEx {
public:
    enum Tab { StageTab = 1, MarkupTab };
    enum Pane : std::size_t { MessagePane, SelectionPane };

    CSceneFrameWnd(CSceneEditor& editor, HWND window, std::unique_ptr<COpenScene> document);
    ~CSceneFrameWnd() override;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCmdMsg(UINT command, CCmdUI* update) override;

    // Brings the frame to the front.
    void Activate();
    // What the user has to hear about a file that has just been opened.
    void OnOpened();

    COpenScene& GetDocument() const { return *m_document; }
    CSceneGraphicView& GetStage() const { return *m_stage; }
    CSceneTreeView& GetObjectList() const { return *m_objects; }
    CValidationView& GetDiagnostics() const { return *m_diagnostics; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class CStateView;
    struct tCommandHandler;

    // SceneFrameWnd.cpp: the parts, and keeping them in step
    void CreateViews();
    void CreateBars();
    void OnSelected(const QWidget* view, const Selection& objects);
    void Select(const Selection& objects);
    void UpdateTitle();
    void UpdateBars();
    void ShowStatus(const QString& text, UINT icon = 0);
    void ShowToolBarMenu();
    void SavePlacement() const;

    // SceneFrameCommands.cpp
    static const tCommandHandler* FindHandler(UINT command);
    bool IsStageShown() const;
    void Insert(ObjectType type);

    // SceneFrameFiles.cpp
    void Open();
    bool IsBlank() const;
    void Load(const std::string& path);
    void EditOutside();
    void OnActivated();
    bool AskAboutChangedFile(const char* question);
    bool Save();
    bool SaveAs();
    void SaveTo(const std::string& path);
    bool MayReplaceFile();
    void RefuseOpenScene(const std::string& path) const;
    bool SaveModified();
    bool Close();
    void Quit();
    std::optional<platform::Bytes> Validate();
    void Export();
    std::optional<std::string> AskFileToWrite(UINT dialogString, std::string_view extension);

    CSceneEditor& m_editor;
    HWND m_window;
    std::unique_ptr<COpenScene> m_document;
    CSceneCompiler m_compiler;
    std::unique_ptr<CStateView> m_stateView;

    // Children
    CTab* m_tabs = nullptr;
    CSceneGraphicView* m_stage = nullptr;
    CSceneTextView* m_markup = nullptr;
    CSceneTreeView* m_objects = nullptr;
    CValidationView* m_diagnostics = nullptr;
    CMenuEx* m_menu = nullptr;
    CStatusBarEx* m_status = nullptr;
    CLayoutToolBar* m_layoutBar = nullptr;
    CViewToolBar* m_viewBar = nullptr;
    std::vector<CToolBarEx*> m_toolBars;

    Selection m_selection;  // the object list's, which is slow to ask
    // Of the external editors started here: the frame may not be told of their failures once it has gone.
    std::vector<platform::ProgramWatch> m_editorWatches;
};
