#include "client/docvouchers/PurPosting.h"

#include "client/docvouchers/DocPostingDM.h"
#include "client/docvouchers/PostingHandles.h"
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
using PostingValues::S;

namespace {

Variant ValueOf(const ClientDataSet& ds, const char* field)
{
    return ds.FieldByName(S(field)).Value();
}

// Runs step on every row from the first to the last, then goes back to the
// row the dataset stood on (when it stood on one).
template <class Step>
void EachRow(ClientDataSet* ds, Step&& step)
{
    if (!ds)
        return;
    const int recNo = ds->RecNo();
    for (ds->First(); !ds->Eof(); ds->Next())
        step(*ds);
    if (recNo > 0)
        ds->SetRecNo(recNo);
}

} // namespace

// ------------------------------------------------------------ the twins

// Receipt and return: base reversal, provisional receipt, inventory.
struct TPurPosting::Receiving {
    int sign;                    // 1 receipt, -1 return: every amount and quantity
    bool ordersHaveNoBase;       // the receipt books no base reversal for an order (3301)
    int billedType;              // a base of this type is reversed on its BaseDebitAcctID
    const char* billedPrefix;    // message of a missing BaseDebitAcctID (UTF-8)
    const char* receivedPrefix;  // message of a missing BaseCreditAcctID (UTF-8)
};

// Invoice and credit note: deductions, payable, rounding, discount, item
// lines, expense rows.
struct TPurPosting::Billing {
    struct Deduction {
        const char* amount;
        const char* account;
        bool testAboveZero;   // an id not above zero fails before the lookup
        int numberOffset;     // ItNum = N + offset
        const char* suffix;   // of both account messages (UTF-8)
    };
    int sign;   // 1 invoice, -1 credit note
    std::array<Deduction, 3> deductions;
    int deductionCount;
    int receivedType;     // 3302 / 3304: a base booked on BaseCreditAcctID; re-booked with ReReceipt
    bool openingBases;    // 3312 takes the configured accounts and re-books, 3301 gets no base line
    int reversalCreditOffset;   // ItNum of the re-booking's credit line: item series + offset
    bool directShipment;  // the cost-of-sales pair of goods shipped to a customer
};

namespace {

const TPurPosting::Receiving Receipt{
    1, true, 3303, "科目表中未查找到采购账单", "科目表中未查找到采购退货",
};

const TPurPosting::Receiving Return{
    -1, false, 3307, "科目表中未查找到贷项账单", "科目表中未查找到采购收货",
};

const TPurPosting::Billing Invoice{
    1,
    {{{"AcctPayment", "PayAcctID", true, 19000, "' 的付款科目，记账失败！"},
      {"DocLoanNote", "LoanNoteAcctID", false, 12000, "' 的贷项抵扣科目，记账失败！"},
      {"DocAdvance", "AdvanceAcctID", false, 13000, "' 的预付款抵扣科目，记账失败！"}}},
    3,
    3302,
    true,
    10000,
    true,
};

const TPurPosting::Billing CreditNote{
    -1,
    {{{"AcctPayment", "PayAcctID", true, 19000, "' 的收款科目，记账失败！"},
      {"DocInvoice", "InvoiceAcctID", false, 12000, "' 的账单应付科目，记账失败！"},
      {}}},
    2,
    3304,
    false,
    0,
    false,
};

} // namespace

// ------------------------------------------------------------ the object

TPurPosting::TPurPosting(TDocPosting& engine) : TPostingRuleBase(engine) {}

bool TPurPosting::Register()
{
    return RegisterRules<TPurPosting>(PostingRules::Kind::Purchase);
}

void TPurPosting::FillLineFromSource(ClientDataSet& src, const Decimal& qty, const Decimal& price)
{
    m_engine.FillVoucherLine(&src, true, qty, price);
}

