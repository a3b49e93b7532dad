#pragma once
// TInvPostMForm (W011, 3502, "库存月末结账"): closes the current inventory
// period (rbDug "结账", routine P0105911) or reopens the latest closed
// period before it (rbReDug "反结账", routine P0105912).
//
// - Close: the period InvNowPeriodID; inventory not started: the server
//   date's year and number 1, btnRun disabled, the red hint; the current
//   period already closed: nothing can be sent, btnRun disabled, lbInfo
//   says "显示会计期间不可进行库存月末结账。".
// - Reopen: the latest period before the current one; nothing closed yet
//   (the current period is the first): btnRun disabled, the editors keep
//   what they showed.
// - The run asks, reads the options and the period again and refuses with
//   the information message when the shown period is no longer the one due
//   (close: the current period, still open; reopen: the latest closed
//   one). The routine checks again under its lock and refuses with its
//   text (error dialog). After a run that succeeded: the completion text,
//   then the form returns to closing with the period now due.

#include "modules/stockplus/InvPeriodRunForm.h"

class TInvPostMForm : public stockplus::TInvPeriodRunForm {
    Q_OBJECT
public:
    explicit TInvPostMForm(QWidget* parent = nullptr);
    ~TInvPostMForm() override;

    static constexpr int FormObjType = 3502;

    void ShowModule(bool& canShow) override;
    void rbDugClick();
    void rbReDugClick();
    void btnRunClick();

    QRadioButton* rbDug = nullptr;
    QRadioButton* rbReDug = nullptr;
};
