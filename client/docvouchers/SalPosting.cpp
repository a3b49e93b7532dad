/*
 * Books a sales document as voucher lines, with BuildRule choosing a recipe by the document's type
 * number. Billings, retail sales and stock moves follow one pattern: locate an account in the
 * engine's cdsAcct, append a line on it, and end with WriteTotals. The account is handed over
 * through that dataset's current row, so a locate must directly precede the append that relies on
 * it. Billings and retail share a SaleRun, which carries the sign, number series, group and
 * counter-account through the item lines and fee rows; the header part must fill it first.
 * Invoices and credit notes differ by a Billing constant, deliveries, returns and consignments by
 * a StockMove constant.
 */
#include "client/docvouchers/SalPosting.h"

#include "client/docvouchers/PostingHandles.h"

#include "client/docvouchers/DocPostingDM.h"
#include "client/docvouchers/PostingValues.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

#include <array>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using PostingValues::Amount;
using PostingValues::IntOf;

// ---------------------------------------------------------------- helpers

namespace {

// The field's flag; a missing field fails with the dataset's
// missing-field error.
bool FlagOf(const ClientDataSet& ds, const QString& field)
{
    return PostingValues::Flag(ds.FieldByName(field).Value());
}

void Put(ClientDataSet& ds, const QString& field, const Decimal& value)
{
    PostingValues::Store(ds.FieldByName(field), value);
}

// Walks the dataset from its first row to its last and goes back to the
// row it stood on (when it stood on one).
template <class Step>
void Walk(ClientDataSet& ds, Step&& step)
{
    // The step works on the row the dataset stands on and must leave it there, since Next moves on
    // from that row. Steps that edit the row post it themselves before they return.
    const int recNo = ds.RecNo();
    ds.First();
    while (!ds.Eof()) {
        step();
        ds.Next();
    }
    if (recNo > 0)
        ds.SetRecNo(recNo);
}

// The line-number series of the billing rules, each advanced per line.
struct Series {
    // The starting values keep the kinds of line apart by number: header lines have 1 to 19999
    // before they would reach the tax series. The two cost series advance together in CostPair, so
    // a pair's numbers differ by 100000, as in 100002 and 200002 for the third pair.
    int header = 1;
    int tax = 20000;
    int revenue = 40000;
    int fee = 70000;
    int costDebit = 100000;
    int costCredit = 200000;
};

} // namespace

// ------------------------------------------------------- the two billings

struct TSalPosting::Billing {
    struct Settlement {
        // The header field with the settled amount; a zero there skips the settlement before its
        // account is looked at.
        const char* amount;
        const char* account;
        bool testAboveZero;   // an id not above zero fails before the lookup
        const char* suffix;   // of both account messages (UTF-8)
    };
    int sign;   // 1 invoice, -1 credit note: every amount and quantity
    // Unused slots hold null names, so a loop over them has to stop at settlementCount.
    std::array<Settlement, 4> settlements;
    int settlementCount;
    bool noYSAcctRefusesGross;   // the invoice's NoYSAcct keeps it in the net form
    bool netNeedsBalance;   // the credit note books a net receivable only with an open balance
};

namespace {

const TSalPosting::Billing Invoice{
    1,
    {{{"AcctGathering", "PayAcctID", true, "' 的收款科目，记账失败！"},
      {"DocCounteract", "CounteractAcctID", true, "' 的代销佣金抵扣科目，记账失败！"},
      {"DocLoanNote", "LoanNoteAcctID", false, "' 的贷项抵扣科目，记账失败！"},
      {"DocAdvance", "AdvanceAcctID", false, "' 的预收款抵扣科目，记账失败！"}}},
    4,
    true,
    false,
};

// The mirror of an invoice: sides stay as they are and the sign turns the amounts negative, so a
// payment of 50 is debited as -50. The count of 2 keeps BuildBilling away from the two empty
// slots.
const TSalPosting::Billing CreditNote{
    -1,
    {{{"AcctGathering", "PayAcctID", true, "' 的付款科目，记账失败！"},
      {"DocInvoice", "InvoiceAcctID", false, "' 的应收抵扣科目，记账失败！"},
      {},
      {}}},
    2,
    false,
    true,
};

} // namespace

// ----------------------------------------------------- the three stock moves

struct TSalPosting::StockMove {
    int sign;   // 1 delivery and consignment, -1 return: every amount and quantity
    bool instalment;   // the header's Instalment books PostOpen on the set's Instalment
    bool basePart;     // BaseRepost books BaseTotal on the line's BaseDebitAcctID
    PostingHandles::Config remainderColumn;   // the set's account of what is left of the cost
    const char* remainderSuffix;
    bool remainderAlways;   // also booked when nothing is left (consignment)
};