void TPurPosting::BuildRule(int type)
{
    // Every line goes through PostLine (Append) and the totals before the
    // merge are read from what was made, not from the rows. The billings
    // fold as they are made (their lines' input tax folds into one line); a
    // receipt's lines seldom fold, and the merge reads its rows faster.
    if (type == 3303 || type == 3307)
        m_engine.FoldLines();
    if (type == 3302)
        BuildReceipt();
    else if (type == 3303)
        BuildInvoice();
    else if (type == 3304)
        BuildReturn();
    else if (type == 3307)
        BuildCreditNote();
}

void TPurPosting::BuildReceipt()
{
    BuildReceiving(Receipt);
}

void TPurPosting::BuildReturn()
{
    BuildReceiving(Return);
}

void TPurPosting::BuildInvoice()
{
    BuildBilling(Invoice);
}

void TPurPosting::BuildCreditNote()
{
    BuildBilling(CreditNote);
}

// ------------------------------------------------------------ line steps

int TPurPosting::LineAccount(const Variant& id, const QString& prefix, const char* suffix)
{
    if (!LocateAccount(id))
        Fail(prefix + m_engine.ItemCaption() + QStringLiteral(" - '") + m_lines->FieldByName(S("ItDesc")).AsString() +
             QString::fromUtf8(suffix));
    return m_engine.CurrentAccountID();
}

int TPurPosting::SetAccount(PostingHandles::Config column, const char* suffix)
{
    return LineAccount(m_engine.FieldHandles().partConfig.Of(m_engine.cdsPartAcctConfig)[column].Value(),
                       QStringLiteral("未设置"), suffix);
}

void TPurPosting::LocatePayable(const Variant& id)
{
    const QString supplier = m_head->FieldByName(S("DocSuppName")).AsString();
    if (Decimal::FromVariant(id).Sign() <= 0)
        Fail(QStringLiteral("未设定供应商 - '") + supplier + QStringLiteral("' 的应付科目，记账失败！"));
    if (!LocateAccount(id))
        Fail(QStringLiteral("科目表中未查找到供应商 - '") + supplier + QStringLiteral("' 的应付科目，记账失败！"));
    if (!m_engine.cdsAcct.FieldByName(S("ACItemFormat")).AsString().contains(S("S:")))
        Fail(QStringLiteral("应付科目 - '") + m_engine.cdsAcct.FieldByName(S("AcctName")).AsString() +
             QStringLiteral("' 没有指定为按供应商核算，无法记账！"));
}

Decimal TPurPosting::UnitPrice(const Decimal& amount, const Decimal& qty, const Decimal& fallback) const
{
    return qty.IsZero() ? fallback.Round(m_homeDigits) : Decimal::Divide(amount, qty, m_homeDigits);
}

void TPurPosting::FillFromHeader()
{
    ClientDataSet& it = m_engine.cdsVIt;
    ClientDataSet& acct = m_engine.cdsAcct;
    ClientDataSet& head = *m_head;
    const auto set = [&](const char* to, const Variant& value) { m_engine.SetLineValue(it.FieldByName(S(to)), value); };
    const auto copy = [&](const char* to, const char* from) { set(to, ValueOf(head, from)); };
    set("ItAcctID", acct.FieldByName(S("AcctID")).Value());
    const QString docCur = head.FieldByName(S("DocCur")).AsString();
    if (m_engine.CheckAcctCurrency(docCur)) {
        set("ItCur", Variant(docCur));
        copy("ExchRate", "DocRate");
        SetLineDigits(IntOf(head, "DeciDigit"));
    }
    copy("RefEntry", "DocEntry");
    copy("RefObjType", "ObjType");
    copy("Ref1", "DocNum");
    copy("Project", "Project");
    if (PostingValues::Flag(acct.FieldByName(S("IsBank")).Value())) {
        copy("PayMethod", "PayMethod");
        copy("PayNum", "PayNum");
        copy("PayDate", "DocDate");
    }
    const QString format = acct.FieldByName(S("ACItemFormat")).AsString();
    if (format.contains(S("S:")))
        copy("SupplierID", "SupplierID");
    if (format.contains(S("PO:")))
        copy("POCode", "POCode");
    if (format.contains(S("E:")))
        copy("EmpID", "BuyerID");
    QString desc;
    GetLineDesc(nullptr, desc);
    set("ItDesc", Variant(desc));
}

