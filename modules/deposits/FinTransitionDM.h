#pragma once
// TFinTransitionDM: the held-receipt deposit (2206, "暂存资金存款") on the
// accounting-bill base (documents/entry/AccEntryDM.h). The user names the
// bank account that receives the money, the holding account (as a rule the
// account set's temporary receipts account, CDS_GLAcct's TempRevenue) and
// the currency; the document then lists every approved receipt (sales
// receipts 2302 and income documents 2304, QX_FINDocTransitionFor) booked
// to the holding account in that currency and not yet deposited, one line
// each, keyed by TrnsEntry. The user ticks the receipts to deposit
// (SelectTag); the totals are the ticked receipts' amounts, each addition
// rounded on its own: DocTotalFC at the document's decimals and DocTotal as
// the receipt's document-currency amount x the deposit's rate at the local
// decimals.
//
// The approving save keeps only the ticked lines (numbered from 1) and the
// server's hook (server/routines/HeldFundsDeposit) marks their receipts
// deposited in the same transaction; a receipt another document deposited
// meanwhile refuses the save with its number. A draft's lines keep their
// ticks; one whose receipt another document took is unticked on open.

#include "documents/entry/AccEntryDM.h"
#include "platform/core/Decimal.h"

class TFinTransitionDM : public TAccEntryDM {
public:
    static constexpr int ObjType = 2206;

    explicit TFinTransitionDM(QObject* owner = nullptr);

    // ---- the bases' operations
    // The document has a voucher, or no line's receipt was deposited by
    // another document (the refusal names the first such receipt).
    bool Validate() override;
    void CalcLineAmounts() override {}
    void AddLineTotal() override;
    void SubtractLineTotal() override;
    void UpdateStateCode() override;
    void LinesCleared() override { TidyTotals(); }
    void EntryAfterInsert() override;

    // ---- its own
    // Empties DocTotal and DocTotalFC when DocTotalFC is zero or empty.
    void TidyTotals();
    // The pending receipts of the holding account and currency replace the
    // lines (none without bank account, holding account or currency).
    void LoadPendingReceipts();
    // The holding account is (or no longer is) the temporary receipts
    // account.
    void SetTempAcct(bool on);
    // A new currency: its fixed rate (refused, false and nothing changed,
    // when not above 0), its row's digits and format, the receipts again.
    bool SetDocCurrency(const QString& currCode);
    // A new rate (empty: 1; not above 0 refused): DocTotal from the ticked
    // lines again.
    void SetDocRate(const platform::Variant& value, QString& errorText, bool& error);
    // The current line's tick changed: its amounts join or leave the totals.
    void SelectTagChanged();
    // Every line ticked; the totals their exact sum.
    void SelectAll();

    // The accounts, from a picked row or a typed code ("输入会计科目不存在");
    // an empty code empties them. Each reloads the receipts.
    void TakeBankAccount(const platform::ClientDataSet* row);
    void TakeHoldingAccount(const platform::ClientDataSet* row);
    void BankCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    void HoldingCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    QString BankPickerCondition() const;
    QString HoldingPickerCondition() const;
    bool CurrencyFree() const;

    // The pending-receipt condition of a currency and holding account.
    static QString PendingCondition(const QString& currency, int acctID);
    // The refusal of a line whose receipt another document deposited.
    static QString DepositedText(const QString& refNum);

    const QString& DocumentCurrency() const { return m_docCur; }

protected:
    void HeaderBeforeApply();
    // Adds (sign +1) or subtracts (-1) the current line's amounts.
    void MoveLine(int sign);
    bool LineTicked() const;
    void FillTempAccount();
    void FollowCurrency(const QString& accountCurrency);
    // A typed code of the bank account (bank) or the holding account.
    void AccountCodeEntered(bool bank, platform::Variant& value, QString& errorText, bool& error);

    QString m_docCur;
    bool m_loadingLines = false;
};
