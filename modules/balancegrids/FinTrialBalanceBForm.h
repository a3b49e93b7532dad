#pragma once
// TFinTrialBalanceBForm: the trial balance ("余额试算平衡表", object type
// 2072, F072), a balance table on TBalanceTableForm with the trial balance
// query frame TFinTrialBalanceIfDBFrame in plNote. For one posting period
// and one currency (or all in base currency) it lists the accounts of the
// chosen levels with their gross opening split, the period's and the
// year's movements and the net closing balance, the type rows and the
// total, whose opening and closing splits are the gross totals of every
// posting row of the period.
//
// The balance check after every load: the batch writes on the total row
// TrialDiff, the signed sum (debit minus credit, base currency) of the
// closing balances of EVERY posting row of the period in the currency mode
// of the query, whatever the level, detail or frozen options keep in the
// list. The ledger balances when TrialDiff rounded to 6 decimals (half away
// from zero) is 0, or when the result has no total row. The frame's lbInfo
// shows "试算结果平衡" in blue (0, 0, 255) or "试算结果不平衡" in red
// (255, 0, 0); it is hidden until the first load and cleared at the start
// of each one, after the period is resolved.

#include "modules/balancegrids/BalanceTableForm.h"

class TFinTrialBalanceIfDBFrame;

class TFinTrialBalanceBForm : public TBalanceTableForm {
    Q_OBJECT
public:
    explicit TFinTrialBalanceBForm(QWidget* parent = nullptr);
    ~TFinTrialBalanceBForm() override;

    void PrepareModule(bool& canShow) override;
    // The query cycle (also the frame's OnRefresh; nothing while Querying).
    void LoadData(bool reload) override;
    // The base book's actions ("DataFind" and "sbSortBy" disabled).
    void UpdateShellActions() override;
    // The column set-up with the fixed left columns.
    void Setup() override;
    // The frame's "显示数量列".
    bool QtyShown() const override;

    // Whether a total row's TrialDiff shows a balanced ledger (null or
    // absent: balanced).
    static bool Balanced(const platform::Variant& trialDiff);
    // The result of the last check (true also before any load).
    bool LastBalanced() const { return m_balanced; }

    TFinTrialBalanceIfDBFrame* QueryFrame = nullptr;

private:
    // The balance check on the rows a load just read: every total row
    // balanced (none: balanced).
    bool CheckRows() const;
    // lbInfo shows the result.
    void ShowCheck(bool balanced);

    bool m_balanced = true;
};
