#pragma once
// TFinVoucherDM: the data module of one GL voucher (object type 2101) on the
// accounting bill base. It holds the header (cdsEntry, QX_FINDocVoucher),
// the lines (cdsItem, QX_FINDocVoucherIt), the voucher's cash-flow
// assignment (cdsFlow, cdsFlowItem; loaded, applied and cancelled with the
// header and the lines), the counter accounts of the cash-flow dialogs, the
// offsetting list and the payment details of the lines, and the scratch
// tables of the line entry aids.
//
// Money: every amount is read from its field as an exact decimal and
// written back rounded once, half away from zero, where the rules round:
// base amounts to CURDIGIT, line-currency amounts to the line's DeciDigit,
// prices to 6 and derived quantities to QUANTITIES decimals. Sums over the
// lines are exact before they are rounded.
//
// The line routines run on the current row of cdsItem and are called by
// the entry form's grid and edit boxes; a refused value comes back through
// the out message and error flag, the form keeps the cell.

#include "documents/entry/AccEntryDM.h"
#include "platform/core/Decimal.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace OffsettingLines {
struct Lines;
}

class TFinVCheckEnterForm;
class TSelAccountingForm;
class TShowPayInfoForm;
class TFinVoucherFlowMForm;
class TFinVoucherRowFlowMForm;

class TFinVoucherDM : public TAccEntryDM {
public:
    static constexpr int ObjectType = 2101;
    // The finance option text of the account set: CDS_FinOption's
    // BooleanStr (one "0"/"1" per option, position 1 first); empty when the
    // set has no finance options yet.
    static QString FinanceOptionText();
    // Character n (1-based) of FinanceOptionText is "1".
    static bool FinanceOption(int position);
    // An account currency code that means the system currency: the
    // session's base currency code or "SYSCUR".
    static bool IsSystemCurrency(const QString& currCode);

    explicit TFinVoucherDM(QObject* owner);
    // Frees the dialogs the module made, then the base.
    ~TFinVoucherDM() override;

    // ---- datasets (cdsEntry, cdsItem and the base's lists are inherited)
    platform::ClientDataSet cdsCostRules{QStringLiteral("cdsCostRules")};
    platform::ClientDataSet cdsACheck{QStringLiteral("cdsACheck")};
    platform::ClientDataSet cdsProject{QStringLiteral("cdsProject")};
    platform::ClientDataSet cdsFlow{QStringLiteral("cdsFlow")};
    platform::ClientDataSet cdsFlowItem{QStringLiteral("cdsFlowItem")};
    // Local: the voucher's non-cash-flow lines as counter accounts.
    platform::ClientDataSet cdsFlowToAcct{QStringLiteral("cdsFlowToAcct")};
    // Local, index DocIt: the offsetting account of each line.
    platform::ClientDataSet cdsOffsettingAcct{QStringLiteral("cdsOffsettingAcct")};
    platform::ClientDataSet cdsItemPayInfo{QStringLiteral("cdsItemPayInfo")};
    // Voucher words with their account rules (QX_DMPZZ).
    platform::ClientDataSet cdsPZZ{QStringLiteral("cdsPZZ")};
    // Local: BeginAcctCode, EndAcctCode of one word rule.
    platform::ClientDataSet cdsCheckAcct{QStringLiteral("cdsCheckAcct")};
    // The balance batches (account, check item), the filled batch and its
    // result (QX_FINAcctCBalance).
    QString cmBalanceSQL;
    QString cmItemBalanceSQL;
    QString cmExecSQL;
    platform::ClientDataSet cdsBalance{QStringLiteral("cdsBalance")};
    // Local, one row each: a copy of the previous line, of a picked account.
    platform::ClientDataSet cdsCopy{QStringLiteral("cdsCopy")};
    platform::ClientDataSet cdsCopyAcct{QStringLiteral("cdsCopyAcct")};

