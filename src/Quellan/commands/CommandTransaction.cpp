#include "commands/CommandTransaction.h"

#include <Mordane/ErrorLog.h>

#include <algorithm>

namespace {

constexpr std::string_view kSource = "CommandTransaction";

// The first failure is on its way to the caller, and the rest must be reversed regardless.
void LogRollBackFailure() {
    WmxLogExHelper(WmxCurrentException(), __LINE__, kSource, "Rolling back");
}

}  // namespace

CCommandTransaction::~CCommandTransaction() {
    if (m_committed) return;
    try {
        for (CSubCommand* step : m_order()) {
            const auto taken = std::ranges::find(m_steps, step, &tTakenStep::step);
            if (taken != m_steps.end()) Reverse(*taken);
        }
    } catch (...) {
        LogRollBackFailure();
    }
    // Whatever the order did not reach, as when there was no memory for it: last first.
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) Reverse(*it);
    AnnounceWholeAgain();
}

void CCommandTransaction::Comit(Announcement whole) {
    if (m_views) {
        m_whole = std::move(whole);
        m_whole(m_wholeAudience.emplace(*m_views, m_sender));
    }
    m_committed = true;
}

void CCommandTransaction::Reverse(tTakenStep& taken) const {
    if (std::exchange(taken.reversed, true)) return;
    try {
        (taken.step->*m_reverse)();
        if (taken.audience && taken.audience->HasTold()) {
            CAudience heard = taken.audience->Reached();
            taken.step->Announce(heard);
        }
    } catch (...) {
        LogRollBackFailure();
    }
}

void CCommandTransaction::AnnounceWholeAgain() const {
    if (!m_wholeAudience || !m_wholeAudience->HasTold()) return;
    try {
        CAudience heard = m_wholeAudience->Reached();
        m_whole(heard);
    } catch (...) {
        LogRollBackFailure();
    }
}
