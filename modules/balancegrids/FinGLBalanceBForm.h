#pragma once
// TFinGLBalanceBForm: the account balance table ("科目余额表", object type
// 2071, module F071). For a range of posting periods and one currency (or
// all currencies together in base currency) it lists every account of the
// chosen level range with its opening balance, the debits and credits of
// the range, the year-to-date debits and credits at the end of the range
// and its closing balance, each balance with its side, optionally with
// quantities, unit prices and foreign amounts; then one row per account
// type and the total. Closed periods come from the period balances, open
// ones from the simulated posting (BalanceBatches::RunBatch leaves the result
// in #TAcctBalance, read back through QX_FINAcctBalance).
//
// The conditions are those of the GL query frame in plNote; the options
// "包含未登帐凭证", "余额为零且无发生额不显示" and "无发生额不显示" are
// fields of its record (a click reloads), "科目分级显示", "显示数量与单价列"
// and "显示本年累计列" change the columns only. The first open shows the
// empty grid with its prompt; nothing is computed before a refresh.
// "明细账" opens the detailed ledger F062 on the focused account.

#include "modules/bookbase/BalanceTableForm.h"

class TFinGLIfDBFrame;

namespace platform::ui {
class CheckBox;
}

class TFinGLBalanceBForm : public TBalanceTableForm {
    Q_OBJECT
public:
    explicit TFinGLBalanceBForm(QWidget* parent = nullptr);
    ~TFinGLBalanceBForm() override;

    // The frame, the options, the empty list with the prompt.
    void PrepareModule(bool& canShow) override;
    // The query cycle; also the frame's refresh and the bound options'.
    void LoadData(bool reload) override;

    TFinGLIfDBFrame* QueryFrame = nullptr;   // owned as the base's Frame
    platform::ui::CheckBox* ckDueTag = nullptr;
    platform::ui::CheckBox* ckBeingBalanceTag = nullptr;
    platform::ui::CheckBox* ckBeingTag = nullptr;

    // The table's bands, columns and rules.
    static TableTraits BalanceTraits();
};
