#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "framework/objects/Object.h"

namespace gelvan {

// Work that is finished or undone together with the rest of its compile.
class cTransaction : public TObject<InterfaceId::Transaction> {
public:
    virtual void RollBack() = 0;
    virtual void Commit() = 0;

    // Joins the run of the current context's manager, unless the status is already something else than NoError.
    tErrorID Append();
    tErrorID GetStatus() const { return m_status; }

protected:
    void SetStatus(tErrorID status) { m_status = status; }

private:
    tErrorID m_status;
};

// Collects the transactions of a run, holding a reference to each, and ends them together. Safe between threads.
class cTransactionManager : public TObject<InterfaceId::TransactionManager> {
public:
    static constexpr ClassId kClassId = ClassId::TransactionManager;

    // Opens a run. While one is open it waits, or answers errors::TransactionManagerOccupied, which is no failure.
    tErrorID Begin(bool wait);
    tErrorID Append(tInterfacePtr<cTransaction> transaction);
    // Commit goes from first to last, RollBack from last to first. Outside a run they do nothing.
    void Commit() { EndRun(true); }
    void RollBack() { EndRun(false); }
    // Nothing that a transaction does can fail the run itself.
    tErrorID GetStatus() const { return errors::NoError; }

private:
    void EndRun(bool commit);

    std::mutex m_mutex;
    std::condition_variable m_runEnded;
    bool m_open = false;
    std::vector<tInterfacePtr<cTransaction>> m_transactions;
};

}  // namespace gelvan
