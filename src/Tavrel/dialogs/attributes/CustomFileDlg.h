#pragma once

#include <engine/EngineSession.h>
#include <helpers/FileDialogEx.h>

#include <optional>

class CPicturePreview;

// The file dialog for pictures, with a preview of the selected one on its left. It runs an engine of its own, whose
// readers decode the pictures.
class CCustomFileDlg : public CFileDialogEx {
public:
    CCustomFileDlg(bool open, std::int32_t stringId, QWidget* parent = nullptr);

    CPicturePreview& GetPreview() const { return *m_preview; }

private:
    void OnFileNameChange(const QString& path);
    void _LoadBitmap(const std::string& path);

    CPicturePreview* m_preview;                      // a child
    std::optional<engine::cEngineSession> m_engine;  // from the first picture on
};
