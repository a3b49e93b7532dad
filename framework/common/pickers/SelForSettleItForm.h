#pragma once
// The open-item pickers of the settlement documents: one engine
// (TSelForSettleItForm), each twin naming its differences in a SettleSide.
// TSelForGatheringItForm lists open items on the customer side (default
// provider QX_FINListReceivable), TSelForPaymentItForm on the supplier
// side (QX_FINPayrefSource). A picker knows nothing of the document it
// fills: the caller sets the provider, the title (lbTitle), the fixed
// condition (SetFixedWhere) and the partner condition (ExtraWhereText) and
// the search text (edValue), shows it modally and after OK reads the
// selected rows of tvData itself (SelectedValues of "RowID", then
// cdsData->Locate). Several rows can be selected; OK with rows listed and
// none selected still closes with OK; OK on an empty list warns
// "必须选择待付款行。" and stays open. Rows with a DocBalance below 0 are
// red; the footer sums DocBalance and DocBalanceFC.
//
// Quick search: RefNum, the partner code, CurrName and DocCur by equality,
// the partner name as a prefix and FreeTxt by containment, each a quoted
// literal with embedded quotes doubled.

#include "framework/common/pickers/SelListForm.h"

class QLabel;

class TSelForSettleItForm : public TSelListForm {
    Q_OBJECT
public:
    // Where the twins differ.
    struct SettleSide {
        QString title;            // the title strip's default
        QString provider;         // cdsData's default provider
        QString balanceCaption;   // "未消余额" / "结欠余额"
        QString codeField, codeCaption;
        QString nameField, nameCaption;
        QString orgField, orgCaption, orgList;   // department column and its list data
        QString personField, personCaption;
    };
    static const SettleSide& CustomerSide();
    static const SettleSide& SupplierSide();

    explicit TSelForSettleItForm(const SettleSide& side, QWidget* parent = nullptr);

    QLabel* lbSelCount = nullptr;

    // The list under the conditions; then the grid takes the focus.
    void LoadData(bool reload) override;
    // The count label after a selection change: the number, "无" for none.
    void UpdateSelCount();

protected:
    void EmptyList() override;
    void TakeRow() override;

private:
    // A column shown through a list dataset of the shell's list data
    // (key shown as its name); left as the key when the list is missing.
    void LookupList(platform::ui::GridColumn* column, const QString& list, const QString& key, const QString& display);
};

class TSelForGatheringItForm : public TSelForSettleItForm {
    Q_OBJECT
public:
    explicit TSelForGatheringItForm(QWidget* parent = nullptr);
};

class TSelForPaymentItForm : public TSelForSettleItForm {
    Q_OBJECT
public:
    explicit TSelForPaymentItForm(QWidget* parent = nullptr);
};
