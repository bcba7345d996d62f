#pragma once

#include <Tavrel/MessageTarget.h>
#include <support/ui/UiTest.h>

#include <set>
#include <tuple>

using Message = std::tuple<UINT, WPARAM, LPARAM>;

// A parent that writes down what its controls send, and decides the states of commands.
template <class Base>
class TListener : public Base {
public:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY && onNotify) {
            onNotify(*platform::FromParam<const tControlNotification*>(lParam));
        } else {
            messages.emplace_back(message, wParam, lParam);
        }
        return 1;
    }

    bool OnCmdMsg(UINT command, CCmdUI* update) override {
        if (!update) return OnMessage(WM_COMMAND, command, 0);
        update->Enable(!disabled.contains(command));
        if (checked.contains(command)) update->SetCheck(true);
        return true;
    }

    std::vector<Message> Take() { return std::exchange(messages, {}); }

    std::vector<Message> messages;
    std::set<UINT> disabled;
    std::set<UINT> checked;
    std::function<void(const tControlNotification&)> onNotify;
};

class CTargetWidget : public QWidget, public CMessageTarget {};
using CListener = TListener<CTargetWidget>;