int TPurPosting::Append(const Line& line)
{
    const int acctID = m_engine.CurrentAccountID();
    // A row, or a draft while the lines fold: a folded line makes no row.
    StartLine(line.number);
    if (line.src)
        FillLineFromSource(*line.src, line.qty, line.price);
    else
        FillFromHeader();
    StoreLineTax(line.taxID, line.taxID.IsUnassigned() ? nullptr : &line.baseAmount);
    StoreSideAmount(line.side == Side::Debit, line.amount);
    FinishLine(line.offsetting, line.group);
    return acctID;
}

void TPurPosting::TaxLine(ClientDataSet& src, const Decimal& tax, const Decimal& base, const Variant& pa, int& series,
                          const char* codeSuffix, const char* accountPrefix)
{
    static const QString taxKey = QStringLiteral("TaxID");
    auto& handles = m_engine.FieldHandles();
    const Variant taxID = handles.Source(src)[PostingHandles::STaxID].Value();
    if (!m_engine.LocateKey(m_engine.cdsTax, taxKey, taxID))
        Fail(QStringLiteral("未查找到税ID为 '") + taxID.ToString() + QString::fromUtf8(codeSuffix));
    auto& taxRow = handles.tax.Of(m_engine.cdsTax);
    if (!LocateAccount(taxRow[PostingHandles::TTaxAcctID].Value()))
        Fail(QString::fromUtf8(accountPrefix) + taxRow[PostingHandles::TTaxDesc].AsString() +
             QStringLiteral("' 的记账科目，记账失败！"));
    const Line line = Line(series++, Side::Debit, tax, 1).From(src).Against(pa).Tax(taxID, base);
    FoldPlan fold;
    fold.source = &src;
    fold.number = line.number;
    fold.debit = line.side == Side::Debit;
    fold.amount = line.amount;
    fold.base = line.taxID.IsUnassigned() ? nullptr : &line.baseAmount;
    fold.taxID = line.taxID;
    fold.offsetting = line.offsetting;
    fold.group = line.group;
    FoldFirst(fold, [&] { Append(line); });
}

void TPurPosting::WriteTotals(Side side, bool sumAfterMerge)
{
    ClientDataSet& it = m_engine.cdsVIt;
    const auto sum = [&] {
        // The side's field found at the first row (a missing one fails as
        // FieldByName fails), read on every row.
        const Field* amount = nullptr;
        Decimal total;
        for (it.First(); !it.Eof(); it.Next()) {
            if (!amount)
                amount = &m_engine.LineField(side == Side::Debit ? PostingHandles::LItDebit : PostingHandles::LItCredit);
            total += AmountOf(*amount);
        }
        return total;
    };
    // Before the merge: the lines made, folded ones too.
    Decimal total;
    if (!sumAfterMerge)
        total = side == Side::Debit ? m_engine.MadeDebit() : m_engine.MadeCredit();
    m_engine.MergeVoucherLines();
    if (sumAfterMerge)
        total = sum();
    ClientDataSet& v = m_engine.cdsV;
    v.Edit();
    PostingValues::Store(v.FieldByName(S("DocCredit")), total);
    PostingValues::Store(v.FieldByName(S("DocDebit")), total);
    v.Post();
}

// ------------------------------------------------------------ receipts and returns

