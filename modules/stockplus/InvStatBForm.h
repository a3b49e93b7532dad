#pragma once
// The production statistics reports on one body (TInvStatBForm) with two
// sets of values (ProductionStat.h's StatKind): TInvYLTJBForm "生产用料统计表"
// (production issues, 3592) and TInvCLTJBForm "产量统计表" (production
// receipts, 3591). The user picks levels in the condition frame
// (TInvBaseIfFrame, grouped by item at start), a date range (TDateifFrame,
// this month at start) and the switches 包含未审核单据, 显示多级分组标题行,
// 显示多级分组小计行; each load runs the report's batch on the server
// (stockplus::GroupBatch, through BookBatch::BatchRunner, which raises the
// server's error: the dialog shows it and the list stays empty) and reads
// the session table through the report's provider ordered by ItemCode,
// DataType. The group's name columns follow the levels; title, subtotal and
// total rows are coloured by level.

#include "modules/querykit/QueryBrowseForm.h"
#include "modules/stockplus/ProductionStat.h"

#include <memory>

class QCheckBox;
class QToolButton;
class TDateifFrame;
class TInvBaseIfFrame;

namespace BookBatch {
class BatchRunner;
}

class TInvStatBForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    explicit TInvStatBForm(const stockplus::StatKind& kind);
    ~TInvStatBForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void UpdateState() override;
    void UpdateShellActions() override;

    const stockplus::StatKind& Kind() const { return m_kind; }
    // The batch of the last load (empty before one).
    QString LastBatch() const { return m_lastBatch; }
    // The runner of the batches (the session's by default).
    void SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner);

    static constexpr const char* NoDataHint = "请指定查询条件后，单击刷新数据按钮！";

    TInvBaseIfFrame* Frame = nullptr;
    TDateifFrame* DateFrame = nullptr;
    platform::ClientDataSet* cdsData = nullptr;
    // The empty result table's fields, read once at prepare.
    QList<stockplus::StatField> cdsSource;
    platform::ui::GridView* grdData = nullptr;
    QWidget* plNote = nullptr;
    QWidget* plCK = nullptr;
    QToolButton* btnShow = nullptr;
    QCheckBox* ckDocState = nullptr;
    QCheckBox* ckTitleVisible = nullptr;
    QCheckBox* ckSumVisible = nullptr;

private:
    BookBatch::BatchRunner& Batches();
    void ArrangeGroupColumns(const QStringList& levels);
    void AttachDisplayTexts();
    void FillWidth();
    const stockplus::StatKind& m_kind;
    std::unique_ptr<BookBatch::BatchRunner> m_batches;
    QString m_lastBatch;
    bool m_prepared = false;
};

class TInvYLTJBForm : public TInvStatBForm {
    Q_OBJECT
public:
    TInvYLTJBForm();
};

class TInvCLTJBForm : public TInvStatBForm {
    Q_OBJECT
public:
    TInvCLTJBForm();
};
