#include <Mordane/ErrorLog.h>
#include <Quellan/IZDocScene.h>
#include <Tavrel/controls/EditEx.h>
#include <Tavrel/dialogs/EventsDlg.h>
#include <Tavrel/dialogs/MessageBox.h>

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QWindow>

#include <utility>

#include "Widgets.h"
#include "dialogs/events/ChoiceTreeCtrl.h"
#include "dialogs/events/EventPropertiesBox.h"
#include "dialogs/events/EventsPlacement.h"
#include "dialogs/events/EventsTreeCtrl.h"

namespace {

// Both with the pan closed.
constexpr QSize kMinimumSize(515, 310);
constexpr QSize kInitialSize(560, 420);
constexpr int kSpacing = 13;
constexpr int kButtonSpacing = 7;

constexpr int kPanWidth = 227;
constexpr int kPanStep = 40;
constexpr std::chrono::milliseconds kPanPeriod{10};
constexpr int kMostTicksUnanswered = 20;

}  // namespace

CEventsDlg::CEventsDlg(QWidget* parent)
    : CDialogEx(parent, "Events"),
      m_eventsTree(Add<CEventsTreeCtrl>(IDC_EVENTS_TREE, [this](const tHItemData& item) { UpdateDlg(item); })),
      m_properties(Add<CEventPropertiesBox>(IDC_PROPERTIES)),
      m_chooseButton(AddButton(IDC_CHOOSE_EVENT, "&Choose event >>")),
      m_deleteButton(AddButton(IDC_DELETE_EVENT, "&Delete event")),
      m_choiceTree(Add<CChoiceTreeCtrl>(IDC_CHOICE_TREE)),
      m_addButton(AddButton(IDC_ADD_EVENT, "<---   &Add event")) {
    m_choiceTree->SetDDInfo(CTreeCtrlEx::kDragSource, m_eventsTree);
    m_eventsTree->SetDDInfo(CTreeCtrlEx::kDropTarget, nullptr);
    LayOut();
    ConnectControls();
}

CEventsDlg::~CEventsDlg() = default;

void CEventsDlg::SetAttribute(const tCmdObjData& record, IZDocScene& document) {
    m_object = record.object;
    m_document = &document;
}

void CEventsDlg::LayOut() {
    auto* events = new QVBoxLayout;
    events->addWidget(m_eventsTree, 1);
    events->addWidget(m_properties);

    QSizePolicy keepsItsPlace = m_addButton->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true);
    m_addButton->setSizePolicy(keepsItsPlace);

    QPushButton* ok = AddButton(IDOK, "&OK");
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(kButtonSpacing);
    buttons->addWidget(m_chooseButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch(1);
    buttons->addWidget(m_addButton);
    buttons->addStretch(2);
    buttons->addWidget(AddButton(IDCANCEL, "&Cancel"));
    buttons->addWidget(ok);

    auto* page = new QHBoxLayout(this);
    page->setSpacing(kSpacing);
    page->addLayout(events, 1);
    page->addLayout(buttons);
    page->addWidget(m_choiceTree);

    setSizeGripEnabled(true);
    resize(kInitialSize);
}

void CEventsDlg::ConnectControls() {
    Connect(m_chooseButton, &QPushButton::clicked, [this] { OnChooseEvent(); });
    Connect(&m_panTimer, &QTimer::timeout, [this] { OnTimer(); });
    Connect(m_deleteButton, &QPushButton::clicked, [this] { OnDeleteEvent(); });
    Connect(m_addButton, &QPushButton::clicked, [this] { _AddEvent(m_choiceTree->currentItem()); });
    Connect(m_choiceTree, &QTreeWidget::currentItemChanged, [this] { UpdateAddButton(); });
    Connect(m_eventsTree, &QTreeWidget::currentItemChanged, [this] {
        if (tHItemData* item = m_eventsTree->GetCurrentItemData()) m_editor->Select(*item);
    });

    Connect(m_properties->attributeList, &QComboBox::activated,
            [this] { m_editor->ChooseAttribute(m_properties->attributeList->currentText().toStdString()); });
    Connect(m_properties->templateList, &QComboBox::activated,
            [this] { m_editor->ChooseValue(m_properties->templateList->currentText().toStdString()); });
    for (CEditEx* field : {m_properties->timeField, m_properties->valueField}) {
        Connect(field, &CEditEx::FocusGained, [this, field] { OnSetfocusField(*field); });
        Connect(field, &CEditEx::textEdited, [this, field] { OnChangeField(*field); });
        Connect(field, &CEditEx::FocusLost, [this] { _CEditKillFocus(); });
    }
}