void TPurPosting::BuildReceiving(const Receiving& kind)
{
    m_homeDigits = m_engine.Var(S("CURDIGIT")).ToInt();
    const Decimal s = Decimal::FromInteger(kind.sign);
    int debitSeries = 10;
    int creditSeries = 60000;
    EachRow(m_lines, [&](ClientDataSet& row) {
        row.Edit();
        m_engine.LocatePartAcctConfig(QString(), QString());
        const int baseType = IntOf(row, "BaseType");
        const int baseTypeWH = IntOf(row, "BaseTypeWH");
        const Decimal baseQty = s * Amount(row, "BaseQty");
        const Decimal postTotal = s * Amount(row, "PostTotal");
        const Decimal openSum = s * Amount(row, "OpenSum");

        // Base reversal: what the base document already booked.
        Decimal reversed;
        const bool hasOrderBase = kind.ordersHaveNoBase && (baseType == 3301 || baseTypeWH == 3301);
        if (!hasOrderBase && !baseQty.IsZero()) {
            const bool billed = baseType == kind.billedType || baseTypeWH == kind.billedType;
            const int acct = billed ? LineAccount(ValueOf(row, "BaseDebitAcctID"), QString::fromUtf8(kind.billedPrefix),
                                                  "' 的已记账在途科目，记账失败！")
                                    : LineAccount(ValueOf(row, "BaseCreditAcctID"),
                                                  QString::fromUtf8(kind.receivedPrefix), "' 的已记账暂估科目，记账失败！");
            reversed = postTotal - openSum;
            Append(Line(creditSeries++, Side::Credit, reversed, 0)
                       .From(row, baseQty, Decimal::Divide(reversed, baseQty, m_homeDigits)));
            row.FieldByName(S("CreditAcctID")).SetAsInteger(acct);
        }

        // Provisional receipt: the part no base document covers.
        if (!(postTotal - reversed).IsZero()) {
            const int acct = SetAccount(PostingHandles::PAllocationCosts, "' 的暂估入库科目，记账失败！");
            Append(Line(creditSeries++, Side::Credit, openSum, 0).From(row, s * Amount(row, "OpenQty"), Amount(row, "Price")));
            row.FieldByName(S("CreditAcctID")).SetAsInteger(acct);
        }

        // Inventory, for every line.
        const int stock = SetAccount(PostingHandles::PStock, "' 的存货资产科目，记账失败！");
        Append(Line(debitSeries++, Side::Debit, postTotal, 0).From(row, s * Amount(row, "PostQty"), Amount(row, "PostPrice")));
        row.FieldByName(S("DebitAcctID")).SetAsInteger(stock);
        row.Post();
    });
    WriteTotals(Side::Credit, false);
}

// ------------------------------------------------------------ invoices and credit notes

