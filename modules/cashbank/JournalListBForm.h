#pragma once
// TJournalListBForm: the cashier's journal list of one account and currency
// over a date range on one of four sides (ListSide), with the running
// balance and the made rows of cashbank/RunningBalance.h after every load
// (brought forward, day, period, cumulative and closing rows; negative
// keys; never sent; skipped by every action). "新增"/"修改" open the side's
// line entry (NewEntryDialog); "删除" deletes the selected lines as a delta
// of the line provider in one transaction (the server's line rule refuses
// reconciled lines and lines of closed cashier periods, and the whole
// delete rolls back); "引入" takes lines from vouchers (TFinJournalImportForm,
// finance option 52); "制单" makes vouchers of the selected lines after
// their completeness check (TFinJournalToDocEForm); "删单" deletes the drafts
// made from the journal ("Cash"); "记帐凭证"/"原始凭证" open a line's voucher
// or source. Command states follow the row through a 200 ms timer.
//
// BankJournal (module "FBJL", 2141, "银行存款日记账"): QX_FINDocBankJournalList
// (look-ups filled by cashbank::FillJournalLookups), settlement data in the
// completeness check, the corresponding-currency columns.
// BankStatement (FBJR, 2144, "银行对账单"): QX_FINDocBankRecord, the balance
// in the statement's direction BalanceDC, "新增"/"修改"/"删除" only.
// CashJournal (FCJL, 2151, "现金日记账"): QX_FINDocCashJournal, the accounts
// of QX_TillAccount, the "S:W" opening; a zero currency amount is blanked on
// its own.
// CashWasteBook (FCJW, 2154, "现金收付流水账"): QX_FINDocCashWasteBook, the
// running-ledger openings QX_TillWBAccount and closings, no import; a made
// row's currency amount is blanked with its zero local one.

#include "framework/QXBrowseForm.h"

#include <QHash>

class QTimer;
class QToolButton;
class TDateifFrame;
class TFinJournalImportForm;
class TFinJournalToDocEForm;
class TLineEntryMForm;

namespace cashbank {
struct BalanceSpec;
struct ImportTarget;
} // namespace cashbank

namespace platform::ui {
class GridStyle;
class GridView;
class LookupComboBox;
} // namespace platform::ui

class TJournalListBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    enum class ListSide { BankJournal, BankStatement, CashJournal, CashWasteBook };
    explicit TJournalListBForm(ListSide side);
    ~TJournalListBForm() override;
    ListSide Side() const { return m_side; }
    bool IsStatement() const { return m_side == ListSide::BankStatement; }
    bool IsBank() const { return m_side == ListSide::BankJournal || m_side == ListSide::BankStatement; }
    bool HasVouchers() const { return !IsStatement(); }

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& data) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void UpdateShellActions() override;

    void UpdateState();
    void AccountChanged();
    void CurrencyChanged();
    void NewLine();
    void EditLine();
    void DeleteLines();
    void ImportLines();
    void MakeVouchers();
    void DeleteVouchers();
    void ShowVoucherOfLine();
    void ShowSourceOfLine();
    void ReloadKeepingPosition();

    // The completeness texts for the copied lines (empty: every line is
    // complete).
    QString IncompleteLines();
    // The selected stored lines (made rows skipped) copied into cdsCopy.
    void CopySelectedLines();
    // The font colour of a row by its explanation (invalid: the grid's).
    static QColor RowColor(const QString& explanation);

    QToolButton* Button(const char* name) const;
    TLineEntryMForm* EntryDialog() const { return m_entry; }
    TFinJournalImportForm* ImportDialog() const { return m_import; }
    TFinJournalToDocEForm* VoucherDialog() const { return m_toDoc; }
    // Test hooks: run the dialogs (default exec()).
    std::function<int(QDialog&)> RunDialog;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsAccount = nullptr;
    platform::ClientDataSet* cdsCur = nullptr;
    platform::ClientDataSet* cdsCurrFC = nullptr;
    platform::ClientDataSet* cdsWhere = nullptr;
    platform::ClientDataSet* cdsCopy = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    platform::ui::LookupComboBox* edItAcct = nullptr;
    platform::ui::LookupComboBox* edItCur = nullptr;
    platform::ui::GridView* grdData = nullptr;
    TDateifFrame* DateFrame = nullptr;
    QTimer* Timer = nullptr;
    int VoucherLevel() const { return m_voucherLevel; }

protected:
    // The side's line entry dialog, owned by the list; each plug-in creates
    // its own named class.
    virtual TLineEntryMForm* NewEntryDialog() = 0;

private:
    int Run(QDialog& dialog);
    QList<int> SelectedLineRows() const;
    QString AcctDC() const;
    const cashbank::BalanceSpec& Balance() const;
    const cashbank::ImportTarget* Import() const;
    void SetupCurrencyColumns();
    void ShowAmountFormats();
    TLineEntryMForm& Entry();
    // The line entry on a line (0: a new one), then the reload after a save.
    void RunEntry(int editID, bool continuous);

    ListSide m_side = ListSide::BankJournal;
    TLineEntryMForm* m_entry = nullptr;
    TFinJournalImportForm* m_import = nullptr;
    TFinJournalToDocEForm* m_toDoc = nullptr;
    platform::ui::GridStyle* m_rowStyle = nullptr;
    bool m_guard = false;
    // Display format of each assigned corresponding-currency column.
    QHash<QString, QString> m_currencyFormats;
    int m_level = 0;
    int m_voucherLevel = 0;
};
