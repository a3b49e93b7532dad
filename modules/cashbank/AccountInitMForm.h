#pragma once
// TAccountInitMForm ("初始化"): the modal dialog in which the cashier sets
// up one account row, on one of three sides (AccountSide):
//
// Bank (" 出纳银行账户：初始化"): one bank account row of QX_TillAccount: the
// ledger bank account and its currency, bank and bank account, start year
// and period, the statement direction and the opening balances of journal
// and statement; it shows the adjusted balances of the account's opening
// items (the balance rule, ledger/rules/CashBankRules.h; the server
// recomputes them when the row is written).
//
// Edit modes: 3 for an account without journal lines (everything but the
// computed fields), 2 once it has one (only the opening amounts), 1 after a
// cashier closing (read-only). The save runs fourteen checks in order;
// checks 11 to 14 look at the row's own account and currency. Choosing a
// currency writes its rate (FixPrcnt) into ExchRate. A failed save rolls
// back and puts the key it took back to -1. The unique (AcctID, CurrCode)
// index backs check 6: a save that meets another user's row of the same
// account and currency fails with the check-6 text.
//
// Cash (" 现金账户：初始化"): one cash account row of QX_TillAccount: the
// ledger cash account and currency, start year and period, the opening
// balance and the debit and credit totals before the start, each in the
// currency and in local money (the local ones entered only for another
// currency while the account box is writable; in the system currency they
// follow the currency amounts). Modes as the bank side, the lines asked of
// the cash journal and then the running ledger; eleven checks; in mode 1
// the save is disabled.
//
// CashWasteBook (" 现金收付流水账：初始化", "确认"/"取消", no continuous
// entry): the running-ledger opening (QX_TillWBAccount) of the cash
// account row handed in CashAccount: account and currency never writable;
// a new opening copies the cash account's fields and starts in its current
// period; the lines are asked of the running ledger only, and a line makes
// the start period read-only too; the checks add "the cash account exists"
// and "not before its current period"; the key is the cash account's.
//
// Caller protocol: set EditID (0 or -1: a new account; the running-ledger
// side: the cash account's CAccountID) and ckEnter, show modally; when
// IsSaved, reload and end every wait level.

#include "framework/QXDialogForms.h"
#include "modules/cashbank/TillLines.h"

class QLabel;
class TQXBitBtn;
class TTreasuryAccountFindForm;
class TTreasuryFindForm;

namespace platform::ui {
class ButtonEdit;
class CheckBox;
class CurrencyEdit;
class LookupComboBox;
} // namespace platform::ui

class TAccountInitMForm : public TChildDialogForm {
    Q_OBJECT
public:
    enum class AccountSide { Bank, Cash, CashWasteBook };
    TAccountInitMForm(AccountSide side, QWidget* parent);
    ~TAccountInitMForm() override;

    // ---- caller fields
    int EditID = 0;
    platform::ui::CheckBox* ckEnter = nullptr;   // "保存后连续输入出纳银行账户"
    bool IsSaved = false;
    int SavedID = 0;
    // The running-ledger side: the cash account row the opening belongs to
    // (the list's current row, copied before the dialog is shown).
    platform::ClientDataSet* CashAccount = nullptr;

    // ---- datasets
    platform::ClientDataSet* cdsData = nullptr;     // QX_TillAccount, the row
    platform::ClientDataSet* cdsAccount = nullptr;  // leaf bank accounts (local copy)
    platform::ClientDataSet* cdsCur = nullptr;      // QX_DMCurrency, filtered
    platform::ClientDataSet* cdsDC = nullptr;       // D 借方, C 贷方
    platform::ClientDataSet* cdsRecord = nullptr;   // the side's first line (edit mode)
    platform::ClientDataSet* cdsPublic = nullptr;   // work dataset

    // ---- editors
    QLabel* lbTitle = nullptr;
    platform::ui::LookupComboBox* edAcctID = nullptr;
    platform::ui::LookupComboBox* edCurrCode = nullptr;
    platform::ui::CurrencyEdit* edYear = nullptr;
    platform::ui::CurrencyEdit* edPeriodNo = nullptr;
    platform::ui::LookupComboBox* edAcctDC = nullptr;
    platform::ui::LookupComboBox* edItDC = nullptr;
    platform::ui::ButtonEdit* edBankName = nullptr;
    platform::ui::ButtonEdit* edBankAccountCode = nullptr;
    platform::ui::CurrencyEdit* edBankBalanceFC = nullptr;
    platform::ui::CurrencyEdit* edBalanceFC = nullptr;
    platform::ui::CurrencyEdit* edDebitFC = nullptr;
    platform::ui::CurrencyEdit* edCreditFC = nullptr;
    platform::ui::CurrencyEdit* edBalance = nullptr;
    platform::ui::CurrencyEdit* edDebit = nullptr;
    platform::ui::CurrencyEdit* edCredit = nullptr;
    platform::ui::CurrencyEdit* edAdjustBankBalanceFC = nullptr;
    platform::ui::CurrencyEdit* edAdjustBalanceFC = nullptr;
    TQXBitBtn* btnSave = nullptr;
    TQXBitBtn* btnClose = nullptr;

    // ---- steps (the editors' handlers; tests call them after setting a value)
    // The show steps: the row of EditID (a new one when none), the edit mode.
    void ShowAccount();
    void AccountChosen();
    void CurrencyChosen();
    void StatementDirectionChanged();
    // An opening amount entered into one of the four currency editors.
    void AmountEntered(const QString& field);
    void RecomputeAdjusted();
    // The buttons of edBankName and edBankAccountCode.
    void ChooseBank();
    void ChooseBankAccount();
    // "保存(&S)": true when the row was saved.
    bool Save();

    TTreasuryFindForm* BankFind() const { return m_bankFind; }
    TTreasuryAccountFindForm* AccountFind() const { return m_accountFind; }
    int Mode() const { return m_mode; }

    // The warning text of the duplicate check (the bank side's check 6).
    static QString DuplicateText(const QString& account, const QString& currency);
    // The same on the cash sides.
    static QString CashDuplicateText(AccountSide side, const QString& account, const QString& currency);
    AccountSide Side() const { return m_side; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillAccounts();
    void NewRowDefaults();
    void ApplyEditorStates();
    void EnsureEdit();
    bool IsLocalCurrency() const;
    // The row's values the balance rule reads (local money to CURDIGIT).
    CashBankRules::AccountOpening Opening() const;
    // Fails a save check: focuses the editor, warns, ends the wait level
    // when the check runs inside one.
    bool Refuse(QWidget* editor, const QString& text, bool inWait);
    // The first row of a provider's read into cdsPublic; false when empty.
    bool ReadPublic(const QString& provider, const QString& commandText);
    bool IsBank() const { return m_side == AccountSide::Bank; }
    bool IsWasteBook() const { return m_side == AccountSide::CashWasteBook; }
    // The running-ledger side's extra checks; true when they pass.
    bool WasteBookChecks(int periodID);

    AccountSide m_side = AccountSide::Bank;
    int m_cashAccountID = 0;

    TTreasuryFindForm* m_bankFind = nullptr;
    TTreasuryAccountFindForm* m_accountFind = nullptr;
    cashbank::TakenKeys m_keys;
    CashBankRules::Decimal m_statementNet;   // S
    CashBankRules::Decimal m_journalNet;     // J
    bool m_loading = false;
    int m_mode = 0;
};