namespace {

// With both parts switched on, a delivery's cost can be split over up to three debits: instalment,
// base document, and cost of sales for the remainder.
const TSalPosting::StockMove Delivery{1, true, true, PostingHandles::PExpenses, "' 的销售成本科目，记账失败！", false};
const TSalPosting::StockMove Return{-1, false, true, PostingHandles::PExpenses, "' 的销售成本科目，记账失败！", false};
// Neither part applies here, so the remainder is the line's whole cost and goes to the consignment
// account in one debit.
const TSalPosting::StockMove Consignment{1, false, false, PostingHandles::PConsign, "' 的委托代销科目，记账失败！",
                                         true};

} // namespace

// The state of one build, passed by reference so that item lines and fee rows continue the same
// number series. Group and docAcct must be final before BookSaleLines starts, because tax, revenue
// and fee lines copy them.
struct TSalPosting::SaleRun {
    Decimal sign;   // 1, or -1 for a credit note
    Series series;
    int group = 0;   // G; the cost lines are in G + 1
    Variant docAcct = Variant::Null();   // counter-account of revenue, tax, fee (and retail rounding) lines
    bool costNeedsStockRecord = true;   // invoices book cost only for a posted stock record
    bool rebooksBase = true;            // invoices re-book a base document's cost
};

// ------------------------------------------------------------- the object

TSalPosting::TSalPosting(TDocPosting& engine) : TPostingRuleBase(engine) {}

bool TSalPosting::Register()
{
    return RegisterRules<TSalPosting>(PostingRules::Kind::Sales);
}

// A line with a quantity but no price takes PostPrice from the current row of the document lines,
// whatever row src is. The stock moves rely on this, as their plans set no price. When the
// quantity is zero too, the price stays zero.
void TSalPosting::FillLineFromSource(ClientDataSet& src, const Decimal& qty, const Decimal& price)
{
    Decimal p = price;
    if (p.IsZero() && !qty.IsZero() && m_lines)
        p = Amount(*m_lines, QStringLiteral("PostPrice"));
    m_engine.FillVoucherLine(&src, true, qty, p);
}

// Folding has to be switched on before the first line is made, so it precedes the dispatch. A type
// that is not listed books nothing.
void TSalPosting::BuildRule(int type)
{
    // Every line goes through PostLine (AppendSourceLine, AppendHeaderLine)
    // and the totals are read from what was made, not from the rows. The
    // billings fold as they are made (their lines' output tax folds into
    // one line); a stock move's lines seldom fold, and the merge reads its
    // rows faster than each line is put.
    if (type == 8103 || type == 8107 || type == 8109)
        m_engine.FoldLines();
    if (type == 8102)
        BuildDelivery();
    else if (type == 8103)
        BuildInvoice();
    else if (type == 8104)
        BuildReturn();
    else if (type == 8106)
        BuildConsignment();
    else if (type == 8107)
        BuildCreditNote();
    else if (type == 8109)
        BuildRetail();
}

void TSalPosting::BuildInvoice()
{
    BuildBilling(Invoice);
}

void TSalPosting::BuildCreditNote()
{
    BuildBilling(CreditNote);
}

void TSalPosting::BuildDelivery()
{
    BuildStockMove(Delivery);
}

void TSalPosting::BuildReturn()
{
    BuildStockMove(Return);
}

void TSalPosting::BuildConsignment()
{
    BuildStockMove(Consignment);
}

// Tests that the document has a lines dataset, not that it holds rows. The billing and retail
// recipes call it just for this check, before they append anything, because later steps
// dereference m_lines directly.
ClientDataSet& TSalPosting::Lines()
{
    if (!m_lines)
        Fail(QStringLiteral("单据 - '") + DocNum() + QStringLiteral("' 没有明细行数据，记账失败！"));
    return *m_lines;
}

// On return cdsAcct stands on the receivable account, ready for AppendHeaderLine. An id of 0 or
// below fails with its own message before the lookup, so an unset account can be told from one the
// chart does not contain.
void TSalPosting::LocateReceivable(int acctID)
{
    const QString customer = m_head->FieldByName(QStringLiteral("DocCustName")).AsString();
    if (acctID <= 0)
        Fail(QStringLiteral("未设定客户 - '") + customer + QStringLiteral("' 的应收科目，记账失败！"));
    if (!LocateAccount(Variant(acctID)))
        Fail(QStringLiteral("科目表中未查找到客户 - '") + customer + QStringLiteral("' 的应收科目，记账失败！"));
    // AppendHeaderLine copies the customer only to accounts whose format contains "C:". Without
    // this test a receivable could be booked with no customer on it.
    if (!m_engine.cdsAcct.FieldByName(QStringLiteral("ACItemFormat")).AsString().contains(QStringLiteral("C:")))
        Fail(QStringLiteral("应收科目 - '") + m_engine.cdsAcct.FieldByName(QStringLiteral("AcctName")).AsString() +
             QStringLiteral("' 没有指定为按客户核算，无法记账！"));
}

