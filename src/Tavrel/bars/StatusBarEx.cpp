#include <Tavrel/Pictures.h>
#include <Tavrel/bars/StatusBarEx.h>

#include <QBoxLayout>
#include <QLabel>

#include "Widgets.h"

namespace {

constexpr QMargins kPaneMargins(4, 0, 8, 0);

}  // namespace

void CStatusBarEx::SetPaneText(std::size_t pane, const QString& text) {
    Pane(pane).text->setText(text);
}

QString CStatusBarEx::GetPaneText(std::size_t pane) const {
    return pane < m_panes.size() ? m_panes[pane].text->text() : QString();
}

void CStatusBarEx::SetPaneIcon(std::size_t pane, const QIcon& icon) {
    QLabel* label = Pane(pane).icon;
    label->setPixmap(icon.pixmap(kSmallIconSize));
    label->setVisible(!icon.isNull());
}

const CStatusBarEx::tPane& CStatusBarEx::Pane(std::size_t index) {
    while (m_panes.size() <= index) {
        auto* holder = new QWidget(this);
        const tPane pane{NewLabel(holder), NewLabel(holder)};
        pane.icon->hide();
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(kPaneMargins);
        row->addWidget(pane.icon);
        row->addWidget(pane.text, 1);
        if (m_panes.empty()) {
            // A long text must not widen the frame.
            pane.text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            addWidget(holder, 1);
        } else {
            // Or it would spread into the first pane's place while a tip hides that.
            holder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            addPermanentWidget(holder);
        }
        m_panes.push_back(pane);
    }
    return m_panes[index];
}
