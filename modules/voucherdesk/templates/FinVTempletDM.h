#pragma once
// TFinVTempletDM: the data module of one voucher template (object type
// 2102) on the accounting bill base. A template is the stored pattern of a
// GL voucher: a header (voucher word, number, category, type, recurrence)
// and lines (explanation, account, check items, currency, quantity and
// price, debit or credit, ratio group). Templates are entered, approved and
// changed here; vouchers are made from due recurring templates by the GL
// runs, never by this module.
//
// The line rules (account applied to a line, currency rule, check items,
// description, amounts in two currencies, balancing) are the ones of the GL
// voucher module: both modules run the one engine of VoucherLineRules.h
// with their own options.
//
// Money: amounts are read from their fields as exact decimals and written
// back rounded once where the rules round; the save compares the debit and
// credit sums at the 6 decimals the lines are stored with.

#include "documents/entry/AccEntryDM.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace OffsettingLines {
struct Lines;
}

class TSelAccountingForm;

class TFinVTempletDM : public TAccEntryDM {
public:
    static constexpr int ObjectType = 2102;

    explicit TFinVTempletDM(QObject* owner);
    // Frees the account picker, then the base.
    ~TFinVTempletDM() override;

    // ---- datasets (cdsEntry QX_FINDocVTemplet, cdsItem QX_FINDocVTempletIt,
    // cdsNavigation, cdsPublic, cdsNumCa, cdsDocType, cdsPayInfo inherited)
    platform::ClientDataSet cdsCostRules{QStringLiteral("cdsCostRules")};
    platform::ClientDataSet cdsACheck{QStringLiteral("cdsACheck")};
    // Tax groups, with one blank row (TaxID 0) to set a line back to none.
    platform::ClientDataSet cdsTax{QStringLiteral("cdsTax")};
    platform::ClientDataSet cdsProject{QStringLiteral("cdsProject")};
    // Local, index DocIt: the lines as offsetting accounts.
    platform::ClientDataSet cdsOffsettingAcct{QStringLiteral("cdsOffsettingAcct")};
    // Voucher words with their account rules (QX_DMPZZ).
    platform::ClientDataSet cdsPZZ{QStringLiteral("cdsPZZ")};
    // Local: BeginAcctCode, EndAcctCode of one word rule.
    platform::ClientDataSet cdsCheckAcct{QStringLiteral("cdsCheckAcct")};
    // Local, one row each: a copy of the prior line, of a picked account.
    platform::ClientDataSet cdsCopy{QStringLiteral("cdsCopy")};
    platform::ClientDataSet cdsCopyAcct{QStringLiteral("cdsCopyAcct")};

    // ---- module state
    bool BatchPicking = false;    // PickAccounts is filling lines
    bool ForceBalance = false;    // BalanceLine also on a line without account
    int DeletedDocIt = 0;         // the line DeleteLine removes
    QString DeletedExplanation;   // its explanation when it was line 1
    bool OffsettingBusy = false;  // the offsetting list is being repaired
    // A template change (BeginTempletChange) is in progress.
    bool TempletChanging() const { return m_templetChanging; }

    // ---- virtual operations (FinVTempletDM.cpp)
    // Lines of a template are checked in order: line 1 has an explanation,
    // every line an account, a type "01" line a ratio, a bank line a
    // payment method; the debit and credit sums (compared at 6 decimals)
    // go into DocDebit and DocCredit.
    bool Validate() override;
    // Empties the account columns only (explanation, amounts and check
    // items stay).
    void ClearLine() override;
    // The template keeps no running header totals, and a typed line total
    // changes nothing.
    void LinesCleared() override {}
    void CalcLineAmounts() override;
    void AddLineTotal() override {}
    void SubtractLineTotal() override {}
    void ItTotalChanged(platform::Variant& value, QString& errorText, bool& error) override;
    // The base's state code, then RebuildOffsettingAccounts.
    void UpdateStateCode() override;
    void AfterSave() override;
    void OpenBaseDocument() override;
    // The header's template type (TAccEntryDM's type-change slot).
    void EnsureEditing(const QString& docType) override { SetDocType(docType); }
    // Line deletion keeps the offsetting references in step.
    void BeforeDeleteLine() override;
    void AfterDeleteLine() override;
    // A new template's defaults after the base's.
    void EntryAfterInsert() override;
    // Opening or refreshing a template ends a template change (the reload
    // of a save leaves it to AfterSave).
    void LoadBill(int docEntry) override;