// Books the plan on the account cdsAcct stands on, so the caller must have located it. The
// returned id is what callers write back into the document line.
int TSalPosting::AppendSourceLine(ClientDataSet& src, const LinePlan& plan)
{
    using namespace PostingHandles;
    // Read before the line is filled, so the result does not depend on where the later calls leave
    // cdsAcct.
    const int acctID = m_engine.CurrentAccountID();
    // A row, or a draft while the lines fold: a folded line makes no row.
    StartLine(plan.number);
    FillLineFromSource(src, plan.qty, plan.price);
    StoreLineTax(plan.taxID, plan.baseAmount);
    StoreSideAmount(plan.side == Side::Debit, plan.amount);
    FinishLine(plan.offsetting, plan.group);
    return acctID;
}

// Builds a line from the document header alone, on the account cdsAcct stands on. Callers use the
// result: the debit as made feeds the settled sum, and the account id becomes the counter-account
// of the sale.
TDocPosting::MadeLine TSalPosting::AppendHeaderLine(int number, Side side, const Decimal& amount, int group)
{
    using namespace PostingHandles;
    auto& handles = m_engine.FieldHandles();
    auto& it = handles.line.Of(m_engine.cdsVIt);
    auto& acct = handles.account.Of(m_engine.cdsAcct);
    auto& head = handles.Source(*m_head);
    // The account's format lists what it is kept by. Customer, OGCode, SOCode and employee are
    // copied further down just when their tag occurs in it, so an account without "E:" gets no
    // employee from here.
    const QString format = acct[AACItemFormat].AsString();
    const auto set = [&](Line field, const Variant& value) { m_engine.SetLineValue(it[field], value); };
    const auto copy = [&](Line to, Source from) { set(to, head[from].Value()); };
    StartLine(number);
    set(LItAcctID, acct[AAcctID].Value());
    const QString docCur = head[SDocCur].AsString();
    // Currency, rate and decimals go onto the line only if the account accepts the document's
    // currency. They are set before the amount is stored, and a null DeciDigit counts as 0
    // decimals.
    if (m_engine.CheckAcctCurrency(docCur)) {
        set(LItCur, Variant(docCur));
        copy(LExchRate, SDocRate);
        const Field& digits = head[SDeciDigit];
        SetLineDigits(digits.IsNull() ? 0 : digits.AsInteger());
    }
    StoreSideAmount(side == Side::Debit, amount);
    copy(LRefEntry, SDocEntry);
    copy(LRefObjType, SObjType);
    copy(LRef1, SDocNum);
    copy(LProject, SProject);
    // Payment details belong to bank accounts alone; the payment date is the document's own date.
    if (PostingValues::Flag(acct[AIsBank].Value())) {
        copy(LPayMethod, SPayMethod);
        copy(LPayNum, SPayNum);
        copy(LPayDate, SDocDate);
    }
    if (format.contains(QStringLiteral("C:")))
        copy(LCustomerID, SCustomerID);
    if (format.contains(QStringLiteral("OG:")))
        copy(LOGCode, SOGCode);
    if (format.contains(QStringLiteral("SO:")))
        copy(LSOCode, SSOCode);
    if (format.contains(QStringLiteral("E:")))
        copy(LEmpID, SSpID);
    QString desc;
    // There is no source row to describe, hence the null pointer.
    GetLineDesc(nullptr, desc);
    set(LItDesc, Variant(desc));
    set(LItGroupIndex, Variant(group));
    return m_engine.PostLine();
}

// Writes the credit sum as both totals; the debits are not summed here. An invoice with revenue
// 100, tax 13 and cost 60 gets 173 in both fields. The sum is taken before the merge, so it does
// not depend on how lines are combined.
void TSalPosting::WriteTotals()
{
    // The credits of every line made, folded ones too.
    const Decimal credit = m_engine.MadeCredit();
    m_engine.MergeVoucherLines();
    ClientDataSet& v = m_engine.cdsV;
    v.Edit();
    Put(v, QStringLiteral("DocCredit"), credit);
    Put(v, QStringLiteral("DocDebit"), credit);
    v.Post();
}

