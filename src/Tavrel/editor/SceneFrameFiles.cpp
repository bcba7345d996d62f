// The frame's dealings with files: opening, saving, closing, validating and exporting.

#include <Mordane/Exception.h>
#include <Tavrel/GlobalSettings.h>
#include <Tavrel/dialogs/HidableDlg.h>
#include <Tavrel/dialogs/MessageBox.h>
#include <Tavrel/editor/SceneEditor.h>
#include <helpers/FileDialogEx.h>
#include <platform/DesktopApplications.h>
#include <platform/Files.h>
#include <platform/Paths.h>
#include <platform/Registry.h>
#include <platform/Shell.h>
#include <platform/Text.h>
#include <platform/Window.h>

#include <QApplication>
#include <unistd.h>

#include "editor/SceneFrameWnd.h"
#include "editor/views/ValidationView.h"

namespace {

constexpr float kMarkupVersion = 1.2F;

QString Quoted(std::string_view name) {
    return u'"' + ToQString(name) + u'"';
}

// An editor that ends this soon with a failure has not shown the scene, and the user would otherwise hear nothing.
constexpr std::chrono::seconds kEarlyEnd(3);

CWmxException EndedAtOnce(const std::string& program, const platform::tEarlyFailure& failure) {
    const std::string code = std::to_string(failure.exitCode);
    if (failure.errors.empty()) {
        return CWmxException(u"The external editor \"%1\" ended at once with the code %2.", E_FAIL, {program, code});
    }
    return CWmxException(u"The external editor \"%1\" ended at once with the code %2.\r\n\r\n%3", E_FAIL,
                         {program, code, failure.errors});
}

// Runs the editor's words, program first, and names the program when it cannot start or ends at once with a failure,
// which is shown in `frame` while the watch that this gives lasts and the frame is open.
platform::ProgramWatch StartEditor(std::vector<std::string> words, const std::string& program, CSceneFrameWnd& frame,
                                   HWND window) {
    const auto onFailure = [&frame, window, program](platform::tEarlyFailure failure) {
        platform::PostCall(window, [&frame, program, failure = std::move(failure)] {
            ShowError(&frame, std::make_exception_ptr(EndedAtOnce(program, failure)));
        });
    };
    // Without a word of its own the command would have the scene itself run as the program.
    platform::ProgramWatch watch;
    const HRESULT result =
        words.size() > 1 ? platform::StartWatchedProgram(std::move(words), kEarlyEnd, onFailure, watch) : E_INVALIDARG;
    if (Failed(result)) {
        throw CWmxException(u"The external editor \"%1\" could not be started.\r\n\r\n%2", result,
                            {program, CWmxException(result).what()});
    }
    return watch;
}

// The user's own command, in words as a shell would split it but run by none, with the file as one more word.
platform::ProgramWatch StartCommand(const std::string& command, const std::string& path, CSceneFrameWnd& frame,
                                    HWND window) {
    std::vector<std::string> words = platform::SplitWords(command);
    const std::string program = words.empty() ? command : words.front();
    words.push_back(path);
    return StartEditor(std::move(words), program, frame, window);
}

}  // namespace

void CSceneFrameWnd::Open() {
    CFileDialogEx dialog(true, IDS_OPEN_SCENE, {}, this);
    if (dialog.DoModal() != IDOK) return;
    const std::string path = dialog.GetPathName().toStdString();
    if (IsBlank() && !m_editor.FindFrame(path)) {
        Load(path);
    } else {
        m_editor.OpenScene(path);
    }
}

// A new scene to which nothing has been done gives up its frame to the next one that is opened.
bool CSceneFrameWnd::IsBlank() const {
    const IZDocument& document = m_document->Document();
    return document.GetPath().empty() && !document.IsModified() && !m_document->Scene().CanRedo();
}

void CSceneFrameWnd::Load(const std::string& path) {
    m_document->Load(path);
    OnOpened();
}

void CSceneFrameWnd::OnOpened() {
    const std::string path = m_document->Document().GetPath();
    if (g_GlobalSettings->WarnReadOnly && ::access(path.c_str(), W_OK) != 0) {
        ShowMessageBox(
            this, Quoted(platform::FileNameOf(path)) + " is read-only. Changes can only be saved under another name.");
    }
    // The document tells that it is older only by being upgraded.
    IZDocScene& scene = m_document->Scene();
    if (scene.CheckAndModifyZEMLVersion(kMarkupVersion) && CWarnUpdateZEMLVersionDlg(this).DoModal() != IDOK) {
        Check(scene.Undo());
    }
}

// The markup tab only shows the markup; another editor can change it. Coming back to the frame offers the result.
// Until the user names one, the desktop's editor for plain text: a scene's own type, XML, may open in a browser.
void CSceneFrameWnd::EditOutside() {
    if (CSaveBeforeExternalEdit(this).DoModal() != IDOK || !Save()) return;
    const std::string path = m_document->Document().GetPath();
    const std::string& editor = g_GlobalSettings->ExternalEditor;
    // A watch that has nothing more to tell is let go; those left end with the frame, before what they reach.
    std::erase_if(m_editorWatches, [](const platform::ProgramWatch& watch) { return watch.IsOver(); });
    if (editor != CGlobalSettings::kShippedEditor) {
        m_editorWatches.push_back(StartCommand(editor, path, *this, m_window));
    } else if (std::optional<std::vector<std::string>> command =
                   platform::DesktopApplicationCommand("text/plain", path)) {
        const std::string program = command->front();
        m_editorWatches.push_back(StartEditor(*std::move(command), program, *this, m_window));
    } else {
        throw CWmxException(
            u"There is no application for plain text on this desktop.\r\n\r\nName your editor in the "
            u"setting ExternalEditor, under Settings\\General in \"%1\".",
            E_FAIL, {platform::UserRegistryFile()});
    }
}

