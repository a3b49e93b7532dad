#pragma once
// TLineEntryMForm ("编辑"): the modal dialog that enters a new bank
// journal line or edits one (QX_FINDocBankJournal), in ordinary or opening
// mode. Defaults from the bank account and the current period; debit,
// credit and the local amount kept consistent while the user types (local
// = rate × amount to CURDIGIT, half away from zero); a link to an existing
// GL voucher line of the line's bank account (QX_FINDocVoucherList); the
// offsetting account with its check items (TFinACItemEnterForm); a sixth
// corresponding currency keeps its amount in CurrValueFC0. The save runs
// the twelve checks in order, then the account's start, the period and the
// voucher link, and writes the line, a new corresponding-currency column,
// the payment-details row and, in opening mode, the account row (whose
// adjusted balances the server's rule recomputes) in one server
// transaction. A failed save rolls back and puts the key it took back to
// -1, so a second save stores the line once.
//
// Caller protocol: set IsOpening, EditID (0: new), DefAcctID, DefCurrCode
// and ckEnter; show modally; when IsSaved, reload and end every wait level.
//
// The same dialog enters the bank statement's lines (TTreasuryRecordMForm,
// EntrySide::Statement): QX_FINDocBankRecord (T0211500, "BankRecordID"),
// no voucher link, offsetting account, corresponding currency, handler,
// attachment count, rate or day-sequence editors (the rate is always the
// currency's fixed one), the read-only period name shown, seven checks
// (StatementCheckTexts), the period fields and ItYear following the date,
// PayDate := DocDate at every save.
//
// And the cash journal's lines (TTillJournalMForm, EntrySide::Cash):
// QX_FINDocCashJournal (T0211200, "JournalID"), or after SetWasteBookMode
// the running ledger's QX_FINDocCashWasteBook (T0211300, "CashWasteBookID")
// with the running-ledger openings as accounts: no payment instrument or
// corresponding currency; the direction checked before the amounts
// (CashCheckTexts); no start-date check (the period of the date and the
// account's current period decide); a currency change recomputes the local
// amount to CURDIGIT.

#include "framework/QXDialogForms.h"
#include "modules/cashbank/TillLines.h"

#include <QDate>

class QLabel;
class TFinACItemEnterForm;
class TQXBitBtn;
class TSelAccountingForm;

namespace platform::ui {
class ButtonEdit;
class CheckBox;
class CurrencyEdit;
class DateEdit;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TLineEntryMForm : public TChildDialogForm {
    Q_OBJECT
public:
    // Journal: the bank journal; Statement: the bank statement; Cash: the
    // cash journal, or the running ledger after SetWasteBookMode (the two
    // told apart by the line provider's name alone).
    enum class EntrySide { Journal, Statement, Cash };
    TLineEntryMForm(EntrySide side, QWidget* parent);
    ~TLineEntryMForm() override;

    // ---- caller fields
    bool IsOpening = false;
    int EditID = 0;
    int DefAcctID = 0;
    QString DefCurrCode;
    platform::ui::CheckBox* ckEnter = nullptr;
    bool IsSaved = false;

    // ---- datasets
    platform::ClientDataSet* cdsData = nullptr;      // the line
    platform::ClientDataSet* cdsAccount = nullptr;   // bank accounts, one row each
    platform::ClientDataSet* cdsCur = nullptr;       // the chosen account's currencies
    platform::ClientDataSet* cdsNumCa = nullptr;     // voucher categories
    platform::ClientDataSet* cdsPublic = nullptr;
    platform::ClientDataSet* cdsUpdate = nullptr;    // opening mode: the account row
    platform::ClientDataSet* cdsPayInfo = nullptr;   // QX_DOCPayInfo
    platform::ClientDataSet* cdsCurrFC = nullptr;    // QX_TillCurrDef
    platform::ClientDataSet* cdsItCurFC = nullptr;   // currencies but the local one

