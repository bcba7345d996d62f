#pragma once

#include <QObject>

// Keeps a modal dialog from leaving the user without a window. Some window managers offer to minimise any dialog, and
// minimise its owner with it; the program then waits for an answer to a question that nobody can see. While it lives,
// a window that is minimised under a modal dialog is brought back, with the dialog and the windows that own it.
class CModalWatch final : public QObject {
public:
    CModalWatch();
    ~CModalWatch() override;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    static void BringBack();
};