// The user may come back from having worked on the pictures, or on the scene's own file, which the next save would
// overwrite.
void CSceneFrameWnd::OnActivated() {
    if (QApplication::activeModalWidget() || !isVisible()) return;
    m_document->Views().UpdateAllViews(Hint::CheckFileDate, nullptr, nullptr);

    if (!g_GlobalSettings->ExternalSynchro || !m_document->WasChangedOutside()) return;
    const IZDocument& document = m_document->Document();
    if (AskAboutChangedFile(document.IsModified() ? "Reload it, and lose the changes made here?" : "Reload it?")) {
        Load(document.GetPath());
    }
}

bool CSceneFrameWnd::AskAboutChangedFile(const char* question) {
    const std::string path = m_document->Document().GetPath();
    const QString text = Quoted(platform::FileNameOf(path)) + " has been changed by another program.\n" + question;
    return ShowMessageBox(this, text, {}, MessageButtons::YesNo, IDI_QUESTION) == IDYES;
}

std::optional<std::string> CSceneFrameWnd::AskFileToWrite(UINT dialogString, std::string_view extension) {
    CFileDialogEx dialog(false, static_cast<std::int32_t>(dialogString), {}, this);
    dialog.SuggestFile(ToQString(
        platform::JoinPath(m_document->Folder(), platform::Concat(m_document->Document().GetName(), ".", extension))));
    if (dialog.DoModal() != IDOK) return std::nullopt;
    // Writing takes a folder named in another case for the one that is there. The file found in it is the one to be
    // replaced, whether it is open here or not, and the dialog has not asked about it.
    const std::string named = dialog.GetPathName().toStdString();
    std::string path = platform::ResolvePathForWriting(named);
    if (path != named && platform::StampOfFile(path)) {
        const QString text = Quoted(path) + " already exists.\nReplace it?";
        if (ShowMessageBox(this, text, {}, MessageButtons::YesNo, IDI_QUESTION) != IDYES) return std::nullopt;
    }
    return path;
}

bool CSceneFrameWnd::Save() {
    const std::string path = m_document->Document().GetPath();
    if (path.empty()) return SaveAs();
    if (!MayReplaceFile()) return false;
    SaveTo(path);
    return true;
}

bool CSceneFrameWnd::SaveAs() {
    const std::optional<std::string> path = AskFileToWrite(IDS_SAVE_SCENE, "zeml");
    if (!path) return false;
    if (!m_document->IsFile(*path)) {
        RefuseOpenScene(*path);
    } else if (!MayReplaceFile()) {
        return false;
    }
    SaveTo(*path);
    return true;
}

// What another program wrote stays until the user reloads it or agrees to lose it, however often the offer to reload
// was declined. The frame need not have been activated since: closing it and quitting save too.
bool CSceneFrameWnd::MayReplaceFile() {
    return !m_document->HasOutsideChanges() || AskAboutChangedFile("Replace it, and lose those changes?");
}

// Saved into another folder, the views read the scene afresh and forget what was selected; the objects are the same.
void CSceneFrameWnd::SaveTo(const std::string& path) {
    const Selection selected = m_selection;
    m_document->Save(path);
    if (m_selection != selected) Select(selected);
    ShowStatus("Saved " + ToQString(path), IDI_SUCCESS);
}

void CSceneFrameWnd::RefuseOpenScene(const std::string& path) const {
    if (m_editor.FindFrame(path)) {
        throw CWmxException(u"\"%1\" is open in the editor, and cannot be replaced.", E_ACCESSDENIED, {path});
    }
}

// Whether the document may go.
bool CSceneFrameWnd::SaveModified() {
    if (!m_document->Document().IsModified()) return true;
    Activate();
    const int answer = ShowMessageBox(this, "Save the changes to " + Quoted(m_document->Document().GetName()) + "?",
                                      "Unsaved changes", MessageButtons::YesNoCancel, IDI_QUESTION);
    return answer == IDNO || (answer == IDYES && Save());
}

bool CSceneFrameWnd::Close() {
    if (platform::GetCapture() != HWND::None || !SaveModified()) return false;
    SavePlacement();
    m_editor.DestroyFrame(m_window);
    return true;
}

void CSceneFrameWnd::Quit() {
    if (CReallyQuitDlg(this).DoModal() == IDOK) m_editor.CloseAll();
}

std::optional<platform::Bytes> CSceneFrameWnd::Validate() {
    m_diagnostics->BeginCompile();
    std::optional<platform::Bytes> stream = m_compiler.Compile(*m_document, *this);
    ShowStatus(m_diagnostics->ShowOutcome(stream.has_value()), stream ? IDI_SUCCESS : IDI_ERROR);
    return stream;
}

void CSceneFrameWnd::Export() {
    const std::optional<platform::Bytes> stream = Validate();
    if (!stream) throw CWmxException(u"The scene has errors, and was not exported.\r\nSee the diagnostics.", E_FAIL);
    const std::optional<std::string> path = AskFileToWrite(IDS_EXPORT_STREAM, "zrf");
    if (!path) return;
    RefuseOpenScene(*path);
    CheckFileResult(platform::ReplaceFile(*path, *stream), "write", *path);
    ShowStatus(QStringLiteral("Exported %1 (%2 bytes)").arg(ToQString(*path), QString::number(stream->size())),
               IDI_SUCCESS);
}
