#pragma once
// TInvPosting: the posting rules of the inventory and production
// documents. The engine (TDocPosting) makes one on the first such document
// it posts and calls BuildVoucher with the document's header and lines;
// the rule walks the lines, appends one or two voucher lines per row,
// writes the accounts it booked into the row's DebitAcctID/CreditAcctID,
// merges the lines and writes the voucher's totals. The engine saves.
//
// Dispatch by the header's ObjType: 3503 transfer, 3504 stock count, 3505
// form conversion, and the six rules that book one credit and one debit
// line per row (3506 cost allocation, 3511 other receipt, 3516 production
// return, 3517 product receipt, 3521 other issue, 3526 production issue),
// which are one routine driven by a table of members (InvPosting.cpp).
// Other types build nothing.
//
// Amounts and quantities are read from the row as exact decimals and
// copied unrounded (negated where the rule says so); the rules of 3503 to
// 3506 round the row's costs first (RoundLinePost). The accounts come from
// the posting-account set of the row's item (LocatePartAcctConfig), from
// the document type (3511, 3521) or from the row (3506). The voucher's
// totals are the sum of its debits after the merge; the engine's save
// refuses a voucher whose debit and credit sums differ, naming the
// document. Every failure is a platform::Error with a Chinese text; the
// rule stops at once.

#include "client/docvouchers/PostingRules.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"

#include <QString>

namespace platform {
class ClientDataSet;
} // namespace platform

class TDocPosting;

class TInvPosting : public TPostingRuleBase {
public:
    explicit TInvPosting(TDocPosting& engine);

    // The rules of the stored document (BuildVoucher stores it).
    void BuildTransfer();
    void BuildStockCount();
    void BuildFormConversion();
    void BuildCostAllocation();
    void BuildOtherReceipt();
    void BuildProductionReturn();
    void BuildProductReceipt();
    void BuildOtherIssue();
    void BuildProductionIssue();

    // Fills the voucher line being appended from the current document row
    // and the header: currency, Ref1, Project, quantity and price (accounts
    // that record quantities: qty as given, even 0, and the row's
    // PostPrice), the check items of the account's format and ItDesc.
    void FillLineFromSource(const platform::Decimal& qty);
    // The description of the voucher line being appended: the account with
    // its code, then the check items the line carries, always with codes.
    QString GetLineDesc() const;
    // GetLineDesc with the site and warehouse of the transfer's destination.
    QString GetTransferInDesc() const;

    // Registers the inventory rules with the engine's rule registry.
    static bool Register();

    // One member of the paired-line rule (InvPosting.cpp).
    struct PairMember;

protected:
    void BuildRule(int objType) override;

private:
    enum class Side { Debit, Credit };
    // The voucher line recipe on the located account: appends the line with
    // the number, fills it from the row with qty, sets the group (when not
    // negative) and the amount on its side with ItTotalFC, posts it and
    // writes the account into the row's DebitAcctID or CreditAcctID.
    void AppendLine(int number, const platform::Decimal& qty, int group, Side side, const platform::Decimal& amount,
                    const platform::Decimal& totalFC, bool transferIn = false);
    void BuildPairs(const PairMember& member);
    // Walks LinesData from its first row: edit, RoundLinePost when asked,
    // LocatePartAcctConfig, the row's step, post; back to the row it stood
    // on afterwards.
    template <class Step>
    void WalkLines(bool roundPost, Step&& step);
    // Locates the column of the current posting-account set or fails with
    // the item message of the suffix.
    void LocateSetAccount(const char* column, const char* suffix);
    [[noreturn]] void FailItem(const char* suffix) const;
    // MergeVoucherLines, then the sum of ItDebit into DocDebit and DocCredit.
    void WriteTotals();
    QString Desc(bool destination) const;
};