// The failure text takes ItDesc from the current document line, so m_lines must stand on the line
// being booked. On success cdsAcct is left on the account for the append that follows.
int TSalPosting::LineAccount(const Variant& id, const char* suffix)
{
    if (!LocateAccount(id))
        Fail(QStringLiteral("未设置") + m_engine.ItemCaption() + QStringLiteral(" - '") +
             m_lines->FieldByName(QStringLiteral("ItDesc")).AsString() + QString::fromUtf8(suffix));
    return m_engine.CurrentAccountID();
}

// Reads the current row of cdsPartAcctConfig; LocatePartAcctConfig must have positioned it for
// this document line first.
int TSalPosting::LineAccount(PostingHandles::Config configColumn, const char* suffix)
{
    return LineAccount(m_engine.FieldHandles().partConfig.Of(m_engine.cdsPartAcctConfig)[configColumn].Value(), suffix);
}

// The lines dataset must be in edit mode. With onlyWhenEmpty an id already there survives, where
// both null and 0 count as empty.
void TSalPosting::WriteLineAccount(PostingHandles::SaleLine field, int acctID, bool onlyWhenEmpty)
{
    Field& f = m_engine.FieldHandles().saleLines.Of(*m_lines)[field];
    if (!onlyWhenEmpty || f.IsNull() || f.AsInteger() == 0)
        f.SetAsInteger(acctID);
}

// Example for an invoice with DocTotal 113 and 50 already received. Net form: debit 50 to the
// payment account and 63 to the receivable. Gross form: debit 50, credit the receivable 50, then
// debit it 113. Both leave 113 of net debits to face the revenue, tax and fee credits.
void TSalPosting::BuildBilling(const Billing& kind)
{
    ClientDataSet& head = *m_head;
    Lines();
    const QString docNum = DocNum();
    SaleRun run;
    run.sign = Decimal::FromInteger(kind.sign);
    const Decimal& s = run.sign;
    Series& series = run.series;
    int& g = run.group;
    Decimal settled;
    Variant lastAcct = Variant::Null();
    const auto noteLast = [&](const TDocPosting::MadeLine& line) { lastAcct = line.acctID; };

    // 1. settlements, debited
    for (int i = 0; i < kind.settlementCount; ++i) {
        const Billing::Settlement& st = kind.settlements[std::size_t(i)];
        const Decimal amount = Amount(head, st.amount);
        // Skipped before a number is taken from the series, so settlements that are not used leave
        // no gap.
        if (amount.IsZero())
            continue;
        const Variant id = head.FieldByName(PostingValues::S(st.account)).Value();
        const QString suffix = QString::fromUtf8(st.suffix);
        if (st.testAboveZero && Decimal::FromVariant(id).Sign() <= 0)
            Fail(QStringLiteral("未设定凭证 - '") + docNum + suffix);
        if (!LocateAccount(id))
            Fail(QStringLiteral("科目表中未查找到凭证 - '") + docNum + suffix);
        const TDocPosting::MadeLine line = AppendHeaderLine(series.header++, Side::Debit, s * amount, g);
        // Sums the debit the made line reports, sign included. For a credit note 50 counts as -50,
        // and -113 - (-50) leaves a net receivable of -63.
        settled += line.debit;
        noteLast(line);
    }

    // 2., 3. the receivable, net or gross
    int recvID = IntOf(head, QStringLiteral("DocAcctID"));
    // The customer's account is the fallback when the document names none. This must be read
    // before DocAcctID is overwritten below.
    if (recvID == 0)
        recvID = IntOf(head, QStringLiteral("CustAcctID"));
    const Decimal total = s * Amount(head, QStringLiteral("DocTotal"));
    // The gross form needs the CYSFL setting and a settlement. NoYSAcct is tested last and for
    // invoices alone, so a credit note's header is never asked for that field.
    const bool gross =
        m_engine.CYSFL && !settled.IsZero() && !(kind.noYSAcctRefusesGross && FlagOf(head, QStringLiteral("NoYSAcct")));
    if (gross) {
        LocateReceivable(recvID);
        AppendHeaderLine(series.header++, Side::Credit, settled, g);
        // The settlements and their receivable credit stay in group 0. The full receivable and the
        // revenue, tax and fee lines go to group 1, and the cost lines to group 2.
        ++g;
        // Located again so that the second receivable line does not depend on where the first
        // append left cdsAcct.
        LocateReceivable(recvID);
        noteLast(AppendHeaderLine(series.header++, Side::Debit, total, g));
    } else {
        // A fully settled document has a net of 0 and gets no receivable line; the last
        // settlement's account then serves as the document account.
        const Decimal net = total - settled;
        if (!net.IsZero() && (!kind.netNeedsBalance || !Amount(head, QStringLiteral("DocBalance")).IsZero())) {
            LocateReceivable(recvID);
            noteLast(AppendHeaderLine(series.header++, Side::Debit, net, g));
        }
    }

    // 4. the document account: the receivable, else the last line before
    head.Edit();
    // Stored before the item lines, which use the same account as their counter-account. It stays
    // null if neither a settlement nor a receivable was booked.
    head.FieldByName(QStringLiteral("DocAcctID")).SetValue(lastAcct);
    head.Post();
    run.docAcct = lastAcct;

    // 5. rounding, 6. discount
    const Decimal rounding = Amount(head, QStringLiteral("Rounding"));
    if (!rounding.IsZero()) {
        if (!LocateAccount(m_engine.cdsGLAcct.FieldByName(QStringLiteral("RoundingAccount")).Value()))
            Fail(QStringLiteral("未查找到舍入科目的记账科目设置，记账失败！"));
        LinePlan plan;
        plan.number = series.header++;
        plan.side = Side::Debit;
        // Rounding is debited with its sign turned. With a total of 113.02 and a rounding of 0.02,
        // the debits are 113.02 - 0.02 = 113, which matches goods and tax of 113.
        plan.amount = -(s * rounding);
        plan.group = g;
        AppendSourceLine(head, plan);
    }
    const Decimal discount = Amount(head, QStringLiteral("DiscSum"));
    if (!discount.IsZero()) {
        if (!LocateAccount(m_engine.cdsGLAcct.FieldByName(QStringLiteral("SalCashDiscount")).Value()))
            Fail(QStringLiteral("未查找到销售折扣的记账科目设置，记账失败！"));
        LinePlan plan;
        plan.number = series.header;   // the next number, not taken from the series
        plan.side = Side::Debit;
        // The discount fills the gap between the total and the goods: a total of 110 plus a
        // discount of 3 faces 113 of credits.
        plan.amount = s * discount;
        plan.group = g;
        AppendSourceLine(head, plan);
    }

    // 7. the document lines, 8. fee rows, 9. header totals
    BookSaleLines(run);
    BookFees(run);
    WriteTotals();
}

