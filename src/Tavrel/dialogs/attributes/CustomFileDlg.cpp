#include "dialogs/attributes/CustomFileDlg.h"

#include <Mordane/ErrorLog.h>
#include <engine/BitmapReader.h>
#include <engine/Error.h>
#include <engine/FileMapping.h>
#include <platform/Files.h>
#include <platform/Paths.h>
#include <platform/Text.h>

#include <QGridLayout>

#include "dialogs/attributes/PicturePreview.h"

namespace {

// A grid cannot insert a column, so everything in it moves one to the right.
void AddOnTheLeft(QGridLayout& grid, QWidget& panel) {
    for (int index = grid.count() - 1; index >= 0; --index) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid.getItemPosition(index, &row, &column, &rows, &columns);
        QLayoutItem* item = grid.takeAt(index);
        if (QLayout* inner = item->layout()) {
            grid.addLayout(inner, row, column + 1, rows, columns);
        } else {
            grid.addItem(item, row, column + 1, rows, columns);
        }
    }
    grid.addWidget(&panel, 0, 0, grid.rowCount(), 1, Qt::AlignTop);
}

}  // namespace

CCustomFileDlg::CCustomFileDlg(bool open, std::int32_t stringId, QWidget* parent)
    : CFileDialogEx(open, stringId, {}, parent), m_preview(new CPicturePreview(this)) {
    AddOnTheLeft(*qobject_cast<QGridLayout*>(layout()), *m_preview);
    resize(width() + m_preview->width(), height());
    connect(this, &QFileDialog::currentChanged, this, &CCustomFileDlg::OnFileNameChange);
}

// Whatever goes wrong, the panel says that it cannot show the file, and the file can still be chosen.
void CCustomFileDlg::OnFileNameChange(const QString& path) {
    m_preview->ShowLoading();
    m_preview->Clear();
    try {
        _LoadBitmap(path.toStdString());
    } catch (engine::IError* raised) {
        const engine::ErrorPtr error(raised);
    } catch (const std::exception&) {
        g_Log.Empty();
    }
}

void CCustomFileDlg::_LoadBitmap(const std::string& path) {
    const std::string_view extension = platform::ExtensionOf(path);
    if (extension.empty() || !platform::StampOf(path)) return;

    if (!m_engine) m_engine.emplace();
    m_engine->MakeCurrent();
    const engine::WBitmapReader reader(extension);
    if (!reader) return;
    engine::cFileMapping file(path);
    engine::cBitmap picture;
    reader->Read(file, picture, 0);

    const QImage pixels(picture.Bits(), static_cast<int>(picture.Width()), static_cast<int>(picture.Height()),
                        QImage::Format_ARGB32);
    // The size of what was read, which another program may have changed since it was looked at.
    m_preview->Show(pixels, platform::ToUpper(extension), file.Size(nullptr));
}
