#pragma once
// TFinGLItemBForm: the check-item general ledger ("辅助核算项目总账",
// object type 2066, module F066). For one check-item type it shows one
// block per item value: the opening balance at the item's first period
// shown (DataType 1 "期初余额"), then for every period with movements the
// period's debit and credit (2 "本期发生") and the year to date (3
// "本年累计"), each with the closing balance and its direction. System
// amounts, or one foreign currency beside them, optionally quantities and
// unit prices. The batch is GLItemLedgerBatches::RunBatch (result #TGLItem, read
// through QX_FINGLItem in the order item code, item key, period, kind).
//
// The form is a TGLItemBookForm; its linked twin TFinGLItemSBForm (F066S,
// "定制核算项目总账") differs only as that base describes (frame, titles,
// first list, drill-down right and packet, printing) and in its column
// title: UpdateFCColumns sets the title to TableCaption even when empty.
//
// "明细账" (btnShow, or a double click) opens the check-item detailed
// ledger (F067, the twin F067S) for the focused row's item and period.

#include "modules/bookbase/GLItemBookForm.h"

#include <QString>
#include <QStringList>

namespace platform::ui {
class GridColumn;
class GridStyle;
} // namespace platform::ui

class TFinGLItemBForm : public TGLItemBookForm {
    Q_OBJECT
public:
    explicit TFinGLItemBForm(QWidget* parent = nullptr);
    ~TFinGLItemBForm() override;

    // The names of the book (both twins).
    static Names BookNamesOf();

    // ---- overrides
    void PrepareModule(bool& canShow) override;
    // The query (the frame's refresh, ckDueTag, mode "O").
    void LoadData(bool reload) override;
    void AfterLoadData() override;

    // ---- the form's own steps
    // ckShowQty: quantities and price shown or hidden, the amount columns
    // placed and captioned after them.
    void ApplyQtyBands();
    // After each query and on a reset: title, band captions, the
    // foreign-currency columns by the record's currency.
    void UpdateFCColumns();

    // The text of the column "摘要": "期初余额" (1), "本期发生" (2), else "本年累计".
    static QString DataTypeText(int dataType);

    // ---- components
    platform::ui::CheckBox* ckShowQty = nullptr;
    platform::ui::CheckBox* ckDueTag = nullptr;


protected:
    TFinGLItemBForm(Twin twin, QWidget* parent);

    void StampConditions(platform::ClientDataSet& where) override;
    void BeginModuleParams() override;
    void ResetColumns() override;
    void DrillDown() override;

private:
    void BuildGrid();
    void InstallDisplayTexts() override;
    platform::ui::GridStyle* CellStyle(int row, const platform::ui::GridColumn* column);

    platform::ui::GridStyle* m_openingStyle = nullptr;
};

// The linked twin (F066S, "辅助核算项目总账 - 联查").
class TFinGLItemSBForm : public TFinGLItemBForm {
    Q_OBJECT
public:
    explicit TFinGLItemSBForm(QWidget* parent = nullptr);
};
