#include "editor/views/ValidationView.h"

#include <Tavrel/Pictures.h>
#include <helpers/QtSupport.h>
#include <platform/Numbers.h>
#include <platform/Text.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QTextDocument>

#include <memory>

namespace {

constexpr int kNumberDigits = 4;

QString TextOf(const BSTR& text) {
    return text ? QString::fromStdU16String(*text).simplified() : QString();
}

QString Counted(int count, const char* noun) {
    return QStringLiteral("%1 %2%3").arg(count).arg(noun, count == 1 ? "" : "s");
}

struct tPlace {
    QString script;
    std::int64_t line = 0;  // in the markup; 0 when it is not known
};

// The compiler knows an event's script as a method "<event><at>" of the class "<object>@Class".
std::optional<tPlace> FindEventScript(const IZDocScene& scene, const QString& className, const QString& method,
                                      LONG line) {
    const std::string name = className.section(u'@', 0, 0).toStdString();
    const ObjectHandle object = className.contains(u'@') ? scene.GetObject(name) : ObjectHandle{};
    if (!object) return std::nullopt;

    std::string event = method.toStdString();
    const std::string at = event.substr(event.find_last_not_of("0123456789") + 1);
    event.resize(event.size() - at.size());
    if (scene.GetScriptBufferFirstLine(name, event, at) == 0) return tPlace{ToQString(name), line};

    for (EventHandle own = scene.GetObjectFirstEvent(object); own; own = scene.GetObjectNextEvent(object, own)) {
        if (platform::EqualsNoCase(scene.GetEventName(own), event)) event = scene.GetEventName(own);
    }
    return tPlace{ToQString(platform::Concat(name, ".", event, at.empty() ? "" : " at ", at)), line};
}

// The compiler gives the line in the markup that it compiled, which is the scene's.
tPlace PlaceOf(const IZDocScene& scene, const tHintCompileProgress& diagnostic) {
    const QString className = TextOf(diagnostic.className);
    const QString method = TextOf(diagnostic.methodName);
    if (className.isEmpty() || diagnostic.line == 0) return {{}, diagnostic.line};
    return FindEventScript(scene, className, method, diagnostic.line)
        .value_or(tPlace{QStringLiteral("%1.%2").arg(className, method), diagnostic.line});
}

}  // namespace

CValidationView::CValidationView(COpenScene& document) : CView(document, *this) {
    setHeaderLabels({"Diagnostics", "Script", "Line", "Code"});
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
    if (hint == Hint::AllDeleted) {
        clear();
        m_isStale = false;
    }
    // Every change to the text moves the history. A preview in a dialog that is then cancelled does not.
    if (hint == Hint::ModifiedChanged) ShowWhetherStale();
    if (hint != Hint::CompileProgress) return;
    const auto& progress = HintRecord<tHintCompileProgress>(data);
    if (progress.kind != CompileProgress::Error && progress.kind != CompileProgress::Warning) return;
    const std::scoped_lock lock(m_mutex);
    if (m_reported.empty()) QCoreApplication::postEvent(this, std::make_unique<QEvent>(QEvent::User).release());
    m_reported.push_back(progress);
}

void CValidationView::customEvent(QEvent*) {
    ListReported();
}

void CValidationView::ListReported() {
    std::unique_lock lock(m_mutex);
    const std::vector<tHintCompileProgress> diagnostics = std::exchange(m_reported, {});
    lock.unlock();
    for (const tHintCompileProgress& diagnostic : diagnostics) AddRow(diagnostic);
}

// Once the scene differs from what was validated, what was found is no longer the truth about it, but still worth
// reading. A change that is undone, or taken back by another, makes it true again.
void CValidationView::ShowWhetherStale() {
    if (topLevelItemCount() == 0) return;
    const bool stale = m_document.Scene().SerializeString() != m_validated;
    if (stale == m_isStale) return;
    m_isStale = stale;
    if (!stale) {
        const std::unique_ptr<QTreeWidgetItem> note(takeTopLevelItem(0));
        return;
    }
    QTreeWidgetItem* note =
        AddMessage("These results are from before the last change. Validate again with F7.", IDI_INFORMATION);
    insertTopLevelItem(0, takeTopLevelItem(indexOfTopLevelItem(note)));
}

void CValidationView::BeginCompile() {
    clear();
    m_isStale = false;
    m_errors = m_warnings = 0;

    // Of these the compiler only says that it cannot retrieve the file ''.
    const IZDocScene& scene = m_document.Scene();
    m_validated = scene.SerializeString();
    for (ObjectHandle object = scene.GetFirstObject(); object; object = scene.GetNextObject(object)) {
        if (scene.GetObjectType(object) != ObjectType::Image) continue;
        if (!scene.GetAttribute(object, ImageAttribute::Src).GetTSTR().empty()) continue;
        AddMessage(ToQString(m_document.NameOf(object)) + " has no picture. Give it a source in its properties.",
                   IDI_INFORMATION);
    }
}

QString CValidationView::ShowOutcome(bool succeeded) {
    ListReported();
    QString summary = QStringLiteral("%1: %2, %3")
                          .arg(succeeded ? "The scene is valid" : "The scene is not valid", Counted(m_errors, "error"),
                               Counted(m_warnings, "warning"));
    AddMessage(summary, succeeded ? IDI_SUCCESS : IDI_INFORMATION);
    return summary;
}

QTreeWidgetItem* CValidationView::AddMessage(const QString& text, UINT icon) {
    auto* row = new QTreeWidgetItem(this, {text});
    row->setIcon(Message, WmxLoadIcon(icon));
    row->setToolTip(Message, Qt::convertFromPlainText(text));
    return row;
}

void CValidationView::AddRow(const tHintCompileProgress& diagnostic) {
    const bool isError = diagnostic.kind == CompileProgress::Error;
    ++(isError ? m_errors : m_warnings);
    QTreeWidgetItem* row = AddMessage(TextOf(diagnostic.message), isError ? IDI_ERROR : IDI_WARNING);
    const tPlace place = PlaceOf(m_document.Scene(), diagnostic);
    if (place.line != 0) row->setText(Line, QString::number(place.line));
    row->setText(Script, place.script);
    row->setText(Number, ToQString(platform::ToHex(diagnostic.number, kNumberDigits)));
}
