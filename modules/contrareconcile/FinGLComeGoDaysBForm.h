#pragma once
// TFinGLComeGoDaysBForm (账龄分析表, object type 2043, module F043): how
// much of each check item of one current account is still open and how
// old it is, per bucket of the frame's bucket list (FinGLComeGoDaysBatch.h).
//
// Load (the frame's OnRefresh, "包含未登帐凭证"): the frame's checks and
// period; then, inside one read snapshot, the drop and the analysis batch
// run through a BookBatch::BatchRunner and the list reads #GLComeGoDays
// (QX_FinGLComeGoDays) in the order "DC DESC, ItemCode". A failing batch
// raises the server's text and the list keeps its rows. The bucket columns
// follow the list: after "余额", captioned by the buckets' titles; the
// share rows are computed on the client (exact decimals, two places).

#include "framework/QXBrowseForm.h"
#include "ledger/BookBatch.h"
#include "modules/contrareconcile/FinGLComeGoDaysBatch.h"

#include <memory>

class QCheckBox;
class QToolButton;

namespace platform::ui {
class GridView;
}

namespace contrareconcile {
class TFinGLComeGoDaysIfDBFrame;
}

class TFinGLComeGoDaysBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TFinGLComeGoDaysBForm();
    ~TFinGLComeGoDaysBForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;
    void SortBy() override {}
    void Find() override {}

    // The conditions of the next load, as the frame holds them.
    comegodays::Conditions Conditions() const;

    void SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner) { m_batches.Set(std::move(runner)); }
    BookBatch::BatchRunner& Batches() { return m_batches.Get(); }

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsCurrency = nullptr;   // the shell's CDS_DocCur
    platform::ui::GridView* grdData = nullptr;
    contrareconcile::TFinGLComeGoDaysIfDBFrame* Frame = nullptr;
    QWidget* plNote = nullptr;
    QWidget* plCK = nullptr;
    QCheckBox* ckDueTag = nullptr;   // "包含未登帐凭证", bound to DueTag
    QToolButton* btnShowIfBar = nullptr;
    QToolButton* btnHideIfBar = nullptr;

private:
    void InitData();
    void BucketColumns();
    void ShowTexts();
    BookBatch::RunnerSlot m_batches;
    QStringList m_titles;      // the titles of the buckets loaded
    int m_bucketColumns = 0;   // bucket columns the grid holds
    QString m_formatStr;       // the display currency's format
    bool m_prepared = false;
};
