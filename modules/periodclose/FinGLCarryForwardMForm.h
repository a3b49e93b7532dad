#pragma once
// TFinGLCarryForwardMForm ("结转损益", object type 2053): the carry-forward
// set-up (one target account per leaf profit-and-loss account, kept in step
// with the chart at every show, "本年利润" the default target), the voucher
// fields and split, and the run: the checks in order, the period's vouchers
// posted first (ckAutoDZ) or refused when unposted ones remain, the
// hand-over of cdsIF and the set-up (with its change log) to
// TPeriodCloseDM::RunCarryForward, which saves the vouchers and the set-up
// in one transaction, and with ckAutoDZ a posting of the new vouchers.

#include "modules/periodclose/PeriodEndVoucherForm.h"

namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

class TFinGLCarryForwardMForm : public TPeriodEndVoucherForm {
    Q_OBJECT
public:
    explicit TFinGLCarryForwardMForm(QWidget* parent = nullptr);
    ~TFinGLCarryForwardMForm() override;

    // Options 9 and 10, the set-up reopened and synchronised with the leaf
    // profit-and-loss accounts, empty targets given the default, the grid
    // sized for up to 12 rows (5 on a work area under 600 pixels), the
    // current period with lbInfo or lbInfo1.
    void ShowModule(bool& canShow) override;

    // The target of the current set-up row: a typed code (empty clears the
    // target; otherwise the first leaf account outside the profit-and-loss
    // types whose code begins with it, else "输入科目代码无效。"), or the
    // picker limited to those accounts.
    void SetTargetCode(const QString& code);
    void PickTarget();

    // Posts the unposted vouchers of the period through the posting step
    // (options 9 and 10, the current period checked under the lock);
    // raises the failure's text.
    void PostPeriodVouchers();

    // ---- controls
    platform::ClientDataSet* cdsData = nullptr;   // QX_FINGLCarryForward
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QCheckBox* ckDueTag = nullptr;    // "按其余额相反方向结转"
    QCheckBox* ckSelAll = nullptr;    // "自动登帐未登帐凭证"
    QCheckBox* ckAutoDZ = nullptr;    // "自动登帐产生的损益凭证"
    QLabel* lbInfo1 = nullptr;

    // ---- state of the last show
    bool ApprovalFirst = false;   // finance option 9
    bool CashierFirst = false;    // finance option 10

protected:
    // The checks in order, the posting or the unposted test, cdsIF and the
    // run of the module; with ckAutoDZ the posting of the new vouchers.
    void Run() override;

private:
    void SynchroniseSetUp();
    void SetTarget(const platform::ClientDataSet* account);
    void BindTargetEditor();
};