// A retail sale has no receivable: the whole total is debited to the receipt account. The group
// stays 0, so its cost lines are in group 1.
void TSalPosting::BuildRetail()
{
    ClientDataSet& head = *m_head;
    Lines();
    const QString docNum = DocNum();
    SaleRun run;
    run.sign = Decimal::FromInteger(1);
    // With this off, BookSaleLines books the cost without looking up a stock record.
    run.costNeedsStockRecord = false;
    run.rebooksBase = false;

    // 1. the receipt; its account is the counter-account of the sale
    const Variant receiptID = head.FieldByName(QStringLiteral("DocAcctID")).Value();
    const QString suffix = QStringLiteral("' 的收款科目，记账失败！");
    if (Decimal::FromVariant(receiptID).Sign() <= 0)
        Fail(QStringLiteral("未设定凭证 - '") + docNum + suffix);
    if (!LocateAccount(receiptID))
        Fail(QStringLiteral("科目表中未查找到凭证 - '") + docNum + suffix);
    run.docAcct = AppendHeaderLine(1, Side::Debit, Amount(head, QStringLiteral("DocTotal")), 0).acctID;

    // 2. discount, a header line of the same number
    const Decimal discount = Amount(head, QStringLiteral("DiscSum"));
    if (!discount.IsZero()) {
        if (!LocateAccount(m_engine.cdsGLAcct.FieldByName(QStringLiteral("SalCashDiscount")).Value()))
            Fail(QStringLiteral("未设置销售折扣支出记账科目，记账失败！"));
        AppendHeaderLine(1, Side::Debit, discount, 0);
    }

    // 3. the document lines, 4. fee rows
    BookSaleLines(run);
    BookFees(run);

    // 5. rounding, credited after the fees
    const Decimal rounding = Amount(head, QStringLiteral("Rounding"));
    if (!rounding.IsZero()) {
        if (!LocateAccount(m_engine.cdsGLAcct.FieldByName(QStringLiteral("RoundingAccount")).Value()))
            Fail(QStringLiteral("未查找到舍入科目的记账科目设置，记账失败！"));
        LinePlan plan;
        // Lies within the range that fee numbers grow into from 70000, and follows the fees as
        // long as there are no more than 10000 of them.
        plan.number = 80000;
        // Credited with its own sign: lines of 100.02 and a rounding of -0.02 give credits of 100,
        // equal to a receipt of 100.
        plan.amount = rounding;
        plan.offsetting = run.docAcct;
        AppendSourceLine(head, plan);
    }

    // 6. header totals
    WriteTotals();
}

