#pragma once
// TAgeingReportForm: the payables and receivables ageing reports, one
// engine for the summary (one row per party) and the detail (the open
// documents of each party), each twin naming its differences in a Kind.
//
// Load: the frame's checks (TDaysIfDBFrame::CheckConditions); then, inside
// one read snapshot (bookbase::ReadSnapshot), the main batch built from the
// frame's bucket fragments runs through a BookBatch::BatchRunner, which
// raises the server's last error; the batch reads its documents through
// the source provider's token "(#QX_…#)" (the provider's SQL as the
// session may read it, access filters included). A failing batch empties
// the list and the error is shown: no row of earlier conditions stays
// printable or openable. Then the result provider opens ordered by
// "ItemCode, <party code>", and the share rows are computed on the client.
//
// Rows and sort keys (framework/ReportTable.h): every row of a party
// carries the party's group key (ReportTable::GroupKey), so a title, the
// documents and the subtotal of one party stay together whatever the codes
// (one a prefix of another, case, "-", Chinese), group A (balance >= 0 in
// the detail, > 0 in the summary) before group B; the totals "AZ"/"BZ" and
// shares "AZZ"/"BZZ" close their group.

#include "ledger/BookBatch.h"
#include "modules/querykit/QueryBrowseForm.h"
#include "modules/recordkit/RecordParty.h"

#include <memory>

class QCheckBox;
class QToolButton;
class TDaysIfDBFrame;


class TAgeingReportForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    struct Kind {
        const char* objectName;
        const char* caption;            // the title
        int objType;                    // the rights key: 3331/8131, 3332/8132
        bool detail;                    // false: the summary, true: the detail
        const recordkit::PartySide* party;
        const char* sourceProvider;     // the open documents: "QX_PurDaysSource" / "QX_SalDaysSource"
        const char* resultProvider;     // "QX_PurGeneralDays" …
        const char* table;              // "#TPurGeneralDays" …
        const char* shapeTable;         // the empty SELECT … INTO's table: "T0330300" / "T0810300"
        const char* showCaption;        // btnShow: "账龄明细" / "查阅单据"
        const char* showHint;           // "查阅应付账龄明细表" …
        // The summary's drill-down: the detail's module, its kind and name.
        const char* detailModule = "";  // "P012" / "S012"
        const char* detailKind = "";    // "O:PUR" / "O:SAL"
        const char* detailName = "";    // "PUR" / "SAL"
        // The summary's double-click drills down from any row (a row without
        // a party sends an empty party: the detail covers every party);
        // false: only where the drill-down button is enabled.
        bool drillAnyRow = false;
        // The detail's boxes.
        const char* sumCaption = "";    // "显示供应商小计行" / "显示客户小计行"
        const char* titleCaption = "";  // "显示供应商标题行" / "显示客户标题行"
        // The frame of the twin (TPurDaysIfDBFrame / TSalDaysIfDBFrame).
        TDaysIfDBFrame* (*createFrame)(QWidget* parent) = nullptr;
    };

    explicit TAgeingReportForm(const Kind& kind);
    ~TAgeingReportForm() override;

    void PrepareModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void UpdateState() override;
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    // The report's order is its keys': the sort and find actions stay
    // visible and disabled, and the sort command does nothing.
    void SortBy() override {}
    void UpdateShellActions() override;

    // The main batch of the next load (the frame's conditions as they stand).
    QString MainBatch() const;
    // The condition over the source's rows: cut-off, currency, range, states.
    QString SourceCondition() const;
    // The drill-down (summary) or the document (detail) of the current row;
    // anyRow: the summary's double-click where the Kind drills from any row.
    void ShowCurrent(bool anyRow = false);
    // The summary's drill-down packet of the current row (XML text).
    QString DrillPacket() const;

    void SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner) { m_batches.Set(std::move(runner)); }
    BookBatch::BatchRunner& Batches() { return m_batches.Get(); }
    const Kind& ReportKind() const { return m_kind; }

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsWhere = nullptr;
    platform::ui::GridView* grdData = nullptr;
    TDaysIfDBFrame* Frame = nullptr;
    QToolButton* btnShow = nullptr;
    QWidget* plNote = nullptr;
    QWidget* plCK = nullptr;
    QCheckBox* ckDocState = nullptr;
    QCheckBox* ckSumVisible = nullptr;     // detail only
    QCheckBox* ckTitleVisible = nullptr;   // detail only

private:
    void ApplyPacket();
    void RebuildBucketColumns();
    void ArrangeColumns();
    void ComputeShares();
    const Kind& m_kind;
    BookBatch::RunnerSlot m_batches;
    QString m_formatStr;
    int m_bucketColumns = 0;
    bool m_receiving = false;
    QString m_pendingPacket;
};
