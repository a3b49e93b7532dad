#pragma once
// TPayableListForm ("应付款清单"): a modal list of one supplier's approved
// purchase invoices with their totals, open balances and due dates, over
// the payables list provider QX_FINListPayable (the open items T0228200
// that approved invoices leave, key TrnsID). Fixed condition
// "TrnsStatus ='AC' AND ObjType = 3303", order "DocDate, FixDate"; every
// show rebuilds the supplier's condition "SupplierID = <id>" and reloads,
// with the no-data hint on an empty list. The totals and balances show in
// each row's currency format (FormatStr). One button "关闭".
//
// The caller sets the supplier's code and name labels and SupplierID, then
// shows the dialog modally; ShowFor does that and answers "没有选择供应商。"
// for no supplier (id 0 or less).

#include "framework/QXDialogForms.h"

class QLabel;
class TQXBitBtn;

namespace platform::ui {
class GridView;
}

class TPayableListForm : public TDocFindForm {
    Q_OBJECT
public:
    explicit TPayableListForm(QWidget* parent = nullptr);

    // The supplier's condition and the reload (what every show does).
    void Load();
    // The dialog for a supplier, modal; no supplier: the information box.
    static void ShowFor(TPayableListForm*& dialog, int supplierID, const QString& code, const QString& name);

    int SupplierID = 0;
    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QLabel* lbSuppCode = nullptr;
    QLabel* lbSuppName = nullptr;
    TQXBitBtn* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
