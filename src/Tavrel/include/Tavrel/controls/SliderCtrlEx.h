#pragma once

#include <Tavrel/MessageTarget.h>

#include <QSlider>

enum : UINT { SLN_KILLFOCUS = 0, SLN_SETFOCUS = 1 };

struct tSliderFocusNotification : tControlNotification {
    QWidget* other;  // the widget that lost the focus to the slider, or gets it from the slider; may be null
};

// A horizontal slider that tells its parent (WM_NOTIFY) when it gains or loses the focus.
class CORVATH_API CSliderCtrlEx : public QSlider {
public:
    explicit CSliderCtrlEx(QWidget* parent = nullptr);

    void Initialize(QWidget* parent) { setParent(parent); }

    // Redraws the slider hot, with a grip on its thumb, or plain.
    void DrawSlider(bool hot);

    bool m_bFlat = false;  // hot under the mouse and with the focus

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void initStyleOption(QStyleOptionSlider* option) const override;

private:
    void OnFocusChanged(QWidget* from, QWidget* to);

    bool m_bHot = false;
    QObject m_connections;  // goes before the widget does, which may still move the focus
};
