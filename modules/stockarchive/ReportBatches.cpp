/*
 * Runs a report's batch and the read that depends on it as one unit, creating the batch runner on
 * first use unless one was set before.
 */
#include "modules/stockarchive/ReportBatches.h"

#include "framework/BookSnapshot.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"

namespace stockarchive {

BookBatch::BatchRunner& ReportBatches::Get()
{
    if (!m_runner)
        m_runner = std::make_unique<BookBatch::BatchRunner>(BookBatch::BatchRunner::OnServer(
            [] { return QXDllExport::AppServer; }, [] { return QXDllExport::GetServerErrorText(); }));
    return *m_runner;
}

void ReportBatches::RunThenRead(const QString& batch, platform::ClientDataSet& list, const std::function<void()>& read)
{
    BookBatch::BatchRunner& runner = Get();
    runner.ClearMemo();
    try {
        bookbase::ReadSnapshot snapshot;
        runner.Run(batch);
        read();
        snapshot.Commit();
    } catch (...) {
        // By now the snapshot object has been destroyed, so the list is closed outside it.
        list.Close();
        throw;
    }
}

} // namespace stockarchive
