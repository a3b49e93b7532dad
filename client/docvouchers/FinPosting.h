#pragma once
// TFinPosting: the posting rules of the finance bills. The engine
// (TDocPosting) makes one on the first finance bill it posts and calls
// BuildVoucher with the bill's header, lines and fee rows; the rule appends
// the voucher lines, writes the accounts it booked back where the bill
// keeps them (the header's DocAcctID, an order's DocAcctID on the server),
// merges the lines and writes the voucher's totals. The engine saves.
//
// The thirteen types form five families, each built by one routine driven
// by its member table (FinPosting.cpp):
//   payments, receipts and refunds (2202, 2302, 2203, 2303) BuildPayments;
//   payable and receivable write-offs (2209, 2309)           BuildWriteOff;
//   expenditure and income (2204, 2304)                      BuildCashbook;
//   purchase and sales settlements (2205, 2305)              BuildSettlement;
//   deposits and withdrawals (2206, 2207, 2208)              BuildDeposit.
//
// Every voucher line follows one recipe: append, ItNum from the rule's
// series, the engine's InitVoucherLine (account from the current cdsAcct
// row), currency and references from the source row (FillLineFromSource),
// the amount on its side, ItTotalFC by one of three forms (copy, convert,
// from home; computed values rounded half away from zero to LineDigits),
// the counter-account, post. Amounts are exact decimals throughout.
//
// The order updates (UPDATE T0330100/T0810100 SET DocAcctID) go through the
// engine's ExecuteBatch inside the posting's transaction: a failed update
// stops the posting, and any later failure rolls the updates back with the
// voucher. Settlements close a difference with a line on the configured
// difference account; every other family balances by its document, and
// the engine's save refuses a voucher that does not, naming the document.

#include "client/docvouchers/PostingRules.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"

#include <QString>
#include <cstdint>

namespace platform {
class ClientDataSet;
class Field;
} // namespace platform

class TDocPosting;

class TFinPosting : public TPostingRuleBase {
public:
    explicit TFinPosting(TDocPosting& engine);

    // The rules of the stored bill (BuildVoucher stores it).
    void BuildPurPayment();
    void BuildPurRefund();
    void BuildExpenditure();
    void BuildPurSettlement();
    void BuildHeldFundsDeposit();
    void BuildCashDeposit();
    void BuildCashWithdrawal();
    void BuildPayableWriteOff();
    void BuildSalReceipt();
    void BuildSalRefund();
    void BuildIncome();
    void BuildSalSettlement();
    void BuildReceivableWriteOff();

    // The engine's fill with the source's own currency (UseDocCur false, no
    // quantity), then RefNum, TrnsEntry, TrnsObjType of the source (those it
    // has) into Ref2, RefEntry, RefObjType of the current voucher line.
    void FillLineFromSource(platform::ClientDataSet& src);

    // Registers the finance rules with the engine's rule registry.
    static bool Register();

    // The member tables of the five families (FinPosting.cpp).
    struct Payment;
    struct WriteOff;
    struct Cashbook;
    struct Settlement;
    struct Deposit;

    // The side a voucher line books on (member tables name it).
    enum class Side { Debit, Credit };

protected:
    void BuildRule(int objType) override;

private:
    void BuildPayments(const Payment& kind);
    void BuildWriteOff(const WriteOff& kind);
    void BuildCashbook(const Cashbook& kind);
    void BuildSettlement(const Settlement& kind);
    void BuildDeposit(const Deposit& kind);

    // ---- the line recipe on the current cdsVIt row
    // Appends a line numbered `number` on the located account.
    void OpenLine(int number);
    // The amount on its side.
    void SetAmount(Side side, const platform::Decimal& amount);
    // ItTotalFC; Tagged also writes ItDebitFC or ItCreditFC.
    void SetTotalFC(const platform::Decimal& value);
    void TagTotalFC(Side side);
    // The forms of the line's amount in its currency (rounded to LineDigits).
    platform::Decimal Convert(const platform::Decimal& fc, const platform::Decimal& rate);
    platform::Decimal FromHome(const platform::Decimal& home);
    // Whether the line's ItCur is the currency named.
    bool LineCurIs(const QString& cur) const;
    // A line from the source row booking home on the side: ItTotalFC is fc
    // when the line keeps the source's currency cur, else from home; tagged
    // by side. Left open for the counter-account.
    void BookOwnAmount(platform::ClientDataSet& src, int number, Side side, const platform::Decimal& home,
                       const platform::Decimal& fc, const QString& cur);
    void SetOffsetting(const platform::Variant& acctID);
    // Posts the line; returns its account.
    int PostLine();

    // ---- look-ups
    // The header's money account DocAcctID located; refuses an id below 1
    // and one not in the chart, the texts ending in the suffix.
    void LocateDocAccount(const char* suffix);
    // The fee row's expense item and its account (field of the item)
    // located; answers the item's name.
    QString LocateFeeAccount(platform::ClientDataSet& fee, const char* accountField);
    // The discount line numbered discountLine, found again, takes the
    // counterpart's account as its counter-account.
    void PointDiscountAt(int discountLine, int counterAcct);
    // Locates the account a configuration field names (a missing field
    // counts as not set).
    bool LocateConfigured(const char* field);
    // The order's DocAcctID written on the server in the posting's
    // transaction; a failed update raises.
    void UpdateOrderAccount(const char* table, int acctID, const platform::Variant& orderEntry);
    // The header's DocAcctID := acctID (edit and post of the header row).
    void WriteDocAccount(int acctID);
    // The merge, then the totals into cdsV.
    void MergeAndTotal(const platform::Decimal& debit, const platform::Decimal& credit);
    platform::Decimal SumOf(const char* field);

    // The voucher line fields the recipe writes, found once per posting
    // (the line dataset keeps its fields until the merge replaces it).
    struct LineFields {
        platform::Field* itNum = nullptr;
        platform::Field* debit = nullptr;
        platform::Field* credit = nullptr;
        platform::Field* totalFC = nullptr;
        platform::Field* debitFC = nullptr;
        platform::Field* creditFC = nullptr;
        platform::Field* exchRate = nullptr;
        platform::Field* itCur = nullptr;
        platform::Field* offsetting = nullptr;
        platform::Field* acct = nullptr;
        platform::Field* explanation = nullptr;
        // Those a source row's references go to (null: cdsVIt has none).
        platform::Field* ref2 = nullptr;
        platform::Field* refEntry = nullptr;
        platform::Field* refObjType = nullptr;
    };
    void FindLineFields();

    LineFields m_line;
    // The reference fields of the last source row FillLineFromSource
    // copied from (RefNum, TrnsEntry, TrnsObjType; null where it has
    // none), found again when the source or its layout changes.
    struct SourceRefs {
        const platform::ClientDataSet* ds = nullptr;
        std::uint64_t generation = 0;
        const platform::Field* fields[3] = {};
    };
    SourceRefs m_refs;
};
