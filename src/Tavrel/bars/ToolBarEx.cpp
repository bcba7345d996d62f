#include <Tavrel/Pictures.h>
#include <Tavrel/bars/MenuItem.h>
#include <Tavrel/bars/ToolBarEx.h>

#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>

#include "resources/Tables.h"

bool CToolBarEx::CreateEx(QWidget* parent, UINT toolBarId, UINT normalId, UINT hotId, UINT disabledId, int imageWidth,
                          int imageHeight, Qt::ToolButtonStyle controlStyle, Qt::ToolBarArea area, int controlId) {
    const tToolBar* resource = FindToolBar(toolBarId);
    if (!resource) return false;
    setParent(parent);
    setWindowTitle(QString::fromUtf8(resource->title));
    setObjectName(windowTitle());
    SetControlId(*this, controlId);
    setIconSize({imageWidth, imageHeight});
    setToolButtonStyle(controlStyle);
    if (auto* frame = qobject_cast<QMainWindow*>(parent)) frame->addToolBar(area, this);

    for (const UINT command : resource->buttons) AddButton(command);
    m_normalId = normalId;
    m_hotId = hotId;
    m_disabledId = disabledId;
    return AttachImages() && CreateControls();
}

bool CToolBarEx::CreateEx(QWidget* parent, UINT toolBarId, Qt::ToolBarArea area) {
    return CreateEx(parent, toolBarId, StripId(toolBarId, Look::Normal), StripId(toolBarId, Look::Hot),
                    StripId(toolBarId, Look::Disabled), kSmallIconSize, kSmallIconSize, Qt::ToolButtonIconOnly, area,
                    static_cast<int>(toolBarId));
}

void CToolBarEx::AddButton(UINT command) {
    const tCommand* row = FindCommand(command);
    if (!row) {
        addSeparator();
        return;
    }
    QAction* action = addAction(QString::fromUtf8(row->tip));
    action->setStatusTip(QString::fromUtf8(row->status));
    connect(action, &QAction::triggered, this, [this, command] {
        const QPointer<CToolBarEx> alive = this;
        SendCommand(parentWidget(), command);
        if (alive) UpdateButtons();
    });
    m_buttons.push_back({command, action});
}

bool CToolBarEx::AttachImages() {
    const auto load = [this](UINT id, ImageList& images) {
        return MakeToolbarImageList(id, images, static_cast<int>(m_buttons.size()), iconSize().width(),
                                    iconSize().height());
    };
    ImageList normal;
    ImageList hot;
    ImageList disabled;
    if (!load(m_normalId, normal) || !load(m_hotId, hot) || !load(m_disabledId, disabled)) return false;
    for (std::size_t index = 0; index < m_buttons.size(); ++index) {
        m_buttons[index].action->setIcon(MakeIcon(normal[index], hot[index], disabled[index]));
    }
    return true;
}

void CToolBarEx::DisplayLabels() {
    if (toolButtonStyle() != Qt::ToolButtonTextBesideIcon || m_buttons.empty()) return;
    const QWidget* first = widgetForAction(m_buttons.front().action);
    if (!first) return;
    for (const tButton& button : m_buttons) {
        if (QWidget* widget = widgetForAction(button.action)) widget->setMinimumSize(first->sizeHint() + QSize(0, 1));
    }
}

void CToolBarEx::UpdateButtons() {
    for (const tButton& button : m_buttons) {
        CPopupCmdUI update(*button.action);
        UpdateCommand(parentWidget(), button.command, update);
    }
}

QAction* CToolBarEx::GetButton(UINT command) const {
    for (const tButton& button : m_buttons) {
        if (button.command == command) return button.action;
    }
    return nullptr;
}

bool CToolBarEx::PlaceControl(UINT command, QWidget* control, int width) {
    control->setParent(this);
    const auto button =
        std::find_if(m_buttons.begin(), m_buttons.end(), [&](const tButton& b) { return b.command == command; });
    if (button == m_buttons.end()) return false;

    SetControlId(*control, static_cast<int>(command));
    control->setFixedWidth(width);
    control->setToolTip(button->action->toolTip());
    control->setStatusTip(button->action->statusTip());
    const std::unique_ptr<QAction> replaced(button->action);
    button->action = insertWidget(replaced.get(), control);
    return true;
}

LRESULT CToolBarEx::SendToFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendToWidget(parentWidget(), message, wParam, lParam);
}

void CToolBarEx::mousePressEvent(QMouseEvent* event) {
    event->setAccepted(event->button() == Qt::RightButton);
}

void CToolBarEx::mouseReleaseEvent(QMouseEvent* event) {
    event->setAccepted(event->button() == Qt::RightButton);
    if (event->isAccepted()) SendToFrame(WM_TOOLBAR_CONTEXTMENU);
}

void CToolBarEx::changeEvent(QEvent* event) {
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) AttachImages();
}