    // ---- header (FinVTempletDM.cpp)
    // Puts an approved template back into editing; full right only.
    void BeginTempletChange();
    // The category typed by its full name (the first level row whose
    // FullName begins with the text); empty clears it.
    void SetTempletCategory(const platform::Variant& text, QString& errorText, bool& error);
    // The posting period holding DocDate into PeriodID (before applying).
    void FillPeriodID();
    // The before-apply handler (FillPeriodID) only reads the period and
    // sets the header: it runs before the save chooses its way, so the
    // template saves in one call.
    bool BeforeApplyRunsAhead() const override { return true; }
    // Another template holds this one's voucher word and number.
    bool DocNumTaken();
    // The base's save. A hand-typed number that another session stored
    // first (the unique word and number refuse the apply) fails it with
    // the duplicate-number message.
    bool SaveBill() override;

    // ---- type and recurrence (FinVTempletRecurrence.cpp)
    void SetDocType(const QString& docType);
    void SetFrequency(const QString& frequency);
    void SetFrequencyValue(const platform::Variant& value);

    // ---- voucher-word rules and offsetting accounts (FinVTempletWords.cpp)
    // true when the template satisfies its voucher word's account rules;
    // else MessageText holds the reason.
    bool CheckVoucherWordAccounts();
    void RebuildOffsettingAccounts();
    // The posted line's row of the offsetting list (cdsItem's AfterPost;
    // the base's re-arming of the line events runs after it, also when it
    // fails).
    void cdsItemAfterPost();
    // The lines' references after line deletedDocIt was removed.
    void RenumberOffsettingRefs(int deletedDocIt);
    // The lines and list for the offsetting engine (OffsettingLines.h).
    OffsettingLines::Lines OffsettingLines();

    // ---- line accounts and check items (FinVTempletLines.cpp)
    void SetLineAccountCode(platform::Variant& value, QString& errorText, bool& error);
    void ApplyAccountToLine(platform::ClientDataSet& account);
    void ClearLineAccount();
    // The multi-select picker: each chosen entry account becomes a line.
    void PickAccounts();
    // The accounts a picker chose (AcctID of rows of the list), in order.
    void TakePickedAccounts(platform::ClientDataSet& accounts, const QList<int>& acctIDs);
    void SetLineTax(const platform::Variant& taxID);
    void SetLineProject(const QString& project);
    void SetLineOGCode(const QString& code, const QString& name);
    void SetLinePOCode(const QString& code, const QString& name);
    void SetLineSOCode(const QString& code, const QString& name);
    bool CanEditLine();
    void BuildLineDescription();
    // How the account picker is run (exec when unset; tests answer it).
    std::function<int(TSelAccountingForm&)> RunAccountPicker;

    // ---- amounts, currency and balancing (FinVTempletLines.cpp)
    void SetLineDebit(const platform::Variant& value);
    void SetLineCredit(const platform::Variant& value);
    void SetLineTotalFC(const platform::Variant& value);
    void SetLineQty(const platform::Variant& value);
    void SetLinePrice(const platform::Variant& value);
    void SetLineExchRate(const platform::Variant& value);
    // cdsPublic holds the currency's row (OpenCurrency) before the call.
    void SetLineCurrency(const QString& currCode);
    // side "D", "C" or empty (automatic).
    void BalanceLine(const QString& side, bool refresh);

    // The form's save check reports a line failure here, and drops an
    // empty last line.
    void SetCheckErrorText(const QString& text) { m_checkErrorText = text; }
    void SetLineCount(int count) { m_lineCount = count; }

    // ---- line defaults, explanations and copying (FinVTempletLines.cpp)
    // The line-defaults slot of a row that takes an account (CommitNewLine).
    void ItemChanged() override { InitLineDefaults(); }
    // DueDate, PostDate, TaxDate the session's DATE, ItStatus "0",
    // ItGroupIndex 1 when 0 or empty.
    void InitLineDefaults();
    // The typed explanation (line 1 also into FactorIndic; ".." and "//").
    void SetLineExplanation(platform::Variant& value, QString& errorText, bool& error);
    // The entry row after the last line takes what the entry options
    // (CAcctEnterOption) name from the line above, ItGroupIndex whenever
    // anything; position 21 balances it first, also without an account.
    void CopyPriorLine();

private:
    // Reopens cdsNumCa (cdsEntry's AfterOpen).
    void cdsEntryAfterOpen();
    TSelAccountingForm& AccountPicker();
    QPointer<QWidget> m_accountPicker;
    bool m_templetChanging = false;
    // A save is running: its reload of the template keeps a change going
    // until AfterSave ends it.
    bool m_saving = false;
};