// --- Opening and closing ---

void CEventsDlg::OnInitDialog() {
    WmxTrace(__LINE__, __FILE__, "Initializing Event Dialog");
    if (!m_document) WmxThrow(E_POINTER);

    const CEventCatalog catalog(*m_document, m_object);
    m_eventsTree->DeleteAllItems();
    m_editor = std::make_unique<CEventsEditor>(*m_document, m_object, *m_eventsTree);
    m_choiceTree->Fill(catalog);
    RestorePlacement();

    WmxTrace(__LINE__, __FILE__, "Before ToolTip Initialization");
    setWindowTitle(ToQString("Events - " + catalog.GetName(m_object)));
    m_eventsTree->setFocus();
}

void CEventsDlg::RestorePlacement() {
    const std::optional<tEventsPlacement> placement = tEventsPlacement::Load();
    m_closedWidth = kInitialSize.width();
    // Until the pan first opens, the button keeps the text that it was made with, mnemonic and all.
    if (const bool open = placement && placement->panOpen; open != m_panOpen) SetPanOpen(open);
    SetPanWidth(m_panOpen ? kPanWidth : 0);
    if (!placement) return;
    setGeometry(KeepOnScreen({placement->window.topLeft(), placement->window.size().expandedTo(minimumSize())}));
}

void CEventsDlg::OnOK() {
    // A mnemonic presses the button without taking the focus from a field.
    LeaveProperties();
    if (ReportRefusal()) return;
    if (const auto changes = m_editor->GetChanges(); !changes.empty()) {
        Check(m_document->ProcessEventsForObject(changes));
    }
    _Quit();
    EndDialog(IDOK);
}

void CEventsDlg::OnCancel() {
    m_panTimer.stop();
    EndDialog(IDCANCEL);
}

void CEventsDlg::_Quit() {
    m_panTimer.stop();
    if (m_panOpen && m_panWidth < kPanWidth) SetPanWidth(kPanWidth);
    try {
        tEventsPlacement{geometry(), m_panOpen}.Save();
    } catch (const CWmxException&) {
        ShowError(this, std::current_exception());
    }
}

// --- Keyboard and mouse ---

bool CEventsDlg::PreTranslateMessage(QWidget& widget, QEvent& event) {
    if (event.type() == QEvent::KeyPress) return OnKeyDown(widget, static_cast<QKeyEvent&>(event).key());
    if (event.type() == QEvent::MouseButtonDblClick && &widget == m_choiceTree->viewport()) {
        const auto& click = static_cast<QMouseEvent&>(event);
        const QTreeWidgetItem* row = m_choiceTree->itemAt(click.position().toPoint());
        if (click.button() != Qt::LeftButton || !CChoiceTreeCtrl::ChoiceOf(row)) return false;
        _AddEvent(row);
        return true;
    }
    return false;
}

bool CEventsDlg::OnKeyDown(const QWidget& widget, int key) {
    if (key == Qt::Key_Delete && &widget == m_eventsTree) {
        OnDeleteEvent();
        return true;
    }
    if (!IsEnterKey(key)) return false;

    const bool addsChoice = &widget == m_choiceTree && CChoiceTreeCtrl::ChoiceOf(m_choiceTree->currentItem());
    if (!addsChoice && &widget != m_properties->timeField && &widget != m_properties->valueField) return false;
    if (addsChoice) _AddEvent(m_choiceTree->currentItem());
    m_eventsTree->setFocus();
    return true;
}

LRESULT CEventsDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* notification = reinterpret_cast<const tControlNotification*>(lParam);
    if (message != WM_NOTIFY || notification->from != m_choiceTree) {
        return CDialogEx::OnMessage(message, wParam, lParam);
    }
    if (notification->code == TVXN_BEFORE_BEGIN_DRAG) m_choiceTree->HideTip();
    if (notification->code == TVXN_DROP) _AddEvent(static_cast<const tTreeDropNotification*>(notification)->item);
    return 0;
}

// --- The events ---

void CEventsDlg::UpdateDlg(const tHItemData& item) {
    m_deleteButton->setEnabled(item.kind != ItemKind::NoEvent);
    m_properties->Show(item, CEventCatalog(*m_document, m_object));
}

