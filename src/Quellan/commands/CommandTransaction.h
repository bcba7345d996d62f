#pragma once

#include "commands/SubCommands.h"

// Makes one Execute, Undo or Redo all-or-nothing: unless it is committed, it reverses its steps, last first.
//
// The views hear of the reversal of each step that had been announced in full, and not of the step that failed.
class CCommandTransaction : platform::NonCopyable {
public:
    using Reversal = void (CSubCommand::*)();

    // The views and the sender may be null.
    CCommandTransaction(Reversal reverse, IViewSubscribtion* views, IView* sender)
        : m_reverse(reverse), m_views(views), m_sender(sender) {}
    ~CCommandTransaction();

    // Runs `change`, which changes the scene through `step`, and announces the step.
    template <class Change>
    void Take(CSubCommand& step, Change change) {
        m_steps.push_back({&step, false});
        change();
        m_steps.back().announceReversal = step.AlwaysAnnouncesRollBack();
        if (m_views) step.Announce(*m_views, m_sender);
        m_steps.back().announceReversal = true;
    }

    void Comit() { m_steps.clear(); }

private:
    struct tTakenStep {
        CSubCommand* step;
        bool announceReversal;
    };

    const Reversal m_reverse;
    IViewSubscribtion* const m_views;
    IView* const m_sender;
    std::vector<tTakenStep> m_steps;
};
