#pragma once
// The opening unreconciled items of one bank account and currency, two
// lists on one form:
//
// - TTreasuryInitRecordBForm (module "FBJY", object type 2140, "企业期初未达账",
//   "企业未达账", "清单"): statement lines the enterprise had not recorded
//   (QX_FINDocBankRecord, InitTag = 1), entered with the statement line
//   dialog in opening mode (hand-written items only);
// - TTreasuryInitJournalBForm (module "FBJX", 2140, "银行期初未达账",
//   "银行未达账", "清单"): journal lines the bank had not recorded
//   (QX_FINDocBankJournal, InitTag = 1), entered with the journal line
//   dialog in opening mode.
//
// Items are added, edited and deleted only while the account has no
// cashier closing (BeginPeriod = LastPeriod) and only while unreconciled.
// "删除" deletes the selected items as one delta of the line provider in
// one transaction: the server's line rule checks every item again and
// recomputes the account's adjusted balances under the account's lock, so
// a refused item leaves every line and both balances as they were.
// Module parameters: "S:A" an account code, "S:C" a currency code.

#include "modules/cashbank/CashierListForm.h"

class QTimer;
class QToolButton;
class TTreasuryJournalMForm;

namespace platform::ui {
class GridView;
class LookupComboBox;
} // namespace platform::ui

class TTreasuryInitRecordBForm : public TCashierListForm {
    Q_OBJECT
public:
    enum class ItemSide { Statement, Journal };
    TTreasuryInitRecordBForm() : TTreasuryInitRecordBForm(ItemSide::Statement) {}
    explicit TTreasuryInitRecordBForm(ItemSide side);
    bool IsStatement() const { return m_side == ItemSide::Statement; }

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& data) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;

    void UpdateState() override;
    void NewItem();
    void EditItem();
    void DeleteItems();
    void ReloadKeepingPosition();

    TTreasuryJournalMForm* EntryDialog() const { return m_entry; }


private:
    TTreasuryJournalMForm& Entry();
    bool AccountOpen() const;
    QList<int> SelectedItemRows() const;

    ItemSide m_side;
    TTreasuryJournalMForm* m_entry = nullptr;
    int m_level = 0;
};

class TTreasuryInitJournalBForm : public TTreasuryInitRecordBForm {
    Q_OBJECT
public:
    TTreasuryInitJournalBForm() : TTreasuryInitRecordBForm(ItemSide::Journal) {}
};