// Books one cost amount twice, as a debit to the expense account and a credit to creditID, in the
// group after the revenue. Both accounts are written back to the document line. The caller passes
// signed quantity and amount but an unsigned price.
void TSalPosting::CostPair(SaleRun& run, const Decimal& qty, const Decimal& price, const Decimal& amount,
                           const Variant& creditID, const char* creditSuffix, const Variant& debitOffsetting,
                           bool onlyWhenEmpty)
{
    // The id is kept because the credit line needs it as counter-account after cdsAcct has moved
    // on.
    const int expenses = LineAccount(PostingHandles::PExpenses, "' 的销售成本科目，记账失败！");
    LinePlan debit;
    debit.number = run.series.costDebit++;
    debit.qty = qty;
    debit.price = price;
    debit.side = Side::Debit;
    debit.amount = amount;
    debit.group = run.group + 1;
    debit.offsetting = debitOffsetting;
    WriteLineAccount(PostingHandles::SLDebitAcctID, AppendSourceLine(*m_lines, debit), onlyWhenEmpty);
    // Moves cdsAcct to the credit account, so it has to come after the debit line is appended.
    LineAccount(creditID, creditSuffix);
    // Copying the debit plan keeps quantity, price, amount and group equal, so the pair balances
    // by itself.
    LinePlan credit = debit;
    credit.number = run.series.costCredit++;
    credit.side = Side::Credit;
    credit.offsetting = Variant(expenses);
    WriteLineAccount(PostingHandles::SLCreditAcctID, AppendSourceLine(*m_lines, credit), onlyWhenEmpty);
}

// Books output tax for a document line or a fee row; src supplies the TaxID. A tax of zero returns
// before the lookup, so an untaxed row needs no valid tax code.
void TSalPosting::TaxLine(SaleRun& run, ClientDataSet& src, const Decimal& tax, const Decimal& taxed,
                          const char* codeSuffix, const char* accountPrefix)
{
    if (tax.IsZero())
        return;
    static const QString taxKey = QStringLiteral("TaxID");
    auto& handles = m_engine.FieldHandles();
    const Variant taxID = handles.Source(src)[PostingHandles::STaxID].Value();
    if (!m_engine.LocateKey(m_engine.cdsTax, taxKey, taxID))
        Fail(QStringLiteral("未查找到税ID为 '") + taxID.ToString() + QString::fromUtf8(codeSuffix));
    auto& taxRow = handles.tax.Of(m_engine.cdsTax);
    if (!LocateAccount(taxRow[PostingHandles::TTaxAcctID].Value()))
        Fail(QString::fromUtf8(accountPrefix) + taxRow[PostingHandles::TTaxDesc].AsString() +
             QStringLiteral("' 的记账科目，记账失败！"));
    // The plan and the fold both hold this value's address, so it must live until FoldFirst
    // returns.
    const Decimal base = run.sign * taxed;
    LinePlan plan;
    // The number is taken before folding is tried, so a tax line that folds away still uses one
    // up.
    plan.number = run.series.tax++;
    plan.amount = run.sign * tax;
    plan.group = run.group;
    plan.offsetting = run.docAcct;
    plan.taxID = taxID;
    plan.baseAmount = &base;
    // Repeats the plan's values for the folding test. The complete append goes along as a
    // callback, and it books on the tax account located above.
    FoldPlan fold;
    fold.source = &src;
    fold.number = plan.number;
    fold.debit = plan.side == Side::Debit;
    fold.amount = plan.amount;
    fold.base = plan.baseAmount;
    fold.taxID = plan.taxID;
    fold.offsetting = plan.offsetting;
    fold.group = plan.group;
    FoldFirst(fold, [&] { AppendSourceLine(src, plan); });
}

