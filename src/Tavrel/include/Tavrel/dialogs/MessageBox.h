// The library's message boxes. Those of WmxMessageHelper come here too, once InitUserInterface has run.
#pragma once

#include <Tavrel/Resource.h>
#include <helpers/QtSupport.h>

#include <exception>
#include <functional>

class QWidget;

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

struct tMessageBox {
    QString text;
    QString caption;
    MessageButtons buttons;
    UINT icon;
};

// Shows plain text and returns the id of the button. An empty caption is the application's name; without a parent the
// box belongs to the active window.
CORVATH_API int ShowMessageBox(QWidget* parent, const QString& text, const QString& caption = {},
                               MessageButtons buttons = MessageButtons::Ok, UINT icon = IDI_WARNING);

// Shows the exception's text under the error caption. The error is then dealt with, so the error log is emptied.
CORVATH_API void ShowError(QWidget* parent, const std::exception_ptr& error);

// Answers message boxes in the user's place; an empty one gives them back to the user. Returns the one that was there.
using MessageBoxHandler = std::function<int(const tMessageBox&)>;
CORVATH_API MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
