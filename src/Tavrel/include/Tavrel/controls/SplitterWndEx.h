#pragma once

#include <platform/Interfaces.h>

#include <QPointer>
#include <QSplitter>

// A grid of panes with draggable borders, of which one row and one column can be hidden. It owns its panes and hands
// its site to those that take one. Its own life is its parent's business: references to it are not counted.
class CORVATH_API CSplitterWndEx : public QSplitter, public IObjectWithSite {
public:
    static constexpr int kNone = -1;

    CSplitterWndEx(int rows, int columns, QWidget* parent = nullptr);

    // Fills a cell, or throws when there is none. `size` is the width that it asks for its column and the height for
    // its row; a row or column that asks for 0 takes the space that the others leave.
    template <class View, class... Arguments>
    View* CreateView(int row, int column, QSize size, Arguments&&... arguments) {
        SetPane(row, column, size, std::make_unique<View>(std::forward<Arguments>(arguments)...));
        return static_cast<View*>(GetPane(row, column));
    }
    void SetPane(int row, int column, QSize size, std::unique_ptr<QWidget> pane);
    // Null outside the grid.
    QWidget* GetPane(int row, int column) const;

    // Hiding does nothing while another is hidden. Showing brings back the size that it had.
    void HideColumn(int column);
    void ShowColumn() { ShowColumn(m_hiddenWidth); }
    void ShowColumn(int width);
    void HideRow(int row);
    void ShowRow();
    int GetHidedColumn() const { return m_hiddenColumn; }
    int GetHidedRow() const { return m_hiddenRow; }

    // Gives the focus to `window` or, without one, to the pane of that cell.
    void SetActivePane(int row, int column, QWidget* window = nullptr);
    // The nested splitter that was made active, or else the pane that holds the window's focus; null for neither.
    QWidget* GetActivePane() const;
    // Moves on in reading order, through nested splitters, and round at the ends of the outermost one.
    void ActivateNext(bool previous = false);

    HRESULT QueryInterface(const IID& iid, void** out) override;
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    HRESULT SetSite(IUnknown* site) override;
    HRESULT GetSite(const IID& iid, void** out) override;

protected:
    virtual void OnSetSite() {}

    void showEvent(QShowEvent* event) override;

private:
    QSplitter* Row(int row) const;
    QList<QWidget*> VisiblePanes() const;
    QList<QWidget*> LeafPanes() const;
    CSplitterWndEx* OuterSplitter() const;
    QList<int> ColumnWidths() const;
    void SetColumnWidths(const QList<int>& widths);
    void SetColumnVisible(int column, bool visible);

    QList<int> m_wantedHeights;  // until the first showing
    QList<int> m_wantedWidths;
    bool m_laidOut = false;
    int m_hiddenColumn = kNone;
    int m_hiddenWidth = 0;
    int m_hiddenRow = kNone;
    int m_hiddenHeight = 0;
    TComPtr<IUnknown> m_site;
    QPointer<CSplitterWndEx> m_activeNested;
};
