#pragma once
// TAnalysisReportForm: the sales and purchase analysis reports, one engine
// for the summary, the month and the year comparison report of each side,
// each twin naming its differences in a Kind (side, report, object type,
// texts).
//
// Conditions: the side's data-source frame (TSalBaseIfFrame /
// TPurBaseIfFrame: source, levels, currency) on the left of plNote and the
// report's period frame on the right (the date frame, TMonthIfFrame or
// TComparativeIfFrame); the boxes ckDocState, ckSumVisible, ckTitleVisible
// in plCK. A reload with an empty condition does nothing; a period check
// that fails raises its message. Level codes pass through the side's level
// table (analysiskit::SpecFor): an unknown code is refused, so no text of
// a frame enters the batch; the currency enters as a quoted literal, the
// dates as ISO literals, years and months as numbers.
//
// Load: inside one read snapshot the batch (analysiskit::SummaryBatch over
// the source provider's token, so the session's access filters hold) runs
// through a BookBatch::BatchRunner, which raises the server's last error,
// and the report table's list provider opens ordered "ItemCode, DataType"
// ("ItemCode, FieldNo, DataType" in the comparison). A failing batch
// empties the list and its error is shown. A user group without right on
// the report's object type gets an empty report.
//
// Grid: the columns are made from each list; the grouping columns are
// hidden and the levels' columns placed first; shares and changes show
// "不适用" where empty and nothing on title (and total) rows; date levels
// show "小计" for 0 and "累计" for -1; rows are coloured by DataType. The
// layout is kept per view key (the source type in the summary, "1" header
// and "2" line in the month and comparison reports). Printing goes through
// the browse base ("PRTB").

#include "modules/analysiskit/ReportTemplates.h"
#include "modules/querykit/QueryBrowseForm.h"

#include <memory>
#include <optional>

class QCheckBox;
class TComparativeIfFrame;
class TDateifFrame;
class TMonthIfFrame;
class TQueryIfFrame;

namespace BookBatch {
class BatchRunner;
}

class TAnalysisReportForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    struct Kind {
        const char* objectName;
        const char* caption;        // the window caption ("销售汇总")
        const char* title;          // the title ("销售汇总 [按月显示]")
        analysiskit::Trade trade;
        analysiskit::Report report;
        int objType;                // 8150-8152, 3350-3352
        // The notice after the first reload (empty: the general one stays).
        const char* firstNotice = "";
    };

    explicit TAnalysisReportForm(const Kind& kind);
    ~TAnalysisReportForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;
    void UpdateState() override;
    // The report keeps its own order: sorting does nothing.
    void SortBy() override {}

    // The request of the frames as they stand; none when a condition is
    // empty (the reload does nothing); raises a period check's message.
    std::optional<analysiskit::ReportRequest> Request();
    // The view key of a request's list.
    QString ViewKey(const analysiskit::ReportRequest& request) const;

    void SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner);
    BookBatch::BatchRunner& Batches();
    const Kind& ReportKind() const { return m_kind; }

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QWidget* plNote = nullptr;
    QWidget* plCK = nullptr;
    QCheckBox* ckDocState = nullptr;
    QCheckBox* ckSumVisible = nullptr;
    QCheckBox* ckTitleVisible = nullptr;
    TQueryIfFrame* SourceFrame = nullptr;
    TDateifFrame* DateFrame = nullptr;               // summary
    TMonthIfFrame* MonthFrame = nullptr;             // month report
    TComparativeIfFrame* ComparativeFrame = nullptr; // year comparison

    static constexpr const char* NoticeText = "请指定查询条件后，单击刷新数据按钮！";
    static constexpr const char* EmptyText = "未查询到满足条件的记录！";

private:
    void MakeFrames();
    void BuildColumns();
    void ArrangeColumns();
    void AttachDisplay();
    QString TextOf(const platform::Field& field) const;

    const Kind& m_kind;
    std::unique_ptr<BookBatch::BatchRunner> m_batches;
    bool m_prepared = false;
    bool m_firstReload = true;
    QString m_notice;               // the notice of an empty report after a reload
    QString m_viewKey;               // of the list now loaded (empty before the first reload)
    analysiskit::ReportRequest m_request;
    QString m_amountFormat;          // the foreign-currency (or session currency) format
    bool m_showLocal = true;
};
