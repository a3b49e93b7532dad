#pragma once
// The batch runner of a report form of the inventory records: the
// session's (BookBatch::BatchRunner on the shell's server, raising the
// server's last error after each batch) unless a test set its own.

#include "ledger/BookBatch.h"

#include <memory>

namespace stockarchive {

class ReportBatches {
public:
    BookBatch::BatchRunner& Get();
    void Set(std::unique_ptr<BookBatch::BatchRunner> runner) { m_runner = std::move(runner); }
    // The runner in use (null before the first batch).
    const BookBatch::BatchRunner* Current() const { return m_runner.get(); }

private:
    std::unique_ptr<BookBatch::BatchRunner> m_runner;
};

} // namespace stockarchive
