#pragma once
// TInvCostKeeperMForm (W010, 3501, "存货成本核算"): the costing run of the
// due period, the issues of self-made items (rbIsMake) or of all other
// items (rbNotIsMake), through the account set's routine P0105900.
//
// - The due period: the first period whose stock is not closed, from the
//   ledger's current period on, or from the current inventory period when
//   that is earlier (inventory started). Read when the form is shown.
// - Ledger not started: the server date's year and number 1, btnRun
//   disabled, the red hint. No period left to cost: nothing can be sent,
//   btnRun disabled, lbInfo says "显示会计期间不可进行存货核算。".
// - The run asks first, then reads the due period again: when it moved on,
//   the information message, the new period shown, nothing sent. The
//   routine checks the period again under its lock and refuses with its
//   text (error dialog); the completion text follows a run that succeeded.

#include "modules/stockplus/InvPeriodRunForm.h"

class TInvCostKeeperMForm : public stockplus::TInvPeriodRunForm {
    Q_OBJECT
public:
    explicit TInvCostKeeperMForm(QWidget* parent = nullptr);
    ~TInvCostKeeperMForm() override;

    static constexpr int FormObjType = 3501;

    void ShowModule(bool& canShow) override;
    void btnRunClick();

    // The command text of the due period for the options last read.
    QString DuePeriodText() const;

    QRadioButton* rbNotIsMake = nullptr;
    QRadioButton* rbIsMake = nullptr;
};