    // ---- module state
    bool WarnDeficit = false;            // finance option 6
    bool RequireFlowSchedule = false;    // finance option 14
    bool RequireSettlement = false;      // finance option 15
    bool ProtectSystemVouchers = false;  // finance option 19
    // "E" entry, "Approve", "Check", "Cashier", "B" browse.
    QString VoucherMode = QStringLiteral("E");
    bool SwappingAmounts = false;
    bool PickingAccounts = false;
    bool AutoBalancing = false;
    bool AppendingAccountLine = false;
    bool SuppressEnterKey = false;
    int DeletedLineDocIt = 0;
    QString DeletedFirstExplanation;
    bool OffsettingUpdating = false;
    // The answers after a typed debit or credit (or a balance), also sent
    // to the form as the named values "ItDebitChanged"/"ItCreditChanged"
    // (Notify): true when the deficit warning refused the amount (the form
    // keeps the cell open).
    bool ItDebitChanged = false;
    bool ItCreditChanged = false;
    // The client's entry options (30 characters "0"/"1"); read from the
    // session's registry value CAcctEnterOption when the module is made.
    QString AcctEnterOption;
    bool EnterOption(int position) const;

    // Sets the four option flags from positions 6, 14, 15 and 19.
    void LoadFinanceOptions();

    // ---- virtual operations
    void ClearLine() override;
    void LinesCleared() override {}
    void CalcLineAmounts() override { RecalcLineAmounts(); }
    void AddLineTotal() override {}
    void SubtractLineTotal() override {}
    void UpdateStateCode() override;
    void ApprovalHook() override;
    void AfterApprovalHook() override;
    // The word list the save's reload read serves the next header read.
    void AfterSave() override { m_wordsOfSave = true; }
    void ItemChanged() override;
    void OpenBaseDocument() override;
    void ItTotalChanged(platform::Variant& value, QString& errorText, bool& error) override;
    // Runs the base, then FindPeriodOfDate; a found period goes into the
    // header's PeriodID, else PeriodID stays and CheckErrorText says why.
    void SetDocDate(platform::Variant& value, QString& errorText, bool& error) override;

    // ---- header
    void OpenTemplate();
    // ApproveTag false on a draft.
    void ClearDraftApproveTag();
    // The counter accounts of the cash-flow dialogs (end of UpdateStateCode).
    void RebuildFlowToAcct();
    // The counter-account text: line number padded to 2, " : ", the code
    // padded to 8, " - ", the name.
    static QString CounterAccountText(int itNum, const QString& acctCode, const QString& acctName);

    // ---- amounts and currencies (FinVoucherAmounts.cpp)
    void RecalcLineAmounts();
    void ChangeLineCurrency(const QString& currCode);
    void ChangeLineRate(const platform::Variant& value);
    void QtyEntered(const platform::Variant& value);
    void PriceEntered(const platform::Variant& value);
    void ForeignAmountEntered(const platform::Variant& value);
    void DebitEntered(const platform::Variant& value);
    void CreditEntered(const platform::Variant& value);
    // side "D", "C" or empty.
    void BalanceLine(const QString& side, bool interactive);
    void SwapLineSides();
    void SpreadProportionGroup(int lineNumber);

    // ---- line account, description, explanation (FinVoucherLines.cpp)
    void AccountCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    void ApplyLineAccount(platform::ClientDataSet& account);
    void ClearLineAccount();
    void ResetLine();
    void BuildLineDescription();
    // On line 1 the explanation is the voucher memo (JrnlMemo). ".." takes
    // the previous line's explanation, "//" line 1's, when that is not
    // empty; the value then carries the copied text back to the cell.
    void ExplanationEntered(platform::Variant& value, QString& errorText, bool& error);
    // The look-up of a typed account: the first leaf account whose code or
    // help code begins with the text or whose full name contains it, lowest
    // code first; the text enters as quoted literals (quotes doubled).
    static QString AccountSearchCommand(const QString& text);
    // The description of a line: with includeCode the account code and name
    // and each check item's code and name, else the account name and the
    // items' names.
    static QString LineDescription(const platform::ClientDataSet& line, bool includeCode);

