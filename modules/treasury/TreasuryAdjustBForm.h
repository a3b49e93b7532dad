#pragma once
// The bank balance adjustment statement (module "FBJA", object type 2146,
// "余额调节表", "银行存款余额调节表", "查阅") of one bank account and
// currency at a cut-off date: the journal's balance adjusted by the
// statement's open lines on the left ("企业未达账"), the statement's
// balance adjusted by the journal's open lines on the right ("银行未达账"),
// computed on the client (cashbank/AdjustStatement.h) and never saved.
// Row −4 is drawn red while the two adjusted balances differ.
// Module parameters: "S:A" an account code (chosen, computed), "S:C" a
// currency code (set without computing), "D" the cut-off date, "S:S" or
// "S" computes.

#include "modules/cashbank/CashierListForm.h"

namespace platform::ui {
class BandedGridView;
class DateEdit;
class GridStyle;
} // namespace platform::ui

class TTreasuryAdjustBForm : public TCashierListForm {
    Q_OBJECT
public:
    TTreasuryAdjustBForm();

    void PrepareModule(bool& canShow) override;
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& data) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;
    void UpdateState() override;
    void SortBy() override {}

    // The default cut-off date: the day before the ledger period before it,
    // its last day after it, else the server date.
    static QDate DefaultCutOff(const QDate& from, const QDate& to, const QDate& today);
    // Whether row −4 shows red (its adjusted balances differ).
    bool Imbalanced() const { return m_imbalanced; }

    platform::ui::DateEdit* edDate = nullptr;
    platform::ui::BandedGridView* grdBands = nullptr;

private:
    bool m_imbalanced = false;
    platform::ui::GridStyle* m_fixedStyle = nullptr;
    platform::ui::GridStyle* m_redStyle = nullptr;
};
