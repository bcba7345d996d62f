// The tool tips of the events dialog: a title band over a text, beside the mouse.
#pragma once

#include <platform/Types.h>

#include <QTimer>
#include <QWidget>

#include <cstdint>

class QTreeWidgetItem;

// What a tip is asked to show.
struct _tTTShowHDR {
    std::int32_t value = 0;  // the owner's; the tips do not read it
    QPoint point;            // on the screen
    QString text;
    QString title;
    bool ellipsis = false;  // the text goes on
};

// The tips' common window. It is a member of its owner, and never takes the focus.
class CORVATH_API CZToolTip : public QWidget {
public:
    // The size holds until the first ShowTT, which measures the texts.
    void Create(QWidget* owner, int width, int height, int maxLength);

    virtual void ShowTT(const _tTTShowHDR& request) = 0;
    virtual void HideTT();

    // The item that the tip describes, so that the owner knows when to show it anew. It is only compared.
    void SetItemTool(const QTreeWidgetItem* item) { m_item = item; }
    const QTreeWidgetItem* GetItemTool() const { return m_item; }

    const QString& GetTitle() const { return m_title; }
    const QString& GetText() const { return m_text; }

protected:
    // `titleRoom` is the width that the title band needs beyond its text.
    void ShowBeside(QPoint point, const QString& title, const QString& text, int titleRoom);
    void PaintBands(QPainter& painter, int titleIndent) const;
    int TitleBandHeight() const;
    int MaxLength() const { return m_maxLength; }

private:
    QSize Measure(const QString& text) const;

    const QTreeWidgetItem* m_item = nullptr;
    int m_maxLength = 0;
    QString m_title;
    QString m_text;
};

// Describes an action of the choice tree.
class CORVATH_API CZToolTipAddEvent : public CZToolTip {
public:
    void ShowTT(const _tTTShowHDR& request) override;
    void Destroy() {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Shows a script line, cut to the maximum length, under a title that sways beside a pointer.
class CORVATH_API CZToolTipNCB : public CZToolTip {
public:
    CZToolTipNCB();

    // `swayRoom` is kept free in the title band for the title to move in.
    void Create(QWidget* owner, int width, int height, int maxLength, int swayRoom);
    void Destroy() { m_timer.stop(); }

    void ShowTT(const _tTTShowHDR& request) override;
    void HideTT() override;

    // How far the title stands to the right just now, in pixels.
    int GetSway() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_swayRoom = 0;
    int m_angle = 0;
    QTimer m_timer;
};
