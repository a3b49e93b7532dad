#pragma once
// TPurPosting: the posting rules of the purchase documents. The engine
// (TDocPosting) makes one on the first purchase document it posts and calls
// BuildVoucher with the document's header, lines and expense rows; the rule
// appends the voucher lines, writes the accounts it booked back into the
// document (the lines' DebitAcctID/CreditAcctID, the header's DocAcctID of
// invoices and credit notes), merges the lines and writes the voucher's
// totals. The engine saves.
//
// Receipts (3302) and returns (3304) are one recipe, invoices (3303) and
// credit notes (3307) another; each twin is its partner's recipe with every
// amount and quantity negated on the same sides and the few differences its
// parameters name (Receiving, Billing in PurPosting.cpp).
//
// Amounts are read as exact decimals and written as the document holds
// them; a line's amount in its currency (ItTotalFC) is the amount divided by
// the line's rate, rounded half away from zero to the currency's decimals
// (a rate not above 0 is refused). Unit prices a rule computes are amount /
// quantity rounded to the home currency's decimals (CURDIGIT); a line whose
// quantity is 0 carries no quantity and no price. The engine's save refuses
// a voucher whose debit and credit sums differ, naming the document. Every
// failure is a platform::Error with a Chinese text; the rule stops at once.

#include "client/docvouchers/PostingRules.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"

#include <QString>
#include <cstddef>
#include <memory>

namespace platform {
class ClientDataSet;
} // namespace platform

class TDocPosting;

namespace PostingHandles {
enum Config : std::size_t;
} // namespace PostingHandles

class TPurPosting : public TPostingRuleBase {
public:
    explicit TPurPosting(TDocPosting& engine);

    // The rules of the stored document (BuildVoucher stores it).
    void BuildReceipt();
    void BuildReturn();
    void BuildInvoice();
    void BuildCreditNote();

    // TDocPosting::FillVoucherLine with the document's currency.
    void FillLineFromSource(platform::ClientDataSet& src, const platform::Decimal& qty, const platform::Decimal& price);

    // Registers the purchase rules with the engine's rule registry.
    static bool Register();

    // The parameters of each twin (PurPosting.cpp).
    struct Receiving;
    struct Billing;

protected:
    void BuildRule(int objType) override;

private:
    enum class Side { Debit, Credit };
    // What one voucher line books besides its account (the located cdsAcct
    // row): without a source row it is filled from the header (payment,
    // offset and payable lines), otherwise by FillLineFromSource with the
    // row, qty and price.
    struct Line {
        Line(int n, Side s, const platform::Decimal& a, int g) : number(n), side(s), amount(a), group(g) {}
        Line& From(platform::ClientDataSet& row, const platform::Decimal& q = {}, const platform::Decimal& p = {})
        {
            src = &row;
            qty = q;
            price = p;
            return *this;
        }
        // The counter-account (OffsettingAcctID).
        Line& Against(const platform::Variant& acctID)
        {
            offsetting = acctID;
            return *this;
        }
        // A tax line's code and the amount it was computed on.
        Line& Tax(const platform::Variant& id, const platform::Decimal& base)
        {
            taxID = id;
            baseAmount = base;
            return *this;
        }
        int number;
        Side side;
        platform::Decimal amount;
        int group;
        platform::ClientDataSet* src = nullptr;
        platform::Decimal qty;
        platform::Decimal price;
        platform::Variant offsetting = platform::Variant::Null();
        platform::Variant taxID;   // Unassigned: no tax line
        platform::Decimal baseAmount;
    };

    void BuildReceiving(const Receiving& kind);
    void BuildBilling(const Billing& kind);
    // The item lines of an invoice or credit note (pa: the counter-account
    // of their debits; taxSeries: the tax lines' numbers, shared with the
    // expense rows).
    void BookBillingLines(const Billing& kind, const platform::Variant& pa, int& taxSeries);
    // An input-tax debit of src from the tax series in group 1 (tax and
    // base already signed); the code's and its account's messages.
    void TaxLine(platform::ClientDataSet& src, const platform::Decimal& tax, const platform::Decimal& base,
                 const platform::Variant& pa, int& series, const char* codeSuffix, const char* accountPrefix);
    // Appends the line on the located account; returns the account's id.
    int Append(const Line& line);
    // The header fill of a line without a source row.
    void FillFromHeader();
    // Locates id or fails with "<prefix><the line's ItDesc><suffix>".
    int LineAccount(const platform::Variant& id, const QString& prefix, const char* suffix);
    // An account of the posting-account set the engine positioned.
    int SetAccount(PostingHandles::Config column, const char* suffix);
    // The payable account, checked before each payable line.
    void LocatePayable(const platform::Variant& id);
    // A price rounded to CURDIGIT: amount / qty, or the fallback when qty is 0.
    platform::Decimal UnitPrice(const platform::Decimal& amount, const platform::Decimal& qty,
                                const platform::Decimal& fallback) const;
    // Sums one side, merges and writes the sum into both header totals
    // (before the merge for receipts and returns, after it otherwise).
    void WriteTotals(Side side, bool sumAfterMerge);

    int m_homeDigits = 2;   // CURDIGIT, read once per rule call
    // The fields of the document lines BookBillingLines reads, looked up
    // once per layout of the lines' dataset and kept across postings
    // (PurPosting.cpp): a new dataset or layout has another FieldsGeneration.
    struct BillingFields;
    std::shared_ptr<BillingFields> m_billingFields;
};