void TPurPosting::BuildBilling(const Billing& kind)
{
    m_homeDigits = m_engine.Var(S("CURDIGIT")).ToInt();
    ClientDataSet& head = *m_head;
    const Decimal s = Decimal::FromInteger(kind.sign);
    const QString docNum = DocNum();
    const int g = m_engine.CYFFL ? 2 : 1;
    int n = 90000;
    Decimal deducted;

    // 1.-3. What was paid or offset on the document.
    for (int i = 0; i < kind.deductionCount; ++i) {
        const Billing::Deduction& d = kind.deductions[std::size_t(i)];
        const Decimal amount = Amount(head, d.amount);
        if (amount.IsZero())
            continue;
        const Variant id = ValueOf(head, d.account);
        const QString suffix = QString::fromUtf8(d.suffix);
        if (d.testAboveZero && Decimal::FromVariant(id).Sign() <= 0)
            Fail(QStringLiteral("未设定凭证 - '") + docNum + suffix);
        if (!LocateAccount(id))
            Fail(QStringLiteral("科目表中未查找到凭证 - '") + docNum + suffix);
        Append(Line(n++ + d.numberOffset, Side::Credit, s * amount, g));
        deducted += m_engine.LastLine().credit;
    }

    // 4. The payable: gross with CYFFL and deductions, else what is left.
    const Variant docAcct = ValueOf(head, "DocAcctID");
    const Variant payable = IntOf(head, "DocAcctID") == 0 ? ValueOf(head, "SuppAcctID") : docAcct;
    const Decimal total = s * Amount(head, "DocTotal");
    const auto payableLine = [&](Side side, const Decimal& amount, int group) {
        LocatePayable(payable);
        Append(Line(n++, side, amount, group));
    };
    if (m_engine.CYFFL && !deducted.IsZero()) {
        payableLine(Side::Debit, deducted, g);
        payableLine(Side::Credit, total, 1);
    } else if (!(total - deducted).IsZero()) {
        payableLine(Side::Credit, total - deducted, 1);
    }

    // 5. The document's account: the line made last (none clears it).
    const Variant pa = m_engine.LastLine().acctID;
    head.Edit();
    head.FieldByName(S("DocAcctID")).SetValue(pa);
    head.Post();

    // 6. Rounding, 7. discount.
    const auto configured = [&](const char* column, const char* message) {
        if (!LocateAccount(m_engine.cdsGLAcct.FieldByName(S(column)).Value()))
            Fail(QString::fromUtf8(message));
    };
    const Decimal rounding = Amount(head, "Rounding");
    if (!rounding.IsZero()) {
        configured("RoundingAccount", "未查找到舍入科目的记账科目设置，记账失败！");
        Append(Line(n++, Side::Credit, -(s * rounding), 1).From(head));
    }
    const Decimal discount = Amount(head, "DiscSum");
    if (!discount.IsZero()) {
        configured("PurCashDiscount", "未设置采购折扣支出记账科目，记账失败！");
        // The next number, not taken from the series.
        Append(Line(n, Side::Credit, s * discount, 1).From(head));
    }

    // 8. The item lines, 9. the expense rows.
    int taxSeries = 40000;   // the tax lines of the item lines and of the expense rows
    BookBillingLines(kind, pa, taxSeries);
    int expenseSeries = 70000;
    EachRow(m_expns, [&](ClientDataSet& row) {
        const Decimal lineTotal = Amount(row, "LineTotal");
        const Decimal taxSum = Amount(row, "TaxSum");
        if (!taxSum.IsZero())
            TaxLine(row, s * taxSum, s * lineTotal, pa, taxSeries, "' 的进项税种，记账失败！", "未设置税 - '");
        const QString method = row.FieldByName(S("DistrbMthd")).AsString().trimmed();
        if (!method.isEmpty() && method != u"N")
            return;   // distributed over the item lines' costs
        const Variant expnsID = ValueOf(row, "ExpnsID");
        if (!m_engine.LocateKey(m_engine.cdsExpns, S("ExpnsID"), expnsID))
            Fail(QStringLiteral("未查找到费用ID为 '") + expnsID.ToString() + QStringLiteral("' 的费用项，记账失败！"));
        if (!LocateAccount(m_engine.cdsExpns.FieldByName(S("Expenses")).Value()))
            Fail(QStringLiteral("未查找到费用项 - '") + m_engine.cdsExpns.FieldByName(S("ExpnsName")).AsString() +
                 QStringLiteral("' 的支出科目信息，记账失败！"));
        Append(Line(expenseSeries++, Side::Debit, s * lineTotal, 1).From(row).Against(pa));
    });

    // 10. Totals: the debits after the merge.
    WriteTotals(Side::Debit, true);
}

// The document line's fields an invoice or credit note reads.
namespace {
enum BillingField : std::size_t {
    BTaxSum, BItTotal, BBaseType, BBaseTypeWH, BFactCost, BOpenSum, BOpenDistrbSum, BOpenQty, BBaseTotal,
    BBaseDistrbSum, BBaseQty, BPrice, BExchRate, BFactQty, BBaseItPrice, BBaseDebitAcctID, BBaseCreditAcctID,
    BDebitAcctID, BCustomerQty, BQty, BDistrbSum, BItDesc, BillingFieldCount
};
const std::array<const char*, BillingFieldCount> kBillingFieldNames{
    "TaxSum", "ItTotal", "BaseType", "BaseTypeWH", "FactCost", "OpenSum", "OpenDistrbSum", "OpenQty", "BaseTotal",
    "BaseDistrbSum", "BaseQty", "Price", "ExchRate", "FactQty", "BaseItPrice", "BaseDebitAcctID", "BaseCreditAcctID",
    "DebitAcctID", "CustomerQty", "Qty", "DistrbSum", "ItDesc"};
} // namespace

