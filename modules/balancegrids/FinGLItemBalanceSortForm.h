#pragma once
// The sort order dialog of the check-item balance table ("排序方式"): the
// order of the rows (item code, closing balance, period debit, period
// credit) and two filters on the closing balance's side ("不显示借方余额",
// "不显示贷方余额"). The value orders rank whole groups by their subtotal;
// the table turns the choice into its second sort text (SortText) and runs
// the ranking batch. "确认" with both filters ticked is refused with a
// warning and the dialog stays open; "取消" (or Escape) changes nothing.

#include "controls/forms/QXFrame.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class TQXBitBtn;

class TFinGLItemBalanceSortForm : public TQXCustomForm {
    Q_OBJECT
public:
    // The four orders of the dialog.
    enum class Sort { ItemCode, Balance, Debit, Credit };

    explicit TFinGLItemBalanceSortForm(QWidget* parent = nullptr);

    QLabel* lbSort = nullptr;         // "排序方式："
    QRadioButton* rb1 = nullptr;      // "核算项目代码"
    QRadioButton* rb2 = nullptr;      // "期末余额"
    QRadioButton* rb3 = nullptr;      // "本期借方发生额"
    QRadioButton* rb4 = nullptr;      // "本期贷方发生额"
    QLabel* lbFilter = nullptr;       // "筛选记录："
    QCheckBox* ck1 = nullptr;         // "不显示借方余额"
    QCheckBox* ck2 = nullptr;         // "不显示贷方余额"
    TQXBitBtn* btnOk = nullptr;       // "确认"
    TQXBitBtn* btnCancel = nullptr;   // "取消", also Escape

    // mrOk on an accepted "确认", mrCancel otherwise; centred over the main
    // window.
    int ShowModal();

    // The dialog's state from the table's second sort text and filters.
    void Preselect(const QString& secondSort, bool notDebit, bool notCredit);
    Sort Chosen() const;

    // "确认": refused with "不可以同时选择不显示借方及贷方余额记录！" when both
    // filters are ticked (the dialog stays open), else closes with OK.
    void btnOkClick();
    void btnCancelClick();

    // The order a second sort text stands for: "DC DESC" → Balance, else
    // "Debit" → Debit, else "Credit" → Credit, else ItemCode.
    static Sort SortOf(const QString& secondSort);
    // The second sort text of an order: ItemCode "ItemCode" (detail object
    // other than the account) or "LevelCode" (detail object "A"), Balance
    // "DC DESC, Balance DESC", Debit "Debit DESC", Credit "Credit DESC".
    static QString SortText(Sort sort, bool detailIsAccount);
};
