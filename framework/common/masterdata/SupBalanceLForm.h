#pragma once
// The supplier balance list (caption "未清余额"): one supplier's open items,
// display only, in one of two views chosen by radio buttons: the payable
// items (" 账单余额", QX_FINListPayable, by RefNum) and the receipts not yet
// invoiced (" 收货待开票凭证", QX_PURDocReceipt, by DocNum). A view loads only
// when its dataset is closed, so switching back and forth reads nothing;
// SetSupplier with another supplier closes both. "关闭" closes with OK.

#include "framework/QXDialogForms.h"

class QLabel;
class QRadioButton;
class TQXBitBtn;

namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

class TSupBalanceLForm : public TDocFindForm {
    Q_OBJECT
public:
    explicit TSupBalanceLForm(QWidget* parent = nullptr);

    // Does nothing for the current supplier; else takes it and closes both
    // datasets, so that the next showing of either view reads afresh.
    void SetSupplier(int supplierID);
    int Supplier() const { return m_supplierID; }

    QLabel* lbTitle = nullptr;
    QLabel* lbSuppName = nullptr;    // the caller puts the supplier's name here
    QRadioButton* rbInvoice = nullptr;
    QRadioButton* rbReceipt = nullptr;
    platform::ClientDataSet* cdsInvoice = nullptr;
    platform::ClientDataSet* cdsReceipt = nullptr;
    platform::ui::Grid* grdInvoice = nullptr;
    platform::ui::Grid* grdReceipt = nullptr;
    platform::ui::GridView* tvInvoice = nullptr;
    platform::ui::GridView* tvReceipt = nullptr;
    TQXBitBtn* btnClose = nullptr;

    // Shows the view of the checked radio button, loading it when its
    // dataset is closed.
    void ApplyView();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_supplierID = -1;
    bool m_hasSupplier = false;
};
