#include <helpers/HyperLink.h>
#include <platform/MessageBox.h>
#include <platform/Messages.h>
#include <platform/Shell.h>
#include <platform/Text.h>

#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QStyle>
#include <QTextDocument>

namespace {

constexpr COLORREF kLinkColour = 0xEE0000;
constexpr COLORREF kVisitedColour = 0x8B1A55;

constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kNoAssociation = 31;
constexpr int kLaunched = CHyperLink::kLastErrorCode + 1;

constexpr platform::TextEntry kErrorTexts[] = {
    {0, "The operating system is out\nof memory or resources."},
    {kFileNotFound, "The specified file was not found."},
    {3, "The specified path was not found."},
    {kAccessDenied, "The operating system denied\naccess to the specified file."},
    {8, "There was not enough memory to complete the operation."},
    {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {26, "A sharing violation occurred. "},
    {27, "The filename association is\nincomplete or invalid."},
    {28, "The DDE transaction could not\nbe completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
    {kNoAssociation, "There is no application associated\nwith the given filename extension."},
    {32, "The specified dynamic-link library was not found."},
};

int Launch(const QStringList& command, const QString& address) {
    if (!command.isEmpty()) {
        return QProcess::startDetached(command.first(), command.mid(1) << address) ? kLaunched : kFileNotFound;
    }
    const HRESULT result = platform::OpenUrl(address.toStdString());
    if (Succeeded(result)) return kLaunched;
    return result == E_ACCESSDENIED ? kAccessDenied : kNoAssociation;
}

CHyperLink::Launcher g_launcher = Launch;

// The registered command up to the place of its document; empty when there is none.
QStringList BrowserCommand() {
    std::string fileClass;
    std::string line;
    if (Failed(CHyperLink::GetRegKey(HKEY_CLASSES_ROOT, ".htm", fileClass))) return {};
    if (Failed(CHyperLink::GetRegKey(HKEY_CLASSES_ROOT, fileClass + "\\shell\\open\\command", line))) return {};
    const std::size_t quoted = line.find("\"%1\"");
    return QProcess::splitCommand(ToQString(line.substr(0, quoted != line.npos ? quoted : line.find("%1"))));
}

}  // namespace

CHyperLink::CHyperLink(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetColours(kLinkColour, kVisitedColour);
    SetLinkCursor(std::nullopt);
    SetUnderline(true);
    SetAutoSize(true);
}

void CHyperLink::SetURL(const QString& url) {
    m_url = url;
    // A tool tip has no plain-text mode.
    setToolTip(Qt::mightBeRichText(url) ? QStringLiteral("<qt>%1</qt>").arg(url.toHtmlEscaped()) : url);
    PositionWindow();
}

void CHyperLink::SetColours(COLORREF link, COLORREF visited, COLORREF hover) {
    m_linkColour = link;
    m_visitedColour = visited;
    m_hoverColour =
        hover == kHighlightColour ? ToColorRef(palette().color(QPalette::Active, QPalette::Highlight)) : hover;
    UpdateColour();
}

void CHyperLink::SetVisited(bool visited) {
    m_visited = visited;
    UpdateColour();
}

void CHyperLink::SetLinkCursor(const std::optional<QCursor>& cursor) {
    setCursor(cursor.value_or(Qt::PointingHandCursor));
}

void CHyperLink::SetUnderline(bool underline) {
    QFont linkFont = font();
    linkFont.setUnderline(underline);
    setFont(linkFont);
}

void CHyperLink::SetAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    const QSizePolicy::Policy inLayouts = autoSize ? QSizePolicy::Fixed : QSizePolicy::Preferred;
    setSizePolicy(inLayouts, inLayouts);
    PositionWindow();
}

int CHyperLink::GotoURL(const QString& url) {
    // The launched program would take a leading dash for an option.
    if (url.isEmpty() || url.startsWith(u'-')) return kFileNotFound;
    const int result = g_launcher({}, url);
    if (result > kLastErrorCode) return result;
    const QStringList browser = BrowserCommand();
    return browser.isEmpty() ? result : g_launcher(browser, url);
}

HRESULT CHyperLink::GetRegKey(HKEY root, std::string_view subkey, std::string& value) {
    const std::optional<std::string> stored = platform::RegistryKey(root, subkey).String();
    if (!stored) return ToResult(SystemError::FileNotFound);
    value = *stored;
    return S_OK;
}

void CHyperLink::ReportError(int code) {
    const std::string unknown = platform::FormatMessage("Unknown Error (%1!d!) occurred.", {code});
    const std::string_view reason = platform::FindText(kErrorTexts, code).value_or(unknown);
    platform::ShowMessage(HWND::None, platform::Concat("Unable to open hyperlink:\n\n", reason),
                          QApplication::applicationName().toStdString());
}

CHyperLink::Launcher CHyperLink::SetLauncher(Launcher launcher) {
    return std::exchange(g_launcher, std::move(launcher));
}

bool CHyperLink::event(QEvent* event) {
    if (event->type() == QEvent::Polish) Prepare();
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        m_mouseOver = event->type() == QEvent::Enter;
        UpdateColour();
    }
    return QLabel::event(event);
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) OnClicked();
}

void CHyperLink::Prepare() {
    m_prepared = true;
    if (text().isEmpty()) setText(m_url);
    SetURL(m_url.isEmpty() ? text() : m_url);
}

void CHyperLink::OnClicked() {
    const int result = GotoURL(m_url);
    if (result > kLastErrorCode) return SetVisited(true);
    QApplication::beep();
    ReportError(result);
}

void CHyperLink::UpdateColour() {
    const COLORREF resting = m_visited ? m_visitedColour : m_linkColour;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, ToQColor(m_mouseOver ? m_hoverColour : resting));
    setPalette(colours);
}

void CHyperLink::PositionWindow() {
    if (m_prepared && m_autoSize) {
        setGeometry(QStyle::alignedRect(layoutDirection(), alignment(), sizeHint(), geometry()));
    }
}
