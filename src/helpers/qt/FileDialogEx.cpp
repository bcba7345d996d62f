#include <Mordane/ErrorLog.h>
#include <Mordane/ModuleState.h>
#include <helpers/FileDialogEx.h>
#include <helpers/RegistryManager.h>

#include <QHeaderView>
#include <QListView>
#include <QTreeView>

namespace {

constexpr QSize kInitialSize(760, 460);
constexpr QSize kPlaceIconSize(16, 16);
constexpr std::string_view kFolderKey = "Path";

enum Field { Title, FolderName, DefaultExtension, Filter };

// Qt takes the patterns from the parentheses at the end of each line, and is told to show only what comes before them.
QStringList ToNameFilters(const QString& filter) {
    const QStringList pieces = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList lines;
    for (qsizetype index = 0; index + 1 < pieces.size(); index += 2) {
        QStringList patterns = pieces[index + 1].split(u';');
        std::replace(patterns.begin(), patterns.end(), QStringLiteral("*.*"),
                     QStringLiteral("*"));  // names without a dot are files too
        lines.append(QStringLiteral("%1 (%2)").arg(pieces[index], patterns.join(u' ')));
    }
    return lines;
}

template <class Action>
void WithApplicationKey(Action action) {
    try {
        CRegistryManager registry;
        registry.Create(true, HKEY_CURRENT_USER, kApplicationKey);
        action(registry);
    } catch (const CWmxException&) {
        g_Log.Empty();
    }
}

QStringList LoadFields(std::int32_t stringId) {
    const WMX_MAINTAIN_STATE ownStrings(_WmxGetStaticModuleState());
    return ToQString(WmxLoadString(stringId)).split(u'\n');
}

// Left alone, Qt cuts the dates and types short, and shows the places at the side with icons of several sizes.
void TidyViews(const QFileDialog& dialog) {
    if (auto* places = dialog.findChild<QListView*>("sidebar")) places->setIconSize(kPlaceIconSize);
    const auto* details = dialog.findChild<QTreeView*>();
    if (!details) return;
    QHeaderView& columns = *details->header();
    columns.setResizeContentsPrecision(0);  // only the rows in view are measured
    columns.setStretchLastSection(false);
    columns.setSectionResizeMode(QHeaderView::ResizeToContents);
    columns.setSectionResizeMode(0, QHeaderView::Stretch);
}

}  // namespace

CFileDialogEx::CFileDialogEx(bool open, std::int32_t stringId, Options flags, QWidget* parent)
    : QFileDialog(parent), m_stringId(stringId) {
    setOptions(flags | DontUseNativeDialog | HideNameFilterDetails);
    setAcceptMode(open ? AcceptOpen : AcceptSave);
    setFileMode(open ? ExistingFile : AnyFile);
    TidyViews(*this);
    resize(kInitialSize);
}

int CFileDialogEx::DoModal() {
    const QStringList fields = LoadFields(m_stringId);
    const std::string folderName = fields.value(FolderName).toStdString();
    setWindowTitle(fields.value(Title));
    setDefaultSuffix(fields.value(DefaultExtension));
    setNameFilters(ToNameFilters(fields.value(Filter)));

    WithApplicationKey([&](CRegistryManager& registry) {
        std::string folder;
        if (Failed(registry.GetKeyAndValue(kFolderKey, folderName, folder))) return;
        if (QFileInfo(ToQString(folder)).isDir()) setDirectory(ToQString(folder));
    });
    if (!m_suggestion.isEmpty()) selectFile(m_suggestion);
    if (exec() != Accepted) return IDCANCEL;

    const std::string path = GetPathName().toStdString();
    WithApplicationKey([&](CRegistryManager& registry) {
        Check(registry.SetKeyAndValue(kFolderKey, folderName, path.substr(0, path.rfind('/') + 1)));
    });
    return IDOK;
}
