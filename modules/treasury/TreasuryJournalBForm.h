#pragma once
// TTreasuryJournalBForm (module "FBJL", object type 2141, "银行存款日记账",
// "清单"): the bank journal of one bank account and currency over a date
// range (QX_FINDocBankJournalList, opening items left out; the small
// look-ups filled by cashbank::FillJournalLookups), with the running
// balance and the made rows of cashbank/RunningBalance.h after every load.
// "新增"/"修改" open the line entry (TTreasuryJournalMForm); "删除" deletes
// the selected lines as a delta of the line provider in one transaction
// (the server's line rule refuses reconciled lines and closed cashier
// periods, and the whole delete rolls back); "引入" takes lines from
// vouchers (TFinJournalImportForm; finance option 52); "制单" makes
// vouchers of the selected lines after their completeness check
// (TFinJournalToDocEForm); "删单" deletes the drafts made from the journal
// ("Cash"); "查阅凭证"/"原始凭证" open a line's voucher or source. Made rows
// never leave the client and are skipped by every action. Command states
// follow the row through a 200 ms timer.
//
// The same list shows the bank statement (TTreasuryRecordBForm, FBJR,
// 2144, "银行对账单", ListSide::Statement): QX_FINDocBankRecord, the
// running balance of cashbank::BankRecordBalance() in the statement's
// direction BalanceDC, "新增"/"修改"/"删除" (TTreasuryRecordMForm; a
// delete is a delta of QX_FINDocBankRecord) and "导入银行对账单"
// (TBooksSetupImportForm, ImportStatement), no corresponding-currency
// columns, no voucher commands.

#include "modules/treasury/BankListForm.h"

#include <QHash>

class QTimer;
class QToolButton;
class TBooksSetupImportForm;
class TDateifFrame;
class TFinJournalImportForm;
class TFinJournalToDocEForm;
class TTreasuryJournalMForm;

namespace platform::ui {
class GridView;
class LookupComboBox;
} // namespace platform::ui

class TTreasuryJournalBForm : public TBankListForm {
    Q_OBJECT
public:
    enum class ListSide { Journal, Statement };
    TTreasuryJournalBForm() : TTreasuryJournalBForm(ListSide::Journal) {}
    explicit TTreasuryJournalBForm(ListSide side);
    bool IsStatement() const { return m_side == ListSide::Statement; }

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& data) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;

    void UpdateState() override;
    void NewLine();
    void EditLine();
    void DeleteLines();
    void ImportLines();
    // "导入银行对账单": the dialog's rows become statement lines of the shown
    // account and currency, all in one apply or none. A row with an income
    // and an expense becomes two lines, income first. Rows dated outside
    // the account's open cashier periods or in no accounting period stop
    // the import before anything is written, with their row and date.
    void ImportStatement();
    void MakeVouchers();
    void DeleteVouchers();
    void ShowVoucherOfLine();
    void ShowSourceOfLine();
    void ReloadKeepingPosition();

    // The completeness texts of Algorithms 8 for the copied lines (empty:
    // every line is complete).
    QString IncompleteLines();
    // The selected stored lines (made rows skipped) copied into cdsCopy.
    void CopySelectedLines();

    TTreasuryJournalMForm* EntryDialog() const { return m_entry; }
    TFinJournalImportForm* ImportDialog() const { return m_import; }
    TBooksSetupImportForm* StatementImportDialog() const { return m_statementImport; }
    TFinJournalToDocEForm* VoucherDialog() const { return m_toDoc; }

    platform::ClientDataSet* cdsCurrFC = nullptr;
    platform::ClientDataSet* cdsCopy = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    TDateifFrame* DateFrame = nullptr;
    int VoucherLevel() const { return m_voucherLevel; }

private:
    QList<int> SelectedLineRows() const;
    QString AcctDC() const;
    void SetupCurrencyColumns();
    void ShowAmountFormats();
    TTreasuryJournalMForm& Entry();

    ListSide m_side = ListSide::Journal;
    TTreasuryJournalMForm* m_entry = nullptr;
    TFinJournalImportForm* m_import = nullptr;
    TBooksSetupImportForm* m_statementImport = nullptr;
    TFinJournalToDocEForm* m_toDoc = nullptr;
    // Display format of each assigned corresponding-currency column.
    QHash<QString, QString> m_currencyFormats;
    int m_level = 0;
    int m_voucherLevel = 0;
};
