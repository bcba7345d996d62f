#include "commands/CommandTransaction.h"

#include <Mordane/ErrorLog.h>

CCommandTransaction::~CCommandTransaction() {
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
        try {
            (it->step->*m_reverse)();
            if (m_views && it->announceReversal) it->step->Announce(*m_views, nullptr);
        } catch (...) {
            // The first failure is on its way to the caller, and the earlier steps must be reversed regardless.
            WmxLogExHelper(WmxCurrentException(), __LINE__, "CommandTransaction", "Rolling back");
        }
    }
}