    // ---- entry aids (FinVoucherAids.cpp)
    void CarryPreviousLine();
    void PickAccounts();
    void EditLineCheckItems();
    void EditLinePayInfo();
    void SetLineSalesDivision(const QString& code, const QString& name);
    void SetLineSalesDept(const QString& code, const QString& name);
    void SetLinePurchaseDept(const QString& code, const QString& name);
    void SetLineProject(const QString& project);
    bool CanEditLineCheckItem();
    void RecalcCurrentLine();
    // The accounts a picker dialog chose, in order (AcctID of rows of the
    // given account list): each detail account becomes a line.
    void TakePickedAccounts(platform::ClientDataSet& accounts, const QList<int>& acctIDs);
    // How the account picker and the settlement dialog are run (exec when
    // unset; tests answer them).
    std::function<int(TSelAccountingForm&)> RunAccountPicker;
    std::function<int(TShowPayInfoForm&)> RunPayInfoDialog;
    std::function<int(TFinVCheckEnterForm&)> RunCheckEnterDialog;

    // ---- word rules, deficit warning, period and balance look-ups
    bool CheckWordRules();
    // amount: the line's net line-currency amount (debit minus credit) as
    // the edit in progress leaves it. true: go on.
    bool CheckDeficit(const platform::Decimal& amount);
    // held: a period row cdsPublic already holds for the date serves (the
    // new voucher's shown period; the save's check reads it again).
    bool FindPeriodOfDate(int& periodID, bool held = false);
    void ShowLineBalance();
    QString BuildBalanceItemWhere();

    // ---- cash-flow working sets and offsetting lines (FinVoucherCashFlow.cpp)
    // Rebuilds the working sets from the lines: cdsFlow (one row per
    // cash-flow account and currency whose lines do not net to zero, with
    // the assigned totals), cdsFlowToAcct (the other lines with their
    // amounts and the assigned totals) and drops or renumbers the
    // assignment rows of cdsFlowItem that no longer fit the lines. Runs
    // before every save (the header's before-apply) and before the dialogs.
    void BuildCashFlowSummary();
    // The same on any voucher's datasets (the GL journal's too): lines as
    // QX_FINDocVoucherIt gives them, the two cash-flow sets as their
    // providers give them, flowToAcct defined by DefineFlowToAcct; docEntry
    // goes into the rows it appends.
    static void BuildCashFlowSummary(platform::ClientDataSet& cdsItem, platform::ClientDataSet& cdsFlow,
                                     platform::ClientDataSet& cdsFlowItem, platform::ClientDataSet& cdsFlowToAcct,
                                     const platform::Variant& docEntry);
    // The local counter-account list's fields, in their order.
    static void DefineFlowToAcct(platform::ClientDataSet& ds);
    // BuildCashFlowSummary for interactive use: the guards and the
    // registered datasets' controls off, the blank rows removed before and
    // padded again after (unless inside another update), the line row kept.
    void PrepareCashFlow();
    // The entry form's cash-flow command: the voucher dialog when cdsFlow
    // has rows, else the line dialog for the current line; nothing for a
    // voucher of one line or fewer; "无法指定现金流量项目的对方科目！" when
    // no line is left to explain the cash.
    void EditCashFlow();
    // The offsetting pick list (cdsOffsettingAcct) from every row of the
    // lines, blank rows included; after state-code updates, appended lines
    // and line deletions.
    void RebuildOffsettingList();
    // cdsItem's events; the handlers of the bases they replace run after
    // them. After a post the current line's row of the offsetting list
    // follows its account and explanation. Before a line leaves cdsItem its
    // assignment rows go and the references to later lines (offset line,
    // own line) move down by one.
    void cdsItemAfterPost();
    void cdsItemBeforeDelete();
    // The line deletion hooks: remember the deleted line (and line 1's
    // explanation), then repair the explanation of the new line 1, the
    // offsetting references and the pick list.
    void BeforeDeleteLine() override;
    void AfterDeleteLine() override;
    // References to the deleted line are cleared; later ones move down by
    // one and take the account and explanation of the line they now name.
    void RepointOffsettingLines();
    // The lines and list for the offsetting engine (OffsettingLines.h).
    OffsettingLines::Lines OffsettingLines();
    // The text of a line in the offsetting pick list: the line number
    // padded to 3, " - ", the code padded to 8, " - ", the name.
    static QString OffsettingLineText(int docIt, const QString& acctCode, const QString& acctName);
    // How the two dialogs are run (exec when unset; tests answer them).
    std::function<int(TFinVoucherFlowMForm&)> RunFlowDialog;
    std::function<int(TFinVoucherRowFlowMForm&)> RunRowFlowDialog;
    // The dialogs, made on first use and kept by the module.
    TFinVoucherFlowMForm& FlowDialog();
    TFinVoucherRowFlowMForm& RowFlowDialog();