void CEventsDlg::_AddEvent(const QTreeWidgetItem* choice) {
    const std::optional<tActionChoice> action = CChoiceTreeCtrl::ChoiceOf(choice);
    if (!action) return;
    LeaveProperties();
    m_editor->AddEvent(*action);
}

void CEventsDlg::OnDeleteEvent() {
    // The button may be about to be disabled, and would pass the focus to whatever comes next.
    m_eventsTree->setFocus();
    m_editor->DeleteEvent();
}

void CEventsDlg::Undo() {
    LeaveProperties();
    m_editor->Undo();
}

void CEventsDlg::Redo() {
    LeaveProperties();
    m_editor->Redo();
}

// --- The two fields: an edit lasts as long as its field has the focus ---

void CEventsDlg::OnSetfocusField(const CEditEx& field) {
    m_editor->BeginEdit(&field == m_properties->timeField ? EditedField::Time : EditedField::Value);
}

void CEventsDlg::OnChangeField(CEditEx& field) {
    // Text can be dropped on a field without giving it the focus.
    const bool isEditByItself = !m_editor->IsEditing();
    if (isEditByItself) OnSetfocusField(field);
    if (const auto corrected = m_editor->SetEditText(field.text().toStdString())) field.setText(ToQString(*corrected));
    if (isEditByItself) _CEditKillFocus();
}

void CEventsDlg::_CEditKillFocus() {
    const std::optional<std::string> refusal = m_editor->EndEdit();
    if (!refusal) return;
    m_refusal = *refusal;
    Post([this] { ReportRefusal(); });
}

// Ends a running edit. It also keeps a list that is about to be hidden from passing the focus to a field, which would
// begin one.
void CEventsDlg::LeaveProperties() {
    if (m_properties->isAncestorOf(focusWidget())) m_eventsTree->setFocus();
}

bool CEventsDlg::ReportRefusal() {
    if (m_refusal.empty()) return false;
    ShowMessageBox(this, ToQString(std::exchange(m_refusal, {})));
    return true;
}

// --- The pan that holds the choice tree ---

void CEventsDlg::OnChooseEvent() {
    m_closedWidth = width() - m_panWidth;
    m_answeredWidth = width();
    m_ticksUnanswered = 0;
    if (QWindow* window = windowHandle()) window->installEventFilter(this);
    SetPanOpen(!m_panOpen);
    if (m_panOpen) {
        m_panTimer.start(kPanPeriod);
    } else {
        m_panTimer.stop();
        SetPanWidth(0);
    }
}

void CEventsDlg::OnTimer() {
    // A window manager answers each resizing late, with the size asked for. Asking for the next one first would have
    // that answer take the window back a step; but a window manager may also answer with a size of its own.
    if (m_answeredWidth != width() && ++m_ticksUnanswered < kMostTicksUnanswered) return;
    m_ticksUnanswered = 0;
    SetPanWidth(std::min(m_panWidth + kPanStep, kPanWidth));
    if (m_panWidth < kPanWidth) return;
    m_panTimer.stop();
    if (const QRect kept = KeepOnScreen(geometry()); kept != geometry()) setGeometry(kept);
}

bool CEventsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Resize) {
        m_answeredWidth = static_cast<QResizeEvent*>(event)->size().width();
    }
    return CDialogEx::eventFilter(watched, event);
}

void CEventsDlg::SetPanOpen(bool open) {
    m_panOpen = open;
    m_chooseButton->setText(open ? "Choose event <<" : "Choose event >>");
}

// The window grows and shrinks with the pan. If a wide font needs more room than that, the events tree gives it.
void CEventsDlg::SetPanWidth(int panWidth) {
    m_panWidth = panWidth;
    const int openWidth = std::max(kPanWidth - kSpacing, m_choiceTree->GetWidthForActions());
    m_choiceTree->setFixedWidth(openWidth * panWidth / kPanWidth);
    m_choiceTree->setVisible(panWidth > 0);
    // A window manager answers a change of the least size with the size that it knew last, which would take a step of
    // the slide back. So the least size changes only where the slide begins and ends.
    const QSize least = kMinimumSize + QSize(panWidth == kPanWidth ? kPanWidth : 0, 0);
    if (least.width() < minimumWidth()) setMinimumSize(least);
    resize(m_closedWidth + panWidth, height());
    if (least != minimumSize()) setMinimumSize(least);
    UpdateAddButton();
}

void CEventsDlg::UpdateAddButton() {
    m_addButton->setVisible(m_panWidth == kPanWidth && CChoiceTreeCtrl::ChoiceOf(m_choiceTree->currentItem()));
}