    // ---- editors
    QLabel* lbTitle = nullptr;
    platform::ui::LookupComboBox* edItAcct = nullptr;
    platform::ui::LookupComboBox* edItCur = nullptr;
    platform::ui::DateEdit* edDocDate = nullptr;
    platform::ui::CurrencyEdit* edItYear = nullptr;
    platform::ui::CurrencyEdit* edPeriodNo = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    platform::ui::TextEdit* edDocNum = nullptr;
    platform::ui::CurrencyEdit* edDateIndex = nullptr;
    platform::ui::CurrencyEdit* edAccesCount = nullptr;
    platform::ui::TextEdit* edItExplanation = nullptr;
    platform::ui::TextEdit* edHandler = nullptr;
    platform::ui::TextEdit* edPayNum = nullptr;
    platform::ui::DateEdit* edPayDate = nullptr;
    platform::ui::ButtonEdit* edOffsettingAcctCode = nullptr;
    platform::ui::ButtonEdit* edItem = nullptr;
    platform::ui::TextEdit* edOffsettingDesc = nullptr;
    platform::ui::CurrencyEdit* edItDebitFC = nullptr;
    platform::ui::CurrencyEdit* edItCreditFC = nullptr;
    platform::ui::CurrencyEdit* edExchRate = nullptr;
    platform::ui::CurrencyEdit* edItTotal = nullptr;
    platform::ui::LookupComboBox* edItCurFC = nullptr;
    platform::ui::CurrencyEdit* edCurrValueFC = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;
    platform::ui::TextEdit* edDocPeriodName = nullptr;   // statement only
    TQXBitBtn* btnSave = nullptr;
    TQXBitBtn* btnClose = nullptr;

    // ---- steps (the editors' handlers; tests call them after a value is set)
    void ShowLine();                     // the show sequence
    void AccountChanged();
    void CurrencyChanged();
    void DateEntered(const QDate& date);
    void DebitEntered(const platform::Variant& value);
    void CreditEntered(const platform::Variant& value);
    // False with the editor's refusal text when the rate is empty or 0.
    bool RateEntered(const platform::Variant& value, QString* refusal = nullptr);
    void CorrespondingCurrencyChanged(const QString& currCode);
    // A typed offsetting account code: false (refused) when none begins with it.
    bool OffsettingCodeEntered(const QString& text);
    void PickOffsettingAccount();
    void EnterCheckItems();
    bool Save();

    // The warning texts of the save checks, in order (1 … 12).
    static const QStringList& CheckTexts();
    // The statement side's seven (1 … 7).
    static const QStringList& StatementCheckTexts();
    // The cash side's twelve (1 … 12: the journal's first nine with the
    // direction check as 10).
    static const QStringList& CashCheckTexts();
    bool IsStatement() const { return m_side == EntrySide::Statement; }
    bool IsBankJournal() const { return m_side == EntrySide::Journal; }
    bool IsCash() const { return m_side == EntrySide::Cash; }
    // The cash side: the running ledger's line provider (QX_FINDocCashWasteBook)
    // is the line dataset's, its openings (QX_TillWBAccount) the accounts.
    bool IsWasteBook() const;
    void SetWasteBookMode();
    const cashbank::LineTable& Table() const;
    TFinACItemEnterForm* ItemDialog() const { return m_items; }
    TSelAccountingForm* AccountPicker() const { return m_picker; }
    // Test hook: runs the check-item dialog (default exec()).
    std::function<int(TFinACItemEnterForm&)> RunItemDialog;
    std::function<int(TSelAccountingForm&)> RunAccountPicker;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void NewLineDefaults();
    void FillDocPeriod();
    void NextDateIndex();
    void RecalcAmounts();
    void BuildOffsettingDesc();
    void ClearCheckItems();
    void TakeOffsettingAccount(const platform::ClientDataSet& account);
    void BindTotal();
    void EnsureEdit();
    bool Refuse(QWidget* editor, const QString& text, bool inWait);
    bool IsLocal(const QString& currCode) const;

    void LoadAccountLists();
    bool SaveChecks();

    EntrySide m_side = EntrySide::Journal;
    TFinACItemEnterForm* m_items = nullptr;
    TSelAccountingForm* m_picker = nullptr;
    cashbank::TakenKeys m_keys;
    QDate m_defDocDate;
    bool m_loading = true;
};
