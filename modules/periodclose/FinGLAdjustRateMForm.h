#pragma once
// TFinGLAdjustRateMForm ("期末调汇", object type 2052): the rates of the
// foreign currencies (the system currency is never listed), the exchange
// gain and loss accounts (preset from the posting accounts), the voucher
// fields and split; the run checks them in order, fills cdsIF and hands it
// with the currencies to TPeriodCloseDM::RunRateAdjustment, which builds,
// saves and reports the vouchers.

#include "modules/periodclose/PeriodEndVoucherForm.h"

namespace platform::ui {
class ButtonEdit;
class Grid;
class GridView;
} // namespace platform::ui

class TFinGLAdjustRateMForm : public TPeriodEndVoucherForm {
    Q_OBJECT
public:
    explicit TFinGLAdjustRateMForm(QWidget* parent = nullptr);
    ~TFinGLAdjustRateMForm() override;

    // Categories ("记" preselected); the gain and loss accounts of the
    // shell's CDS_GLAcct with their directions.
    void PrepareModule(bool& canShow) override;
    // The currencies but the system currency, the grid for up to 8 rows
    // (2 on a work area under 600 pixels), the current period.
    void ShowModule(bool& canShow) override;

    // The account editors: gain true for the gain account. A typed code:
    // empty clears the account, otherwise the first leaf account whose code
    // begins with it, else "输入科目代码无效。" (raised; the editor shows the
    // account kept).
    void SetAccountCode(bool gain, const QString& code);
    // The picker; on OK with a row its account is taken.
    void PickAccountFor(bool gain);

    // ---- controls
    platform::ClientDataSet* cdsData = nullptr;    // QX_DMCurrency
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    platform::ui::ButtonEdit* edREDiffGain = nullptr;
    QLineEdit* edREDiffGainName = nullptr;
    platform::ui::ButtonEdit* edREDiffLoss = nullptr;
    QLineEdit* edREDiffLossName = nullptr;
    QCheckBox* ckDC = nullptr;
    QCheckBox* ckCreateDug = nullptr;

    // ---- the two accounts (direction "D" or "C")
    struct Account {
        int id = 0;
        QString dc = QStringLiteral("D");
        QString code, name;
    };
    Account Gain, Loss;

protected:
    // The checks in order, cdsIF and the run of the module.
    void Run() override;

private:
    void ShowAccount(bool gain);
    void SetAccount(bool gain, const platform::ClientDataSet* row);
    QString Direction(int acctID);
};
