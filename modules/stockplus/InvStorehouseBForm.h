#pragma once
// TInvStorehouseBForm (W002, 3572, "仓库库存量查询"): the stock of the
// active stock-managed items in one warehouse, from the list of its module
// definition: the user's warehouse at first (else the first warehouse of
// the user's site by code), any other after a choice in the warehouse
// picker. The form's warehouse condition replaces the definition's fixed
// condition; the footer sums the quantity and the value and averages the
// price.

#include "modules/stockplus/StockDefBrowseForm.h"

class QLabel;
class TSelWHForm;

class TInvStorehouseBForm : public TStockDefBrowseForm {
    Q_OBJECT
public:
    TInvStorehouseBForm();
    ~TInvStorehouseBForm() override;

    static constexpr int FormObjType = 3572;

    // The fixed condition of a warehouse: active items under stock
    // management in it, the codes as quoted literals (quotes doubled).
    static QString WarehouseCondition(const QString& site, const QString& warehouse);

    void PrepareModule(bool& canShow) override;
    void LoadDefinition() override;
    void DataLoaded() override;

    // btnSelWHClick: the picker; OK shows the row's warehouse and reloads.
    void ChooseWarehouse();
    // The picker, made on first use and owned by the form (tests answer it).
    TSelWHForm* Picker();

    platform::ClientDataSet* cdsWH = nullptr;
    QLabel* Label3 = nullptr;
    QToolButton* btnSelWH = nullptr;
    QLabel* lbWHDesc = nullptr;

private:
    void ShowWarehouse(const QString& site, const QString& warehouse, const QString& name);

    TSelWHForm* m_picker = nullptr;
};
