#pragma once
// TSelWoitForm: the finished-goods receipt picker ("复制产品入库单") of the
// sales documents that take products made for the customer (the delivery,
// the invoice). It lists lines of 产品入库单 (QX_INVDocProductIntoList,
// ordered by receipt and line) for multiple selection, every listed line
// preselected. "仅显示未清销售订单" (ckSalOrder, checked at start) with a
// customer given limits the list to receipt lines made for open lines
// (state "N" or "Y", open quantity above 0) of this customer's sales
// orders; unchecked, receipt lines of any customer. Clicking it reloads.
// OK on an empty list closes with Cancel.

#include "framework/QXDialogForms.h"

#include <QList>

class QCheckBox;
class QLabel;
class TQXBitBtn;

namespace platform {
class ClientDataSet;
class Variant;
namespace ui {
class GridView;
}
} // namespace platform

class TSelWoitForm : public TDocFindForm {
    Q_OBJECT
public:
    explicit TSelWoitForm(QWidget* parent = nullptr);

    // The customer whose open order lines ckSalOrder shows (0: none).
    int CustomerID = 0;
    // ckSalOrder's condition for the current state and customer; empty: none.
    QString OrderCondition() const;
    // Whether the lines keep their sales-order references (ckSalOrder
    // checked when OK was pressed).
    bool KeepsOrderReferences() const;

    void Load();
    void Choose();
    QList<platform::Variant> SelectedRowIDs() const;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QLabel* lbTitle = nullptr;
    QLabel* lbPartner = nullptr;
    QCheckBox* ckSalOrder = nullptr;
    TQXBitBtn* btnSelectAll = nullptr;
    TQXBitBtn* btnUnselectAll = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    // The base's looks from the line grid; the quantity keeps its caption
    // "入库数量" (what was received, not what the line holds).
    void SetupPartColumns() override;

protected:
    void showEvent(QShowEvent* event) override;
};
