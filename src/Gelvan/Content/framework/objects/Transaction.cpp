#include "framework/objects/Transaction.h"

#include <platform/ScopeExit.h>

#include <new>

#include "framework/objects/Services.h"

namespace gelvan {

tErrorID cTransaction::Append() {
    if (m_status != errors::NoError) return m_status;
    try {
        m_status = GetService<cTransactionManager>().Append(tInterfacePtr<cTransaction>(this));
    } catch (const tErrorID&) {
        m_status = errors::NoTransactionManager;
    }
    return m_status;
}

tErrorID cTransactionManager::Begin(bool wait) {
    std::unique_lock lock(m_mutex);
    if (m_open && !wait) return errors::TransactionManagerOccupied;
    m_runEnded.wait(lock, [&] { return !m_open; });
    m_open = true;
    return errors::NoError;
}

tErrorID cTransactionManager::Append(tInterfacePtr<cTransaction> transaction) {
    const std::scoped_lock lock(m_mutex);
    try {
        m_transactions.push_back(std::move(transaction));
    } catch (const std::bad_alloc&) {
        return errors::UnableToAppendTransaction;
    }
    return errors::NoError;
}

void cTransactionManager::EndRun(bool commit) {
    std::unique_lock lock(m_mutex);
    if (!m_open) return;
    const platform::ScopeExit closeRun([&] {
        lock.lock();
        m_open = false;
        m_runEnded.notify_one();
    });
    const auto transactions = std::exchange(m_transactions, {});
    lock.unlock();

    if (commit) {
        for (const auto& transaction : transactions) transaction->Commit();
    } else {
        for (auto it = transactions.rbegin(); it != transactions.rend(); ++it) (*it)->RollBack();
    }
}

}  // namespace gelvan
