#include "framework/BookSnapshot.h"

#include "framework/QXDllExportHelpers.h"

#include <utility>

namespace bookbase {

ReadSnapshot::ReadSnapshot()
    : ReadSnapshot([] { QXDllExport::ServerBeginReadTrans(); }, [] { QXDllExport::ServerCommitTrans(); },
                   [] { QXDllExport::ServerRollbackTrans(); })
{
}

ReadSnapshot::ReadSnapshot(std::function<void()> begin, std::function<void()> commit,
                           std::function<void()> rollback)
    : m_commit(std::move(commit)), m_rollback(std::move(rollback))
{
    begin();
    m_active = true;
}

ReadSnapshot::~ReadSnapshot()
{
    if (!m_active)
        return;
    m_active = false;
    try {
        m_rollback();
    } catch (...) {
        // Unwinding already: the session's own roll-back on the next
        // transaction or at log-out ends it.
    }
}

void ReadSnapshot::Commit()
{
    if (!m_active)
        return;
    m_active = false;   // a failed commit ends the transaction on the server too
    m_commit();
}

} // namespace bookbase