void TSalPosting::BookSaleLines(SaleRun& run)
{
    using namespace PostingHandles;
    ClientDataSet& lines = *m_lines;
    // The lines' fields, looked up once (a missing one fails at its first
    // read as FieldByName fails); the config's through LineAccount.
    auto& line = m_engine.FieldHandles().saleLines.Of(lines);
    auto& configFields = m_engine.FieldHandles().partConfig;
    const auto amount = [&](SaleLine field) { return AmountOf(line[field]); };
    const Decimal& s = run.sign;
    // With another cost case neither kind of cost pair is booked, and the lines yield tax and
    // revenue alone.
    const bool bookCost = m_engine.CostCalCase == QStringLiteral("A");
    const bool includeTax = FlagOf(*m_head, QStringLiteral("IncludeTax"));
    ClientDataSet& config = m_engine.cdsPartAcctConfig;
    // Whether the line's stock record is posted; read only for a line
    // whose cost is booked.
    const auto stockPosted = [&] {
        ClientDataSet& stock = m_engine.StockArchives();
        const Variant docIt = line[SLDocIt].Value();
        // A line without a stock record counts as not posted.
        LineStockPosted = stock.Locate(QStringLiteral("DocIt"), docIt) && FlagOf(stock, QStringLiteral("PostTag"));
        return LineStockPosted;
    };
    Walk(lines, [&] {
        // Edit mode covers the whole step, because the cost pairs write their accounts into this
        // row.
        lines.Edit();
        // Reset per line so that the previous line's answer does not carry over when the stock
        // record is not looked up.
        LineStockPosted = false;
        const Decimal itTotal = amount(SLItTotal);

        // output tax
        if (includeTax)
            TaxLine(run, lines, amount(SLTaxSum), itTotal, "' 的销售税种，记账失败！",
                    "未设置税目 - '");

        // the line's rounded cost and its posting-account set
        m_engine.RoundLinePost();
        m_engine.LocatePartAcctConfig(QString(), QString());

        // revenue; a line without quantities books no quantity or price
        LineAccount(PRevenue, "' 的销售收入科目，记账失败！");
        // Free and wasted units share the revenue: 100 for 8 sold, 1 free and 1 wasted gives 100 /
        // 10 = 10 each. The zero test below also protects the division.
        const Decimal q = amount(SLQty) + amount(SLFreeQty) + amount(SLWastageQty);
        LinePlan revenue;
        revenue.number = run.series.revenue++;
        if (!q.IsZero()) {
            revenue.qty = s * q;
            // Computed from unsigned values, so a credit note has a negative quantity and amount
            // but a positive price.
            revenue.price = Decimal::Divide(itTotal, q, 6);
        }
        revenue.amount = s * itTotal;
        revenue.group = run.group;
        revenue.offsetting = run.docAcct;
        AppendSourceLine(lines, revenue);

        // cost of the goods the line issued
        const Decimal postTotal = amount(SLPostTotal);
        // The stock record test comes last, so the lookup is made just for lines with a cost to
        // book.
        if (!postTotal.IsZero() && bookCost && (!run.costNeedsStockRecord || stockPosted())) {
            const Field& stock = configFields.Of(config)[PStock];
            CostPair(run, s * amount(SLPostQty), amount(SLPostPrice), s * postTotal, stock.Value(),
                     "' 的存货资产科目，记账失败！", stock.Value(), false);
        }

        // cost a base document posted, re-booked
        const Decimal baseTotal = amount(SLBaseTotal);
        if (run.rebooksBase && PostingValues::Flag(line[SLBaseRepost].Value()) && !baseTotal.IsZero() && bookCost)
            CostPair(run, s * amount(SLBaseQty), amount(SLBaseItPrice), s * baseTotal,
                     line[SLBaseDebitAcctID].Value(), "' 的已记帐科目，记账失败！", line[SLBaseDebitAcctID].Value(),
                     true);

        lines.Post();
    });
}

// Fee rows are optional, so a missing dataset just ends the step. Their tax does not depend on the
// header's IncludeTax, unlike that of the item lines.
void TSalPosting::BookFees(SaleRun& run)
{
    if (!m_expns)
        return;
    ClientDataSet& fees = *m_expns;
    Walk(fees, [&] {
        const Decimal lineTotal = Amount(fees, QStringLiteral("LineTotal"));
        TaxLine(run, fees, Amount(fees, QStringLiteral("TaxSum")), lineTotal, "' 的税种，记账失败！", "未设置税 - '");
        const Variant expnsID = fees.FieldByName(QStringLiteral("ExpnsID")).Value();
        if (!m_engine.LocateKey(m_engine.cdsExpns, PostingValues::S("ExpnsID"), expnsID))
            Fail(QStringLiteral("未查找到费用ID为 '") + expnsID.ToString() + QStringLiteral("' 的费用项，记账失败！"));
        if (!LocateAccount(m_engine.cdsExpns.FieldByName(QStringLiteral("Revenue")).Value()))
            Fail(QStringLiteral("未查找到费用 - '") + m_engine.cdsExpns.FieldByName(QStringLiteral("ExpnsName")).AsString() +
                 QStringLiteral("' 项的收入科目信息，记账失败！"));
        LinePlan plan;
        plan.number = run.series.fee++;
        // No quantity is planned for a fee, so FillLineFromSource looks for no price either.
        plan.amount = run.sign * lineTotal;
        plan.group = run.group;
        plan.offsetting = run.docAcct;
        AppendSourceLine(fees, plan);
    });
}

