#include <Mordane/Exception.h>
#include <Tavrel/controls/SplitterWndEx.h>

#include <algorithm>

namespace {

constexpr int kGap = 2;

void SetUp(QSplitter& splitter) {
    splitter.setHandleWidth(kGap);
    splitter.setChildrenCollapsible(false);
}

// Shares out what the sizes leave of `total` among those that are 0, or else gives it to the last.
QList<int> Shared(QList<int> sizes, int total, int hidden) {
    QList<qsizetype> takers;
    qsizetype last = 0;
    for (qsizetype index = 0; index < sizes.size(); ++index) {
        if (index == hidden) continue;
        last = index;
        total -= sizes[index] + kGap;
        if (sizes[index] == 0) takers.append(index);
    }
    if (takers.isEmpty()) takers.append(last);
    for (const qsizetype index : takers) sizes[index] = std::max(1, sizes[index] + (total + kGap) / int(takers.size()));
    return sizes;
}

// The sizes once `index` is back with `size`, at the cost of the largest of the others.
QList<int> Restored(QList<int> sizes, int index, int size) {
    sizes[index] = 0;
    int& largest = *std::max_element(sizes.begin(), sizes.end());
    largest = std::max(1, largest - size - kGap);
    sizes[index] = size;
    return sizes;
}

}  // namespace

CSplitterWndEx::CSplitterWndEx(int rows, int columns, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), m_wantedHeights(rows), m_wantedWidths(columns) {
    SetUp(*this);
    for (int index = 0; index < rows; ++index) {
        auto* row = new QSplitter(Qt::Horizontal, this);
        SetUp(*row);
        for (int column = 0; column < columns; ++column) row->addWidget(new QWidget);
        connect(row, &QSplitter::splitterMoved, this, [this, row] { SetColumnWidths(row->sizes()); });
    }
}

QSplitter* CSplitterWndEx::Row(int row) const {
    return static_cast<QSplitter*>(widget(row));
}

void CSplitterWndEx::SetPane(int row, int column, QSize size, std::unique_ptr<QWidget> pane) {
    const std::unique_ptr<QWidget> placeholder(GetPane(row, column));
    if (!placeholder) WmxThrow(E_INVALIDARG);
    Row(row)->insertWidget(column, pane.release());
    if (column == m_hiddenColumn) GetPane(row, column)->hide();
    Row(row)->setStretchFactor(column, size.width() <= 0);
    setStretchFactor(row, size.height() <= 0);
    m_wantedWidths[column] = std::max(0, size.width());
    m_wantedHeights[row] = std::max(0, size.height());
    auto* sited = dynamic_cast<IObjectWithSite*>(GetPane(row, column));
    if (sited && m_site) Check(sited->SetSite(m_site.Get()));
}

QWidget* CSplitterWndEx::GetPane(int row, int column) const {
    return Row(row) ? Row(row)->widget(column) : nullptr;
}

void CSplitterWndEx::showEvent(QShowEvent* event) {
    QSplitter::showEvent(event);
    if (std::exchange(m_laidOut, true)) return;
    setSizes(Shared(m_wantedHeights, height(), m_hiddenRow));
    SetColumnWidths(Shared(m_wantedWidths, width(), m_hiddenColumn));
}

QList<int> CSplitterWndEx::ColumnWidths() const {
    return Row(m_hiddenRow == 0 && count() > 1 ? 1 : 0)->sizes();
}

void CSplitterWndEx::SetColumnWidths(const QList<int>& widths) {
    for (int row = 0; row < count(); ++row) Row(row)->setSizes(widths);
}

void CSplitterWndEx::SetColumnVisible(int column, bool visible) {
    for (int row = 0; row < count(); ++row) {
        GetPane(row, column)->setVisible(visible);
        Row(row)->refresh();
    }
}

void CSplitterWndEx::HideColumn(int column) {
    if (m_hiddenColumn != kNone || !GetPane(0, column)) return;
    m_hiddenWidth = (m_laidOut ? ColumnWidths() : m_wantedWidths)[column];
    m_hiddenColumn = column;
    SetColumnVisible(column, false);
}