struct TPurPosting::BillingFields : PostingHandles::Fields<BillingFieldCount> {
    BillingFields() : Fields(kBillingFieldNames) {}
};

void TPurPosting::BookBillingLines(const Billing& kind, const Variant& pa, int& taxSeries)
{
    const Decimal s = Decimal::FromInteger(kind.sign);
    const bool includeTax = PostingValues::Flag(m_head->FieldByName(S("IncludeTax")).Value());
    int itemSeries = 20000;
    int directSeries = 80000;
    if (!m_billingFields)
        m_billingFields = std::make_shared<BillingFields>();
    BillingFields& fields = *m_billingFields;
    EachRow(m_lines, [&](ClientDataSet& row) {
        fields.Of(row);
        // A field the billing cannot do without (a missing one fails with
        // the dataset's missing-field error); an empty value reads as 0.
        const auto Amount = [&](BillingField f) { return AmountOf(fields[f]); };
        const auto IntOf = [&](BillingField f) {
            const Field& field = fields[f];
            return field.IsNull() ? 0 : field.AsInteger();
        };
        const auto ValueOf = [&](BillingField f) { return fields[f].Value(); };
        int b = 0;
        row.Edit();
        // A debit on the located account from the item series, in group 1.
        const auto itemDebit = [&](const Decimal& amount, const Decimal& qty, const Decimal& price) {
            return Append(Line(itemSeries++, Side::Debit, s * amount, 1).From(row, s * qty, price).Against(pa));
        };

        // 2. Input tax.
        const Decimal taxSum = Amount(BTaxSum);
        if (includeTax && !taxSum.IsZero())
            TaxLine(row, s * taxSum, s * Amount(BItTotal), pa, taxSeries, "' 的采购税种，记账失败！", "未设置税目 - '");

        // 3. The line's rounded cost and its posting-account set.
        m_engine.RoundLineCost();
        m_engine.LocatePartAcctConfig(QString(), QString());

        const int baseType = IntOf(BBaseType);
        const int baseTypeWH = IntOf(BBaseTypeWH);
        const bool opening = kind.openingBases && baseType == 3312;
        const bool rebook =
            m_engine.ReReceipt && (baseType == kind.receivedType || baseTypeWH == kind.receivedType || opening);
        const Decimal factCost = Amount(BFactCost);
        const Decimal open = Amount(BOpenSum) + Amount(BOpenDistrbSum);
        const Decimal openQty = Amount(BOpenQty);
        // Each amount read once (the steps below share them).
        const Decimal baseTotal = Amount(BBaseTotal);
        const Decimal base = baseTotal + Amount(BBaseDistrbSum);
        const Decimal baseQty = Amount(BBaseQty);
        const Decimal exchRate = Amount(BExchRate);
        const Decimal linePrice = Amount(BPrice) * exchRate;
        const Decimal factQty = Amount(BFactQty);

        // 4.1 Inventory: the cost neither in transit nor (standard) booked by the base.
        const Decimal a1 = rebook ? factCost - open : factCost - open - base;
        const Decimal q1 = rebook ? factQty - openQty : factQty - openQty - baseQty;
        if (!a1.IsZero()) {
            SetAccount(PostingHandles::PStock, "' 的存货资产科目，记账失败！");
            b = itemDebit(a1, q1, UnitPrice(a1, q1, linePrice));
        }

        // 4.2 The base document's booking, taken over (standard branch).
        if (!rebook && !base.IsZero() && !(kind.openingBases && baseType == 3301)) {
            const QString missing = QStringLiteral("科目表中未查找到");
            int acct = 0;
            if (opening)
                acct = SetAccount(PostingHandles::PAllocationCosts, "' 的暂估入库科目，记账失败！");
            else if (baseType == kind.receivedType)
                acct = LineAccount(ValueOf(BBaseCreditAcctID), missing, "' 的已记账暂估入库科目，记账失败！");
            else
                acct = LineAccount(ValueOf(BBaseDebitAcctID), missing, "' 的已记账采购在途科目，记账失败！");
            itemDebit(base, baseQty, UnitPrice(base, baseQty, Amount(BBaseItPrice)));
            if (b == 0)
                b = acct;
        }

        // 4.3 Goods in transit.
        if (!open.IsZero()) {
            SetAccount(PostingHandles::POnTheWay, "' 的存货在途科目，记账失败！");
            b = itemDebit(open, openQty, UnitPrice(open, openQty, linePrice));
        }

        // 4.4 Re-booking: the base receipt's entry again with negated amounts.
        const Decimal a4 = -(s * baseTotal);
        if (rebook && !a4.IsZero()) {
            const Decimal q4 = -(s * baseQty);
            const Decimal price = UnitPrice(a4, q4, Amount(BBaseItPrice) * exchRate);
            const QString missing = QStringLiteral("科目表中未查找到采购账单");
            if (opening)
                SetAccount(PostingHandles::PAllocationCosts, "' 的暂估入库科目，记账失败！");
            else
                LineAccount(ValueOf(BBaseCreditAcctID), missing, "' 已记账暂估入库科目，记账失败！");
            Append(Line(itemSeries++ + kind.reversalCreditOffset, Side::Credit, a4, 0)
                       .From(row, q4, price)
                       .Against(ValueOf(BBaseDebitAcctID)));
            if (opening)
                SetAccount(PostingHandles::PStock, "' 的存货资产科目，记账失败！");
            else
                LineAccount(ValueOf(BBaseDebitAcctID), missing, "' 已记账存货资产科目，记账失败！");
            Append(Line(itemSeries++, Side::Debit, a4, 0).From(row, q4, price).Against(ValueOf(BBaseCreditAcctID)));
        }

        // 5. The account the line's cost went to.
        fields[BDebitAcctID].SetAsInteger(b);

        // 6. Goods shipped directly to a customer: cost of sales against inventory.
        const Decimal customerQty = Amount(BCustomerQty);
        if (kind.directShipment && !customerQty.IsZero()) {
            const Decimal qty = Amount(BQty);
            Decimal a = factCost - open;
            Decimal q = customerQty;
            if (qty == customerQty) {
                a = factCost;
                q = factQty;
            } else if (openQty.IsZero()) {
                if (qty.IsZero())
                    Fail(QStringLiteral("单据 '%1' 的明细行 '%2' 数量为0，不能计算直运成本，记账失败！")
                             .arg(DocNum(), fields[BItDesc].AsString()));
                a = (linePrice * customerQty).Round(m_homeDigits) +
                    Decimal::Divide(Amount(BDistrbSum) * customerQty, qty, m_homeDigits);
            }
            const Decimal price = q.IsZero() ? Decimal() : Decimal::Divide(a, q, m_homeDigits);
            SetAccount(PostingHandles::PExpenses, "' 的销售成本科目，记账失败！");
            Append(Line(directSeries++, Side::Debit, a, 3).From(row, q, price));
            SetAccount(PostingHandles::PStock, "' 的存货资产记账科目，记账失败！");
            Append(Line(directSeries++ + 5000, Side::Credit, a, 3).From(row, q, price));
        }
        row.Post();
    });
}

namespace {
[[maybe_unused]] const bool registered = TPurPosting::Register();
} // namespace
