#pragma once
// The long-outstanding unreconciled items (module "FBJO", object type
// 2147, "长期未达账", "查阅") of one bank account and currency: the open
// lines (CollateTag "N") of one side up to a cut-off date, optionally only
// those older than a number of days, in a receipts and a payments section,
// each under a header row (negative JournalID) with its total. Side "J"
// ("银行未达账"): bank journal lines; side "R" ("企业未达账"): statement
// lines. The list only reads; the edits of its rows are never sent.

#include "modules/cashbank/CashierListForm.h"

class QLabel;
class QSpinBox;

namespace platform::ui {
class DateEdit;
class GridStyle;
} // namespace platform::ui

class TTreasuryOpeningBForm : public TCashierListForm {
    Q_OBJECT
public:
    TTreasuryOpeningBForm();

    void PrepareModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;
    void UpdateState() override;

    // The condition of the cut-off date and, for days above 0, the age:
    // "DocDate <= cut-off" and "DocDate <= today − days" (the date computed
    // here, so both backends select the same lines).
    static QString DateCondition(const QDate& cutOff, int days, const QDate& today);
    void SideChanged();
    void OpenLine(bool source);

    platform::ClientDataSet* cdsCase = nullptr;
    platform::ui::LookupComboBox* edCase = nullptr;
    platform::ui::DateEdit* edDate = nullptr;
    QSpinBox* edDays = nullptr;
    QLabel* lbDC = nullptr;

private:
    void FillSectionHeader(const QString& dc, const QString& format);
    void BlankZeroLineAmounts();

    platform::ui::GridStyle* m_headerStyle = nullptr;
};
