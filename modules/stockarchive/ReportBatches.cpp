#include "modules/stockarchive/ReportBatches.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"

namespace stockarchive {

BookBatch::BatchRunner& ReportBatches::Get()
{
    if (!m_runner)
        m_runner = std::make_unique<BookBatch::BatchRunner>(BookBatch::BatchRunner::OnServer(
            [] { return QXDllExport::AppServer; }, [] { return QXDllExport::GetServerErrorText(); }));
    return *m_runner;
}

} // namespace stockarchive
