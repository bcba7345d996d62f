#include "editor/views/ValidationView.h"

#include <Tavrel/Pictures.h>
#include <helpers/QtSupport.h>
#include <platform/Numbers.h>

#include <QHeaderView>
#include <QTextDocument>

namespace {

constexpr int kNumberDigits = 4;

QString TextOf(const BSTR& text) {
    return text ? QString::fromStdU16String(*text).simplified() : QString();
}

QString Counted(std::ptrdiff_t count, const char* noun) {
    return QStringLiteral("%1 %2%3").arg(count).arg(noun, count == 1 ? "" : "s");
}

}  // namespace

CValidationView::CValidationView(COpenScene& document) : CView(document, *this) {
    setHeaderLabels({"Diagnostics", "Line", "Script", "Code"});
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(Message, QHeaderView::Stretch);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    connect(this, &QTreeWidget::itemActivated, this, [this](const QTreeWidgetItem* row) {
        if (const int line = row->text(Line).toInt(); line > 0) SendToFrame(WM_VIEW_SHOWLINE, line);
    });
}

void CValidationView::Update(Hint hint, const void* data) {
    if (hint == Hint::AllDeleted) clear();
    if (hint != Hint::CompileProgress) return;
    const auto& progress = HintRecord<tHintCompileProgress>(data);
    const std::scoped_lock lock(m_mutex);
    if (progress.kind == CompileProgress::Error || progress.kind == CompileProgress::Warning)
        m_reported.push_back(progress);
}

QString CValidationView::ShowOutcome(bool succeeded) {
    std::unique_lock lock(m_mutex);
    const std::vector<tHintCompileProgress> diagnostics = std::exchange(m_reported, {});
    lock.unlock();

    clear();
    for (const tHintCompileProgress& diagnostic : diagnostics) AddRow(diagnostic);

    const auto errors = std::ranges::count(diagnostics, CompileProgress::Error, &tHintCompileProgress::kind);
    const QString summary = QStringLiteral("%1: %2, %3")
                                .arg(succeeded ? "The scene is valid" : "The scene is not valid",
                                     Counted(errors, "error"), Counted(std::ssize(diagnostics) - errors, "warning"));
    (new QTreeWidgetItem(this, {summary}))->setIcon(Message, WmxLoadIcon(succeeded ? IDI_SUCCESS : IDI_INFORMATION));
    return summary;
}

void CValidationView::AddRow(const tHintCompileProgress& diagnostic) {
    QStringList script{TextOf(diagnostic.className), TextOf(diagnostic.methodName)};
    script.removeAll(QString());
    auto* row = new QTreeWidgetItem(this);
    row->setIcon(Message, WmxLoadIcon(diagnostic.kind == CompileProgress::Error ? IDI_ERROR : IDI_WARNING));
    row->setText(Message, TextOf(diagnostic.message));
    row->setToolTip(Message, Qt::convertFromPlainText(row->text(Message)));
    if (diagnostic.line != 0) row->setText(Line, QString::number(diagnostic.line));
    row->setText(Script, script.join(u'.'));
    row->setText(Number, ToQString(platform::ToHex(diagnostic.number, kNumberDigits)));
}