void CSplitterWndEx::ShowColumn(int width) {
    if (m_hiddenColumn == kNone) return;
    const QList<int> widths = Restored(ColumnWidths(), m_hiddenColumn, width);
    m_wantedWidths[m_hiddenColumn] = width;
    SetColumnVisible(std::exchange(m_hiddenColumn, kNone), true);
    SetColumnWidths(widths);
}

void CSplitterWndEx::HideRow(int row) {
    if (m_hiddenRow != kNone || !Row(row)) return;
    m_hiddenHeight = (m_laidOut ? sizes() : m_wantedHeights)[row];
    m_hiddenRow = row;
    Row(row)->hide();
    refresh();
}

void CSplitterWndEx::ShowRow() {
    if (m_hiddenRow == kNone) return;
    const QList<int> heights = Restored(sizes(), m_hiddenRow, m_hiddenHeight);
    const QList<int> widths = ColumnWidths();
    Row(std::exchange(m_hiddenRow, kNone))->show();
    refresh();
    setSizes(heights);
    SetColumnWidths(widths);
}

QList<QWidget*> CSplitterWndEx::VisiblePanes() const {
    QList<QWidget*> panes;
    for (int row = 0; row < count(); ++row) {
        for (int column = 0; column < Row(row)->count(); ++column) {
            if (row != m_hiddenRow && column != m_hiddenColumn) panes.append(GetPane(row, column));
        }
    }
    return panes;
}

QList<QWidget*> CSplitterWndEx::LeafPanes() const {
    QList<QWidget*> leaves;
    for (QWidget* pane : VisiblePanes()) {
        const auto* nested = dynamic_cast<const CSplitterWndEx*>(pane);
        leaves += nested ? nested->LeafPanes() : QList<QWidget*>{pane};
    }
    return leaves;
}

CSplitterWndEx* CSplitterWndEx::OuterSplitter() const {
    const QWidget* row = parentWidget();
    return row ? dynamic_cast<CSplitterWndEx*>(row->parentWidget()) : nullptr;
}

void CSplitterWndEx::SetActivePane(int row, int column, QWidget* window) {
    QWidget* pane = window ? window : GetPane(row, column);
    m_activeNested = dynamic_cast<CSplitterWndEx*>(pane);
    if (pane && !m_activeNested) pane->setFocus();
}

QWidget* CSplitterWndEx::GetActivePane() const {
    if (m_activeNested) return m_activeNested;
    const QWidget* focus = window()->focusWidget();
    for (QWidget* pane : VisiblePanes()) {
        if (focus && pane->isAncestorOf(focus)) return pane;
    }
    return nullptr;
}

void CSplitterWndEx::ActivateNext(bool previous) {
    m_activeNested = nullptr;
    if (CSplitterWndEx* outer = OuterSplitter()) return outer->ActivateNext(previous);
    QList<QWidget*> panes = LeafPanes();
    if (panes.isEmpty()) return;
    if (previous) std::reverse(panes.begin(), panes.end());

    const QWidget* focus = window()->focusWidget();
    auto next =
        std::find_if(panes.begin(), panes.end(), [&](QWidget* pane) { return focus && pane->isAncestorOf(focus); });
    if (next == panes.end() || ++next == panes.end()) next = panes.begin();
    (*next)->setFocus();
}

HRESULT CSplitterWndEx::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = iid == IID_IUnknown || iid == IID_IObjectWithSite ? static_cast<IObjectWithSite*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
}

HRESULT CSplitterWndEx::SetSite(IUnknown* site) {
    m_site = site;
    return Guarded(IID_IObjectWithSite, [this] { OnSetSite(); });
}

HRESULT CSplitterWndEx::GetSite(const IID& iid, void** out) {
    return m_site ? m_site->QueryInterface(iid, out) : E_FAIL;
}
