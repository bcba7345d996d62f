#pragma once

#include <functional>
#include <optional>

#include "commands/SubCommands.h"

// Makes one Execute, Undo or Redo all-or-nothing: unless it is committed, it reverses the steps that it took, in the
// order that the command gives.
//
// Every view that heard of a step, or of the whole, hears of its reversal; the views that heard nothing hear nothing.
class CCommandTransaction : platform::NonCopyable {
public:
    using Reversal = void (CSubCommand::*)();
    // All steps of the command, in the order in which they are reversed.
    using Order = std::function<std::vector<CSubCommand*>()>;
    // What the views hear of the whole, once every step is taken.
    using Announcement = std::function<void(CAudience&)>;

    // The views and the sender may be null.
    CCommandTransaction(Reversal reverse, Order order, IViewSubscribtion* views, IView* sender)
        : m_reverse(reverse), m_order(std::move(order)), m_views(views), m_sender(sender) {}
    ~CCommandTransaction();

    // Runs `change`, which changes the scene through `step`, and announces the step.
    template <class Change>
    void Take(CSubCommand& step, Change change) {
        m_steps.push_back({&step});
        change();
        if (m_views) step.Announce(m_steps.back().audience.emplace(*m_views, m_sender));
    }

    // Announces the whole, and keeps everything.
    void Comit(Announcement whole);

private:
    struct tTakenStep {
        CSubCommand* step;
        std::optional<CAudience> audience = {};
        bool reversed = false;
    };

    void Reverse(tTakenStep& taken) const;
    void AnnounceWholeAgain() const;

    const Reversal m_reverse;
    const Order m_order;
    IViewSubscribtion* const m_views;
    IView* const m_sender;
    std::vector<tTakenStep> m_steps;
    Announcement m_whole;
    std::optional<CAudience> m_wholeAudience;
    bool m_committed = false;
};
