#pragma once

#include <helpers/QtSupport.h>

#include <QPushButton>

// The colour button: a push button whose face is a swatch, with its caption in a colour of its own.
class CORVATH_API CZButtonCC : public QPushButton {
public:
    explicit CZButtonCC(QWidget* parent = nullptr);

    void SetBackgroundColor(COLORREF color, bool redraw = true);
    COLORREF GetBackgroundColor() const { return m_swatch; }
    void SetLabelColor(COLORREF color, bool redraw = true);
    COLORREF GetLabelColor() const { return m_label; }

    // The button has no icon; this only redraws it.
    void SetIcon(bool redraw);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_swatch;
    COLORREF m_label;
};
