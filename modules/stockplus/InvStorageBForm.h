#pragma once
// TInvStorageBForm (W001, 3571, "存货现存量查询"): the stock on hand of every
// item per warehouse, per site and, for items kept at more than one site,
// in total. Each load drops and re-creates the session table
// #TInvStorageCurr and fills it with one batch (StorageBatch); the list
// then reads it through QX_InvStorageCurr, by item, site and warehouse, so
// an item's total row (no site) comes first and a site's row (no
// warehouse) before its warehouses. A failing batch raises the server's
// text: the error dialog shows it and the list stays empty.

#include "modules/querykit/QueryBrowseForm.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace stockkit {
class StockBrowse;
}

class TInvStorageBForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    TInvStorageBForm();
    ~TInvStorageBForm() override;

    static constexpr int FormObjType = 3571;

    // The text that creates the session table (its site and warehouse
    // columns as wide as the stock tables' codes).
    static QString InitText();
    // The batch that fills it: warehouse rows, site rows, item totals over
    // the sites converted into the item's units (dbo.ConvertUM), their
    // average price as value / quantity, the differences to the limits and
    // zero limits emptied. withZero lists stock rows without stock too.
    static QString StorageBatch(bool withZero);
    // The value box's OR-list for v.
    static QString ValueText(const QString& value);

    void PrepareModule(bool& canShow) override;
    // After the base step the no-data hint is placed over the grid again.
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void UpdateState() override;

    // Handlers.
    void TopValidated();
    void ValueValidated();

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;
    QCheckBox* ckNULL = nullptr;
    stockkit::StockBrowse* browse = nullptr;

private:
    // Drops and fills #TInvStorageCurr.
    void BuildStorageTable();
};
