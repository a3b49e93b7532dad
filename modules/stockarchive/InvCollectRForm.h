#pragma once
// The receipt and issue summaries on one body (TInvCollectRForm), each twin
// naming its differences in a CollectKind: TInvCollectSumRForm (3578, the
// plain summary: opening, receipts, issues, closing) and
// TInvCollectCaseRForm (3574, the same split into the business kinds).
//
// The user picks levels in the level frame (stockarchive::TInvBaseIfFrame,
// the item at start), a date range (this month at start) and the boxes
// 显示多级分组标题行, 显示多级分组小计行 (each reloads) and
// 仅显示期末结存异常记录 (read at the next refresh). A refresh finds the base
// period (stockarchive::FindStockBase: the begin date's period, the current
// inventory period when that is earlier; a begin before the supply chain's
// start is refused and the grid keeps its rows), then, inside one read
// snapshot, runs stockarchive::CollectBatch through BookBatch::BatchRunner
// (the server's error is raised: the list is emptied and the error shown)
// and reads the session table ordered by ItemCode, DataType into a banded
// grid. The chosen levels' columns come first; title, subtotal and total
// rows are coloured by level; a filler column takes the width left.

#include "modules/querykit/QueryBrowseForm.h"
#include "modules/stockarchive/ReportBatches.h"

#include <QDate>
#include <memory>

class QCheckBox;
class TDateifFrame;

namespace platform::ui {
class BandedGridView;
}
namespace stockarchive {
class TInvBaseIfFrame;
struct CollectSpec;

struct CollectKind {
    const char* objectName;
    const char* caption;      // the form's caption
    bool kinds;               // the business kinds (3574)
    const char* title;        // the title; null: item caption + titleSuffix
    const char* titleSuffix;
};

extern const CollectKind PlainCollect;
extern const CollectKind CaseCollect;

} // namespace stockarchive

class TInvCollectRForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    explicit TInvCollectRForm(const stockarchive::CollectKind& kind);
    ~TInvCollectRForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void UpdateShellActions() override;

    const stockarchive::CollectKind& Kind() const { return m_kind; }
    QString Title() const;
    QString NoDataText() const;
    // The batch's conditions as the screen stands (base period not set).
    stockarchive::CollectSpec Conditions() const;
    // The batches of the last refresh.
    QString LastBatch() const;
    void SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner);

    stockarchive::TInvBaseIfFrame* Frame = nullptr;
    TDateifFrame* DateFrame = nullptr;
    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    platform::ui::BandedGridView* grdData = nullptr;
    QWidget* plNote = nullptr;
    QWidget* plCK = nullptr;
    QCheckBox* ckTitleVisible = nullptr;
    QCheckBox* ckSumVisible = nullptr;
    QCheckBox* ck1 = nullptr;

private:
    void ArrangeColumns(const QStringList& levels);
    void FillWidth();
    const stockarchive::CollectKind& m_kind;
    stockarchive::ReportBatches m_batches;
};

class TInvCollectSumRForm : public TInvCollectRForm {
    Q_OBJECT
public:
    TInvCollectSumRForm();
};

class TInvCollectCaseRForm : public TInvCollectRForm {
    Q_OBJECT
public:
    TInvCollectCaseRForm();
};
