#pragma once

#include <helpers/QtSupport.h>
#include <platform/Registry.h>

#include <QLabel>

#include <functional>

// A label that is a link: coloured, underlined, and opening its address when it is clicked.
class CHyperLink : public QLabel {
public:
    static constexpr COLORREF kHighlightColour = 0xFFFFFFFF;  // stands for the palette's
    static constexpr int kLastErrorCode = 32;                 // of `GotoURL`; higher results are successes

    // Starts `command` with the address as one further argument; an empty command leaves the choice to the desktop.
    using Launcher = std::function<int(const QStringList& command, const QString& address)>;

    explicit CHyperLink(const QString& text = {}, QWidget* parent = nullptr);

    // When the link is first shown, a missing address is taken from the text and a missing text from the address.
    void SetURL(const QString& url);
    QString GetURL() const { return m_url; }

    void SetColours(COLORREF link, COLORREF visited, COLORREF hover = kHighlightColour);
    COLORREF GetLinkColour() const { return m_linkColour; }
    COLORREF GetVisitedColour() const { return m_visitedColour; }
    COLORREF GetHoverColour() const { return m_hoverColour; }

    void SetVisited(bool visited);
    bool GetVisited() const { return m_visited; }

    // Without a cursor, the hand.
    void SetLinkCursor(const std::optional<QCursor>& cursor);
    QCursor GetLinkCursor() const { return cursor(); }

    void SetUnderline(bool underline);
    bool GetUnderline() const { return font().underline(); }

    // Shrinks the link to its text, keeping the edges that it is aligned to.
    void SetAutoSize(bool autoSize);
    bool GetAutoSize() const { return m_autoSize; }

    // Has the desktop open the address or, failing that, the command that is registered for ".htm" files.
    static int GotoURL(const QString& url);
    // The default value of a key.
    static HRESULT GetRegKey(HKEY root, std::string_view subkey, std::string& value);
    static void ReportError(int code);

    // Returns the launcher that was there.
    static Launcher SetLauncher(Launcher launcher);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent*) override {}  // taken, so that the release comes here too
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Prepare();
    void OnClicked();
    void UpdateColour();
    void PositionWindow();

    bool m_prepared = false;
    bool m_mouseOver = false;
    bool m_visited = false;
    bool m_autoSize = true;
    COLORREF m_linkColour = 0;
    COLORREF m_visitedColour = 0;
    COLORREF m_hoverColour = 0;
    QString m_url;
};
