#pragma once
// TSalPosting: the posting rules of the sales documents. The engine
// (TDocPosting) makes one on the first sales document it posts and calls
// BuildVoucher with the document's header, lines and fee rows; the rule
// appends the voucher lines, writes the accounts it booked back into the
// document (the header's DocAcctID, the lines' DebitAcctID/CreditAcctID),
// merges the lines and writes the voucher's totals. The engine saves.
//
// Invoices (8103) and credit notes (8107) are built by one recipe with the
// credit note's amounts and quantities negated on the same sides and its
// own settlement kinds. Deliveries (8102), sales returns (8104) and
// consignment deliveries (8106) are one stock-move recipe: per document
// line the cost leaves inventory (one credit) and is split on the debit
// side (instalment, base document, cost of sales or consignment); the
// return is the delivery negated without the instalment part. Retail
// sales (8109) book a receipt against the invoice's revenue, tax, cost
// and fee steps.
//
// Amounts are read as exact decimals (platform::Decimal) and written as
// the document holds them; a line's amount in its currency (ItTotalFC) is
// the amount divided by the line's rate, rounded half away from zero to
// the currency's decimals (a rate not above 0 is refused). The voucher's
// totals are the sum of its credits before the merge; the engine's save
// refuses a voucher whose debit and credit sums differ, naming the
// document. Every failure is a platform::Error with a Chinese text; the
// rule stops at once.

#include "client/docvouchers/DocPostingDM.h"
#include "client/docvouchers/PostingRules.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"

#include <QString>
#include <cstddef>

namespace platform {
class ClientDataSet;
class Field;
} // namespace platform

class TDocPosting;

namespace PostingHandles {
enum Config : std::size_t;
enum SaleLine : std::size_t;
} // namespace PostingHandles

class TSalPosting : public TPostingRuleBase {
public:
    explicit TSalPosting(TDocPosting& engine);

    // The rules of the stored document (BuildVoucher stores it).
    void BuildDelivery();
    void BuildInvoice();
    void BuildReturn();
    void BuildConsignment();
    void BuildCreditNote();
    void BuildRetail();

    // Whether the document line being handled has a posted stock record.
    bool LineStockPosted = false;

    // TDocPosting::FillVoucherLine with the document's currency; a price of
    // 0 takes the current document line's PostPrice. qty 0 writes no
    // quantity and no price.
    void FillLineFromSource(platform::ClientDataSet& src, const platform::Decimal& qty, const platform::Decimal& price);

    // Registers the sales rules with the engine's rule registry.
    static bool Register();

    // The kinds of one billing document: the invoice and its credit-note
    // twin (SalPosting.cpp).
    struct Billing;
    // The kinds of one stock move: delivery, return, consignment.
    struct StockMove;

protected:
    void BuildRule(int objType) override;

private:
    enum class Side { Debit, Credit };
    // What a line recipe writes besides its account and source.
    struct LinePlan {
        int number = 0;
        platform::Decimal qty;
        platform::Decimal price;
        Side side = Side::Credit;
        platform::Decimal amount;
        int group = 0;
        platform::Variant offsetting = platform::Variant::Null();   // OffsettingAcctID
        platform::Variant taxID;   // TaxID of a tax line; Unassigned for none
        const platform::Decimal* baseAmount = nullptr;   // BaseAmount of a tax line
    };

    // What the sale steps (tax, revenue, cost, fees) of one rule call
    // share: sign, line-number series, group, counter-account.
    struct SaleRun;

    void BuildBilling(const Billing& kind);
    void BuildStockMove(const StockMove& kind);
    // The document lines of an invoice, credit note or retail sale: output
    // tax, revenue, cost, re-booked base cost; then the fee rows.
    void BookSaleLines(SaleRun& run);
    void BookFees(SaleRun& run);
    void TaxLine(SaleRun& run, platform::ClientDataSet& src, const platform::Decimal& tax,
                 const platform::Decimal& taxed, const char* codeSuffix, const char* accountPrefix);
    // A cost debit on the set's Expenses and its credit on creditID.
    void CostPair(SaleRun& run, const platform::Decimal& qty, const platform::Decimal& price,
                  const platform::Decimal& amount, const platform::Variant& creditID, const char* creditSuffix,
                  const platform::Variant& debitOffsetting, bool onlyWhenEmpty);
    // Locates an account of the current document line or fails with the
    // line's message ("未设置<item> - '<ItDesc>" + suffix); its id.
    int LineAccount(const platform::Variant& id, const char* suffix);
    // The same of the account a column of the posting-account set names.
    int LineAccount(PostingHandles::Config configColumn, const char* suffix);
    // Writes acctID into the current document line's field (only into an
    // empty one when onlyWhenEmpty).
    void WriteLineAccount(PostingHandles::SaleLine field, int acctID, bool onlyWhenEmpty = false);
    platform::ClientDataSet& Lines();
    // The header's receivable account, checked before each receivable line.
    void LocateReceivable(int acctID);
    // The line recipe: a voucher line booking the source row on the
    // located account; returns the account's id.
    int AppendSourceLine(platform::ClientDataSet& src, const LinePlan& plan);
    // The header recipe: a voucher line booking a header amount on the
    // located account; the line's account and amounts.
    TDocPosting::MadeLine AppendHeaderLine(int number, Side side, const platform::Decimal& amount, int group);
    // The header totals: the credits summed before the merge, then the
    // merge, then that sum into cdsV's DocDebit and DocCredit.
    void WriteTotals();
};