    // ---- validation, saving, sign-offs, copies (save33: FinVoucherSave.cpp,
    // FinVoucherApproval.cpp, FinVoucherCopy.cpp)
    // The lines made consistent in their foreign-currency fields and
    // checked, debit against credit after rounding to CURDIGIT, the period
    // of DocDate open; the period and the totals written into the header.
    // A refusal leaves its text (or none for a line check) in
    // CheckErrorText and the cursor on the failing line.
    bool Validate() override;
    // cdsEntry's before-apply: the sequence number of a first save, the
    // carried explanations and offsetting accounts, the cash-flow
    // working sets, the payment details sent.
    void cdsEntryBeforeApplyUpdates();
    // The voucher saves in one server call, its payment details with it
    // (the handler keeps and keys them, AddReloadReads sends their delta;
    // a new voucher's take its id in KeepAccounts); the call checks the
    // period, takes the sequence number and answers the reads of the
    // reload (the payment details by KeepAccounts, the word list).
    bool SavesInOneCall() override;
    void AddReloadReads(EntrySave::OneCallReads& reads) override;
    // Also the payment details of a new voucher (none).
    QList<platform::ClientDataSet*> EmptyReaders() override;
    // sbEnter and sbUnEnter: the sign-off of VoucherMode and its undo.
    // In the entry mode ("E") sbEnter approves the voucher on screen as the
    // "Approve" mode does, once it is stored unchanged.
    void AuditBill() override { Approve(); }
    void UnauditBill() override { UnApprove(); }
    void Approve();
    // Why the entry mode cannot approve the voucher on screen now (not
    // stored, changed since, posted, no approval right); empty when it can.
    QString EntryApprovalRefusal();
    void UnApprove();
    // The state code and the shell's actions from the voucher's sign-offs,
    // VoucherMode and AccessLevel.
    void ApplyModeToActions();
    // Finance option 11: signing (and its undo) needs an unapproved
    // voucher instead of an approved one.
    bool CashierBeforeApproval() const;
    // false for the fields a copied line takes from its own defaults
    // (DocEntry, DueDate, PostDate, TaxDate, ItStatus) and for PayID, the
    // key of the source line's settlement record.
    static bool CopyableLineField(const QString& fieldName);
    // Replaces the lines by copies of source's rows: mode "C" copies (with
    // clearReferences the document references and settlement numbers
    // emptied), "R" negates the amounts and quantities.
    void AppendLinesFrom(platform::ClientDataSet& source, const QString& mode, bool clearReferences);
    // A new voucher from a template header row (DocEntry, TempletDesc,
    // DocType, RefInfo1, RefInfo2, AccesCount, NumCa); null drops the
    // voucher's template link and keeps its lines.
    void NewFromTemplate(const platform::ClientDataSet* templet);
    // The module holds a new voucher that reverses the one it held.
    void BuildReversal();
    void ReverseCurrent();
    // The voucher docEntry reversed; a new empty voucher when it is not
    // found.
    void ReverseVoucher(int docEntry);
    // A new draft with the word, handler, memo and lines of the voucher held.
    void CopyVoucher();
    void CopyCurrentVoucher();
    void CopyFromVoucher(int docEntry);

