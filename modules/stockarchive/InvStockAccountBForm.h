#pragma once
// TInvStockAccountBForm (3555, "库存台帐"): the stock ledger of one item at a
// site, one warehouse or all ("-ALL-", 全部), over a date range.
//
// The item comes from the item picker (sbPart) or by stepping through the
// picker's list (btnPrior, btnNext; next on the last item does nothing).
// A refresh finds the base period (stockarchive::FindStockBase; a begin
// before the business modules' start is refused and the list keeps its
// rows), then, inside one read snapshot, runs stockarchive::StockAccountBatch
// through BookBatch::BatchRunner (a failing batch empties the list and its
// error is shown), reads the opening (QX_INVStockAccountInit) and the
// movements (QX_INVStockAccount with the item, site, warehouse and range as
// its condition, in posting order) and walks them on the
// client (stockarchive::WalkStockAccount): opening row, running balance,
// month and cumulative rows, drawn olive. A site change resets the
// warehouse to "-ALL-" and refreshes once. btnShow opens the focused row's
// document, sbShowADoc its voucher, sbForWHList the item's stock at the site.

#include "modules/querykit/QueryBrowseForm.h"
#include "modules/stockarchive/ReportBatches.h"

#include <memory>

class QLabel;
class QToolButton;
class TDateifFrame;
class TSelPartForm;

namespace platform::ui {
class LookupComboBox;
}

class TInvStockAccountBForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    TInvStockAccountBForm();
    ~TInvStockAccountBForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void UpdateState() override;
    void UpdateShellActions() override;

    // The picker's current row becomes the current item.
    void SelectPart();
    // One item down (next) or up the picker's list; without a current item
    // next takes the first. Refreshes unless the move ran past the end.
    void StepPart(bool next);
    void PickPart();
    // The site and warehouse fields' changes.
    void SiteChanged();
    void WarehouseChanged();

    int PartID() const { return m_partID; }
    void SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner);
    QString LastBatch() const;
    // The number of refreshes that ran a batch (for the site change's "once").
    int RefreshCount() const { return m_refreshes; }

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsInitBalance = nullptr;
    platform::ClientDataSet* cdsFT = nullptr;
    platform::ClientDataSet* cdsWH = nullptr;
    platform::ClientDataSet* cdsWhere = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    platform::ui::GridView* grdData = nullptr;
    platform::ui::LookupComboBox* edFT = nullptr;
    platform::ui::LookupComboBox* edWH = nullptr;
    TDateifFrame* DateFrame = nullptr;
    TSelPartForm* Picker = nullptr;
    QWidget* plNote = nullptr;
    QWidget* plNote2 = nullptr;
    QLabel* lbPartCode = nullptr;
    QLabel* lbPartDesc = nullptr;
    QLabel* lbGGZ = nullptr;
    QLabel* lbHSFFZ = nullptr;
    QToolButton* btnShow = nullptr;
    QToolButton* sbShowADoc = nullptr;
    QToolButton* sbForWHList = nullptr;
    QToolButton* sbPart = nullptr;
    QToolButton* btnPrior = nullptr;
    QToolButton* btnNext = nullptr;
    bool Refreshing = false;

private:
    void EnsurePicker();
    void OpenWarehouses(const QString& site);
    QString WhereField(const char* field) const;
    stockarchive::ReportBatches m_batches;
    int m_partID = -1;
    int m_refreshes = 0;
    QDate m_begin;
};
