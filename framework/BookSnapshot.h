#pragma once
// One consistent view of the account set for a book's load: the batches and
// the read of their result run inside one server read transaction
// (PostgreSQL REPEATABLE READ; SQLite a deferred transaction that takes no
// write lock). A voucher another session posts meanwhile is either wholly in
// the view or wholly out of it, never counted twice.
//
// RAII: the constructor begins the read transaction; Commit() ends it; the
// destructor rolls back when Commit() was not called (an exception on the
// way), and with it the temporary tables the batches made inside it.
// Any write transaction the load would begin inside is refused by the server.

#include <functional>

namespace bookbase {

class ReadSnapshot {
public:
    // The default uses QXDllExport::ServerBeginReadTrans / ServerCommitTrans /
    // ServerRollbackTrans.
    ReadSnapshot();
    // For tests and SQL helpers without a form: the three server calls.
    ReadSnapshot(std::function<void()> begin, std::function<void()> commit, std::function<void()> rollback);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    // Ends the read transaction; later calls do nothing.
    void Commit();
    bool Active() const { return m_active; }

private:
    std::function<void()> m_commit;
    std::function<void()> m_rollback;
    bool m_active = false;
};

} // namespace bookbase
