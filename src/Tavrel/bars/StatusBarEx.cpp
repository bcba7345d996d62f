#include <Tavrel/Pictures.h>
#include <Tavrel/bars/StatusBarEx.h>

#include <QBoxLayout>
#include <QLabel>
#include <QScreen>

#include <algorithm>

#include "Widgets.h"

namespace {

constexpr QMargins kPaneMargins(4, 0, 8, 0);
// Of its screen's width, the most that a pane at the right asks for.
constexpr int kWidestShare = 3;

}  // namespace

// A pane's text, which shows what it has room for and elides the rest. It asks for room up to its whole width, or a
// share of the screen, and does with none.
class CStatusBarEx::CPaneText final : public QLabel {
public:
    CPaneText(QWidget* parent, Qt::TextElideMode elision) : QLabel(parent), m_elision(elision) {
        setTextFormat(Qt::PlainText);
    }

    const QString& GetText() const { return m_text; }
    void SetText(const QString& text) {
        m_text = text;
        ShowFitting();
        updateGeometry();
    }

    QSize sizeHint() const override {
        const int widest = screen()->availableGeometry().width() / kWidestShare;
        return {std::min(fontMetrics().horizontalAdvance(m_text), widest), QLabel::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        ShowFitting();
    }

private:
    // As wide as it asks for, it shows its whole text, which the metrics of the font would elide by a fraction.
    void ShowFitting() {
        const bool fits = fontMetrics().horizontalAdvance(m_text) <= width();
        setText(fits ? m_text : fontMetrics().elidedText(m_text, m_elision, width()));
    }

    Qt::TextElideMode m_elision;
    QString m_text;
};

void CStatusBarEx::SetPaneText(std::size_t pane, const QString& text) {
    Pane(pane).text->SetText(text);
}

QString CStatusBarEx::GetPaneText(std::size_t pane) const {
    return pane < m_panes.size() ? m_panes[pane].text->GetText() : QString();
}

void CStatusBarEx::SetPaneIcon(std::size_t pane, const QIcon& icon) {
    QLabel* label = Pane(pane).icon;
    label->setPixmap(icon.pixmap(kSmallIconSize));
    label->setVisible(!icon.isNull());
}

const CStatusBarEx::tPane& CStatusBarEx::Pane(std::size_t index) {
    while (m_panes.size() <= index) {
        auto* holder = new QWidget(this);
        // The end of a text at the right, such as the place of the selected picture, is as telling as its start.
        const tPane pane{NewLabel(holder), new CPaneText(holder, m_panes.empty() ? Qt::ElideRight : Qt::ElideMiddle)};
        pane.icon->hide();
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(kPaneMargins);
        row->addWidget(pane.icon);
        row->addWidget(pane.text, 1);
        if (m_panes.empty()) {
            pane.text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            addWidget(holder, 1);
        } else {
            // No wider than its text, or it would spread into the first pane's place while a tip hides that.
            holder->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
            addPermanentWidget(holder);
        }
        m_panes.push_back(pane);
    }
    return m_panes[index];
}
