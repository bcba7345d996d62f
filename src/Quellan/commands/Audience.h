// How the views of a document hear of one change.
#pragma once

#include <Mordane/Exception.h>
#include <Quellan/IView.h>

#include <optional>
#include <vector>

// Tells views one by one, newest first, and remembers which it reached, so that when the change is taken back exactly
// they hear of that. A view that raised counts as reached: it may have taken in part of the hint.
class CAudience {
public:
    enum class Failures {
        Stop,    // what a view raises passes on, and the views after it do not hear that hint
        GoPast,  // what a view raises is logged, and the views after it still hear the hint
    };

    // Every view of the subscription but the sender.
    CAudience(IViewSubscribtion& views, IView* sender, Failures failures = Failures::Stop);

    void Tell(Hint hint, const void* data);
    bool HasTold() const { return m_told; }
    // Puts the first failure that was gone past before the user, for a change that stands all the same.
    void ShowFirstFailure() const;

    // The views that this one reached and its sender, which knew of the change. Failures are gone past.
    CAudience Reached() const;

private:
    bool Includes(const IView* view) const;
    void TellOne(IView& view, Hint hint, const void* data);

    IViewSubscribtion& m_views;
    IView* m_sender;
    Failures m_failures;
    std::optional<std::vector<TComPtr<IView>>> m_members;  // all but the sender when absent
    std::vector<TComPtr<IView>> m_reached;
    bool m_told = false;
    std::optional<CWmxException> m_firstFailure;
};
