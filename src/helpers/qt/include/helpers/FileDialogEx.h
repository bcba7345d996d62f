#pragma once

#include <helpers/QtSupport.h>

#include <QFileDialog>

// A file dialog that is described by one string of its module, and starts in the folder last chosen with that string:
//
//     "Title\nname of the remembered folder\ndefault extension\nLabel|*.a;*.b|All files (*.*)|*.*||"
//
// It is always Qt's own dialog, so a derived class can add to its layout, which is a QGridLayout.
class CFileDialogEx : public QFileDialog {
public:
    CFileDialogEx(bool open, std::int32_t stringId, Options flags = {}, QWidget* parent = nullptr);

    // IDOK or IDCANCEL. Without a working registry the folder is simply not remembered.
    virtual int DoModal();

    // Offers a name to save under. With a folder in it, the dialog starts there instead of in the remembered one.
    void SuggestFile(const QString& path) { m_suggestion = path; }

    // The full path of the file that is selected, or was chosen.
    QString GetPathName() const { return selectedFiles().value(0); }

private:
    std::int32_t m_stringId;
    QString m_suggestion;
};
