#include "modules/recordkit/AgeingReportForm.h"

#include "ledger/BookBatch.h"
#include "modules/querykit/QueryTexts.h"
#include "modules/recordkit/DaysIfFrame.h"

using querykit::Utf8;

TAgeingReportForm::TAgeingReportForm(const Kind& kind) : m_kind(kind)
{
    setObjectName(Utf8(kind.objectName));
    setWindowTitle(Utf8(kind.caption));
    SetObjType(kind.objType);
    TopCount = 0;
}

TAgeingReportForm::~TAgeingReportForm() = default;

void TAgeingReportForm::PrepareModule(bool& canShow)
{
    TQueryBrowseForm::PrepareModule(canShow);
}

void TAgeingReportForm::LoadData(bool) {}
void TAgeingReportForm::AfterLoadData() {}
void TAgeingReportForm::UpdateState() {}
void TAgeingReportForm::SetModuleParams(const QString&, const QString&, const platform::Variant&) {}
QString TAgeingReportForm::MainBatch() const { return {}; }
QString TAgeingReportForm::SourceCondition() const { return {}; }
void TAgeingReportForm::ShowCurrent() {}
QString TAgeingReportForm::DrillPacket() const { return {}; }
void TAgeingReportForm::SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner) { m_batches = std::move(runner); }
BookBatch::BatchRunner& TAgeingReportForm::Batches()
{
    if (!m_batches)
        m_batches = std::make_unique<BookBatch::BatchRunner>();
    return *m_batches;
}
void TAgeingReportForm::RebuildBucketColumns() {}
void TAgeingReportForm::ArrangeColumns() {}
void TAgeingReportForm::ComputeShares() {}