// Splits each line's cost over debits and credits inventory with the whole. Example: PostTotal
// 100, PostOpen 30 and BaseTotal 50 on an instalment delivery give debits of 30, 50 and 20
// numbered 10, 11 and 12, and a credit of 100 numbered 60000. A return books negative amounts on
// the same sides.
void TSalPosting::BuildStockMove(const StockMove& kind)
{
    using namespace PostingHandles;
    ClientDataSet& lines = Lines();
    auto& line = m_engine.FieldHandles().saleLines.Of(lines);
    auto& configFields = m_engine.FieldHandles().partConfig;
    const auto lineAmount = [&](SaleLine field) { return AmountOf(line[field]); };
    const Decimal s = Decimal::FromInteger(kind.sign);
    const bool instalment = kind.instalment && FlagOf(*m_head, QStringLiteral("Instalment"));
    ClientDataSet& config = m_engine.cdsPartAcctConfig;
    int debitNumber = 10;
    int creditNumber = 60000;
    int lastDebit = 0;   // not reset per line: the counter-account of a later line's inventory credit
    Walk(lines, [&] {
        lines.Edit();
        m_engine.LocatePartAcctConfig(QString(), QString());
        // Must run before PostQty and PostTotal are read, so that the split works on the rounded
        // cost.
        m_engine.RoundLinePost();
        const Variant stockID = configFields.Of(config)[PStock].Value();
        // What the instalment and base parts have taken so far. The last debit gets PostTotal less
        // booked, which makes the debits add up to the credit. Whether it is made depends on the
        // amount alone: if nothing is left, a leftover quantity is not booked, except on a
        // consignment.
        Decimal bookedQty, booked;
        // The account must be the one cdsAcct stands on. Callers ensure this by passing
        // LineAccount's result as the argument, which locates the account just before this body
        // runs.
        const auto debit = [&](int acctID, const Decimal& qty, const Decimal& amount) {
            LinePlan plan;
            plan.number = debitNumber++;
            plan.qty = s * qty;
            plan.side = Side::Debit;
            plan.amount = s * amount;
            plan.offsetting = stockID;
            WriteLineAccount(SLDebitAcctID, AppendSourceLine(lines, plan));
            lastDebit = acctID;
        };
        const Decimal postQty = lineAmount(SLPostQty);
        const Decimal postTotal = lineAmount(SLPostTotal);

        // 1. the part delivered on instalment terms
        if (instalment) {
            const Decimal open = lineAmount(SLPostOpen);
            if (!open.IsZero()) {
                const Decimal openQty = lineAmount(SLPostOpenQty);
                debit(LineAccount(PInstalment, "' 的分期收款发货科目，记账失败！"), openQty, open);
                bookedQty += openQty;
                booked += open;
            }
        }
        // 2. the part booked against the base document's account
        if (kind.basePart && PostingValues::Flag(line[SLBaseRepost].Value())) {
            const Decimal baseTotal = lineAmount(SLBaseTotal);
            if (!baseTotal.IsZero()) {
                const Decimal baseQty = lineAmount(SLBaseQty);
                debit(LineAccount(line[SLBaseDebitAcctID].Value(),
                                  "' 的基于凭证记账科目，记账失败！"),
                      baseQty, baseTotal);
                bookedQty += baseQty;
                booked += baseTotal;
            }
        }
        // 3. what is left: cost of sales, or the consignment account
        if (kind.remainderAlways || !(postTotal - booked).IsZero())
            debit(LineAccount(kind.remainderColumn, kind.remainderSuffix), postQty - bookedQty, postTotal - booked);

        // 4. the whole cost leaves inventory
        LineAccount(stockID, "' 的存货资产科目，记账失败！");
        // Appended for lines without cost too, with an amount of 0.
        LinePlan credit;
        credit.number = creditNumber++;
        credit.qty = s * postQty;
        credit.side = Side::Credit;
        credit.amount = s * postTotal;
        credit.offsetting = Variant(lastDebit);
        WriteLineAccount(SLCreditAcctID, AppendSourceLine(lines, credit));
        lines.Post();
    });
    WriteTotals();
}

namespace {
// Initializing this constant at program start registers the rules, so no other code has to name
// the class. It works only if this object file is linked into the program.
[[maybe_unused]] const bool registered = TSalPosting::Register();
} // namespace
