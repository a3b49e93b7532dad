#pragma once
// The batch runner of a report form of the inventory records: the
// session's (BookBatch::BatchRunner on the shell's server, raising the
// server's last error after each batch) unless a test set its own.

#include "ledger/BookBatch.h"

#include <functional>
#include <memory>

namespace platform {
class ClientDataSet;
}

namespace stockarchive {

class ReportBatches {
public:
    BookBatch::BatchRunner& Get();
    void Set(std::unique_ptr<BookBatch::BatchRunner> runner) { m_runner = std::move(runner); }
    // Inside one read snapshot (bookbase::ReadSnapshot): the batch (its
    // server error raised), then read() (the list's load). On a failure the
    // list is closed, so no row of earlier conditions stays, and the error
    // goes on.
    void RunThenRead(const QString& batch, platform::ClientDataSet& list, const std::function<void()>& read);
    // The runner in use (null before the first batch).
    const BookBatch::BatchRunner* Current() const { return m_runner.get(); }

private:
    std::unique_ptr<BookBatch::BatchRunner> m_runner;
};

} // namespace stockarchive