    // ---- deletion clean-up (FinVoucherDelete.cpp)
    // Runs the clean-up batch (VoucherDeleteSql.h) of the voucher being
    // deleted, inside the deletion's server transaction, before any row is
    // removed; a failing statement raises its text and the deletion rolls
    // back.
    void BeforeDelete() override;


    // ---- the entry form's save check and approval (entry/FinVoucherMRules.cpp)
    // A line failure the form's check leaves for CanSave to show.
    void SetCheckErrorText(const QString& text) { m_checkErrorText = text; }
    void ClearMessageText() { m_messageText.clear(); }
    // The carried blank line the check deleted leaves the count.
    void SetLineCount(int count) { m_lineCount = count; }

protected:
    void EntryAfterInsert() override;

private:
    void cdsEntryAfterOpen();
    void cdsEntryAfterClose();
    // The word list was read by the reload of the save just committed.
    bool m_wordsOfSave = false;
    // A line routine's rounding: base amounts, line currency, quantities.
    static int AmountDigits();
    int LineDigits() const;
    static int QtyDigits();
    platform::Decimal Get(const char* field) const;
    void Put(const char* field, const platform::Decimal& value);
    void PutOrNull(const char* field, const platform::Decimal& value);
    void EnsureLineEdit();
    // Price or quantity from ItTotalFC after an amount changed.
    void FollowQtyOrPrice();
    void AmountEntered(bool debit, const platform::Variant& value);
    void FactorEntered(bool qty, const platform::Variant& value);
    // The module of an object type opened on one document ("O", key field
    // DocEntry); nothing for a type without module.
    void OpenModuleOfType(int objType, int key);
    // The line becomes a line of the system currency.
    void MakeSystemCurrencyLine();
    // Price := |ItTotalFC / Qty| to 6 decimals, null when 0.
    void PriceFromTotal();
    void SetLineCheckItem(const char* codeField, const char* nameField, const QString& code, const QString& name);
    TSelAccountingForm& AccountPicker();

    // The dialogs, made on first use and kept; the module frees those that
    // still exist.
    QPointer<QWidget> m_checkEnterForm;
    QPointer<QWidget> m_accountPicker;
    QPointer<QWidget> m_payInfoForm;
    // cash-flow dialogs (FinVoucherCashFlow.cpp)
    QPointer<QWidget> m_flowForm;
    QPointer<QWidget> m_rowFlowForm;

    // ---- save33
    // The period row of a date into cdsPublic (QX_FINPostingPeriods);
    // false when there is none.
    bool OpenPeriodRow(const QDate& date);
    // cdsPublic holds the period row of QX_FINPostingPeriods that covers date.
    bool HoldsPeriodRow(const QDate& date) const;
    // Why a voucher may not be stored in the period row cdsPublic holds;
    // empty when it may.
    QString PeriodRowRefusal() const;
    // The period check of the last Validate passed on the row the previous
    // save read (not read again): a save in one call has the server check
    // it, a save in separate calls reads it again before it applies.
    bool m_periodFromHeld = false;
    // The save of a sign-off: CanSave and SaveBill in the operation
    // bracket; the status text with prefix on success.
    bool SaveSignOff(bool check, const QString& prefix);
public:
    // prefix, the module title and " [word - number]。" of the voucher shown.
    QString VoucherStatusText(const QString& prefix);
private:
    // The sign-off written into the header is posted and saved by save in
    // the operation bracket and a wait level; a message it leaves is shown.
    void RunSignOffSave(const std::function<void()>& save);
    // DocNum := the next number of the header's word and date, previewed.
    void PreviewDocNum();
    // Keeps the header and line rows of the voucher held, starts a new
    // voucher (header in edit) and answers the kept line count.
    int StartFromKept(platform::ClientDataSet& header, platform::ClientDataSet& lines);
    // build inside the operation bracket on the voucher held, or with load
    // on the voucher docEntry (a new empty voucher when it is not found).
    void RunOnVoucher(bool load, int docEntry, void (TFinVoucherDM::*build)());
    // members defined in FinVoucherChecks.cpp
};
