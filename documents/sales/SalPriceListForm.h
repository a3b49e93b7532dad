#pragma once
// The recent sales prices of an item ("最近销售价格列表"): the newest 100
// lines of sales orders ("销售订单价格", QX_SALDocOrderList, kind "SO") or
// of sales deliveries ("销售发货单价格", QX_SALDocDeliveryList, kind "SD")
// of the item, drafts and lines in status "0" left out, of every customer
// or, with "全部客户价格" unticked, of the document's customer only. Each
// price shows in its document's currency format. Nothing is taken over into
// the document; the dialog keeps its kind and check box between showings.

#include "framework/QXDialogForms.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TQXBitBtn;

namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

class TSalPriceListForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TSalPriceListForm(QWidget* parent = nullptr);
    ~TSalPriceListForm() override;

    // Set by the caller before each showing.
    int PartID = 0;
    int CustomerID = 0;
    QString Kind = QStringLiteral("SO");
    void SetItem(const QString& code, const QString& description);

    platform::ClientDataSet* cdsPrice = nullptr;
    QLabel* lbPartCode = nullptr;
    QLabel* lbPartDesc = nullptr;
    QComboBox* edType = nullptr;
    QCheckBox* cbAll = nullptr;
    platform::ui::Grid* grdItemPrice = nullptr;
    platform::ui::GridView* tvItemPrice = nullptr;
    TQXBitBtn* btnOk = nullptr;

    // The command the list opens with for the current kind and options.
    QString PriceCommand() const;
    void LoadPrices();
    void edTypePropertiesChange();
    void btnOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_showing = false;
};
