/*
 * Turns an inventory or production document into voucher lines, usually one credit and one debit
 * per document row. BuildRule picks a rule by type; the rule hands a step to WalkLines, which
 * opens each row for editing and places the posting-account set before calling it. The step
 * locates an account and then calls AppendLine, and that order is binding: AppendLine books on
 * whatever row cdsAcct stands on. The engine's datasets, the header and the current row are the
 * shared state, so a locate in one method decides what the next one writes. WriteTotals comes
 * last, when all rows have their lines.
 */
#include "client/docvouchers/InvPosting.h"

#include "client/docvouchers/DocPostingDM.h"
#include "client/docvouchers/PostingValues.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using PostingValues::Amount;
using PostingValues::S;
using PostingValues::TextOf;

// ---------------------------------------------------------------- helpers

namespace {

// The field's value as an exact decimal (null 0); a missing field fails
// with the dataset's missing-field error.
// A value of the voucher line being made, from a field of a row.
void Copy(TDocPosting& engine, const char* toField, const ClientDataSet& from, const char* fromField)
{
    // The value goes through the engine's SetLineValue and not straight into the field, because
    // the line is still a draft; Desc reads the same draft back through LineValue.
    engine.SetLineValue(engine.cdsVIt.FieldByName(S(toField)), from.FieldByName(S(fromField)).Value());
}

// The series of a rule, each advanced by one per line of its kind.
struct Series {
    // Series(60000) gives 60000 on the first Take, 60001 on the second. Each rule makes its series
    // afresh, so numbering restarts with every document.
    explicit Series(int start) : next(start) {}
    int Take() { return next++; }
    int next;
};

} // namespace

// ------------------------------------------------- the paired-line members

struct TInvPosting::PairMember {
    // Where a side's account comes from: DocType is the header's DocTypeAcctID, Allocation the
    // row's JrnlAcctID, and the other three are columns of the item's posting-account set
    // (ColumnOf).
    enum class Account { DocType, Stock, MBaseCost, MBaseOCost, Allocation };
    struct Booking {
        Account account;
        const char* suffix;   // of the item message (UTF-8); none for the document type
        int start;            // first number of the side's series
    };
    int objType;
    bool roundPost;        // RoundLinePost on every row first
    Booking credit;
    Booking debit;
    // With -1 a row's PostTotal of 120 is booked as -120 on both sides; the sides themselves do
    // not swap, so the two lines still balance.
    int sign;              // of the amount, ItTotalFC and the quantity
    const char* totalFC;   // the row's column of ItTotalFC
    bool zeroQty;          // the lines carry quantity 0
    bool groupZero;        // ItGroupIndex set to 0 (else InitVoucherLine's)
    // A non-null word also switches on the check of the document type's account and the write of
    // the header's DocAcctID in BuildPairs. A member that books on DocType must therefore have
    // one.
    const char* docKind;   // the document type's word in its messages; none without one
};

namespace {

using Member = TInvPosting::PairMember;
using A = Member::Account;

// Each suffix starts with the quote that closes the item name FailItem opens, so a new one must
// begin the same way. The bytes are UTF-8 and are decoded there.
constexpr const char* StockBooked = "' 的存货记账科目，记账失败！";
constexpr const char* StockAsset = "' 的存货资产科目，记账失败！";
constexpr const char* ProductionCost = "' 的存货生产成本科目，记账失败！";

const Member OtherReceipt{3511, false, {A::DocType, nullptr, 60000}, {A::Stock, StockBooked, 10},
                          1, "PostTotal", false, false, "入库单"};
const Member OtherIssue{3521, false, {A::Stock, StockBooked, 60000}, {A::DocType, nullptr, 10},
                        1, "PostTotal", false, false, "出库单"};
const Member ProductionReturn{3516, false, {A::Stock, StockBooked, 60000}, {A::MBaseOCost, ProductionCost, 10},
                              -1, "PostTotal", false, false, nullptr};
const Member ProductReceipt{3517, false, {A::MBaseCost, ProductionCost, 60000}, {A::Stock, StockBooked, 10},
                            1, "PostTotal", false, false, nullptr};
const Member ProductionIssue{3526, false, {A::Stock, StockBooked, 60000}, {A::MBaseOCost, ProductionCost, 10},
                             1, "PostTotal", false, false, nullptr};
const Member CostAllocation{3506, true, {A::Allocation, "' 的分摊科目，记账失败！", 10000}, {A::Stock, StockAsset, 10},
                            1, "PostTotalFC", true, true, nullptr};

// Answers null for DocType and Allocation, which have no column; the locate step in BuildPairs
// handles both before it gets here.
const char* ColumnOf(A account)
{
    switch (account) {
    case A::Stock:
        return "Stock";
    case A::MBaseCost:
        return "MBaseCost";
    case A::MBaseOCost:
        return "MBaseOCost";
    default:
        return nullptr;
    }
}

} // namespace

// ------------------------------------------------------------- the object

TInvPosting::TInvPosting(TDocPosting& engine) : TPostingRuleBase(engine) {}

bool TInvPosting::Register()
{
    return RegisterRules<TInvPosting>(PostingRules::Kind::Inventory);
}

// A type that is not in the table falls out of the loop and leaves the voucher untouched, without
// an error.
void TInvPosting::BuildRule(int type)
{
    using Rule = void (TInvPosting::*)();
    static constexpr std::pair<int, Rule> Rules[] = {
        {3503, &TInvPosting::BuildTransfer},         {3504, &TInvPosting::BuildStockCount},
        {3505, &TInvPosting::BuildFormConversion},   {3506, &TInvPosting::BuildCostAllocation},
        {3511, &TInvPosting::BuildOtherReceipt},     {3516, &TInvPosting::BuildProductionReturn},
        {3517, &TInvPosting::BuildProductReceipt},   {3521, &TInvPosting::BuildOtherIssue},
        {3526, &TInvPosting::BuildProductionIssue},
    };
    for (const auto& [objType, rule] : Rules) {
        if (objType != type)
            continue;
        // Tested only after a type has matched, so a document this class does not handle may come
        // without lines. The rules dereference m_lines unchecked and rely on this test.
        if (!m_lines)
            throw platform::Error(QStringLiteral("单据 - '") + DocNum() + QStringLiteral("' 没有明细行数据，记账失败！"));
        (this->*rule)();
        return;
    }
}

void TInvPosting::BuildCostAllocation()
{
    BuildPairs(CostAllocation);
}

void TInvPosting::BuildOtherReceipt()
{
    BuildPairs(OtherReceipt);
}

void TInvPosting::BuildProductionReturn()
{
    BuildPairs(ProductionReturn);
}

void TInvPosting::BuildProductReceipt()
{
    BuildPairs(ProductReceipt);
}

void TInvPosting::BuildOtherIssue()
{
    BuildPairs(OtherIssue);
}

void TInvPosting::BuildProductionIssue()
{
    BuildPairs(ProductionIssue);
}

// ------------------------------------------------------------ the recipe

void TInvPosting::FailItem(const char* suffix) const
{
    throw platform::Error(QStringLiteral("未设置") + m_engine.ItemCaption() + QStringLiteral(" - '") +
                          TextOf(*m_lines, "ItDesc") + QString::fromUtf8(suffix));
}

// Reads the set the engine last located, so LocatePartAcctConfig must have run for this row. On
// success cdsAcct stands on the account, ready for AppendLine.
void TInvPosting::LocateSetAccount(const char* column, const char* suffix)
{
    if (!LocateAccount(m_engine.cdsPartAcctConfig.FieldByName(S(column)).Value()))
        FailItem(suffix);
}

// The step runs while the row is in edit state, which lets AppendLine write the account IDs into
// it; the single post afterwards stores these together with the rounded costs. A step must not
// post or move the rows itself. If it throws, the walk ends before that row's post.
template <class Step>
void TInvPosting::WalkLines(bool roundPost, Step&& step)
{
    ClientDataSet& lines = *m_lines;
    const int recNo = lines.RecNo();
    lines.First();
    while (!lines.Eof()) {
        PostingValues::EnsureEdit(lines);
        if (roundPost)
            m_engine.RoundLinePost();
        // Repeated for every row, since the item changes and since a transfer's step leaves the
        // set on the destination's accounts.
        m_engine.LocatePartAcctConfig(QString(), QString());
        step();
        lines.Post();
        lines.Next();
    }
    // Restores the caller's position; a record number of 0 or less names no row to go back to.
    if (recNo > 0)
        lines.SetRecNo(recNo);
}

// Must run after InitVoucherLine, whose currency it may replace, and while cdsAcct is still on the
// line's account, whose QtyEnter and ACItemFormat decide what is copied.
void TInvPosting::FillLineFromSource(const Decimal& qty)
{
    ClientDataSet& it = m_engine.cdsVIt;
    ClientDataSet& acct = m_engine.cdsAcct;
    ClientDataSet& head = *m_head;
    ClientDataSet& row = *m_lines;
    // 1. Currency: the row's, or what the account's own currency gave.
    const QString cur = TextOf(row, "ItCur");
    if (m_engine.CheckAcctCurrency(cur)) {
        m_engine.SetLineValue(it.FieldByName(S("ItCur")), Variant(cur));
        Copy(m_engine, "ExchRate", row, "ExchRate");
        SetLineDigits(row.FieldByName(S("DeciDigit")).AsInteger());
    }
    // 2., 3. Reference and project.
    Copy(m_engine, "Ref1", head, "DocNum");
    // Project is optional in the row; FieldByName would raise an error where FindField answers
    // null. The customer and supplier tests on the header below work the same way.
    if (row.FindField(S("Project")))
        Copy(m_engine, "Project", row, "Project");
    // 4. Quantity and price, unrounded and not converted.
    if (PostingValues::Flag(acct.FieldByName(S("QtyEnter")).Value())) {
        Copy(m_engine, "UMCode", row, "UMCode");
        m_engine.StoreLineAmount(it.FieldByName(S("Qty")), qty);
        m_engine.StoreLineAmount(it.FieldByName(S("Price")), Amount(row, "PostPrice"));
    }
    // 5. Check items of the account's format; the row's site wins over
    // the header's.
    const QString format = acct.FieldByName(S("ACItemFormat")).AsString();
    if (format.contains(S("C:")) && head.FindField(S("CustomerID")))
        Copy(m_engine, "CustomerID", head, "CustomerID");
    if (format.contains(S("S:")) && head.FindField(S("SupplierID")))
        Copy(m_engine, "SupplierID", head, "SupplierID");
    if (format.contains(S("P:")))
        Copy(m_engine, "PartID", row, "PartID");
    if (format.contains(S("FT:")))
        Copy(m_engine, "FTCode", head, "FTCode");
    // Has to follow the FT: step. With a format holding both FT: and W:, the header's FTCode is
    // written first and then overwritten by the row's.
    if (format.contains(S("W:"))) {
        Copy(m_engine, "FTCode", row, "FTCode");
        Copy(m_engine, "WHCode", row, "WHCode");
    }
    // 6. Description.
    m_engine.SetLineValue(it.FieldByName(S("ItDesc")), Variant(GetLineDesc()));
}

// Builds a text such as "1405 - Stock/F1 - W2 - Main/P100 - Bolt": account, then site and
// warehouse, then item. What appears depends on the values already in the draft line and not on
// the account's format, so the check items must be filled in first.
QString TInvPosting::Desc(bool destination) const
{
    const ClientDataSet& it = m_engine.cdsVIt;
    const ClientDataSet& acct = m_engine.cdsAcct;
    const ClientDataSet& head = *m_head;
    const ClientDataSet& row = *m_lines;
    const auto sep = QStringLiteral(" - ");
    QString desc = TextOf(acct, "AcctCode") + sep + TextOf(acct, "FullName");
    // The line being made, as its draft holds it.
    const auto line = [&](const char* name) { return m_engine.LineValue(&it.FieldByName(S(name))); };
    if (line("CustomerID").ToInt() > 0)
        desc += u'/' + TextOf(head, "CustCode") + sep + TextOf(head, "SourceName");
    if (line("SupplierID").ToInt() > 0)
        desc += u'/' + TextOf(head, "SuppCode") + sep + TextOf(head, "SourceName");
    // A warehouse brings its site along from the row; the header's site is named only when the
    // line has no warehouse, so a site never appears twice.
    if (!line("WHCode").ToString().isEmpty()) {
        if (destination)
            desc += u'/' + TextOf(row, "ToFTCode") + sep + TextOf(row, "ToWHCode") + sep + TextOf(row, "ToWHName");
        else
            desc += u'/' + TextOf(row, "FTCode") + sep + TextOf(row, "WHCode") + sep + TextOf(row, "WHName");
    } else if (!line("FTCode").ToString().isEmpty()) {
        desc += u'/' + TextOf(head, destination ? "ToFTCode" : "FTCode");
    }
    if (line("PartID").ToInt() > 0)
        desc += u'/' + TextOf(row, "PartCode") + sep + TextOf(row, "ItDesc");
    return desc;
}

QString TInvPosting::GetLineDesc() const
{
    return Desc(false);
}

QString TInvPosting::GetTransferInDesc() const
{
    return Desc(true);
}

// The account must be located beforehand and the row must be in edit state. Number first, then the
// engine's defaults, then the row's values, then group and amounts: later steps overwrite earlier
// ones.
void TInvPosting::AppendLine(int number, const Decimal& qty, int group, Side side, const Decimal& amount,
                             const Decimal& totalFC, bool transferIn)
{
    ClientDataSet& it = m_engine.cdsVIt;
    ClientDataSet& row = *m_lines;
    // Kept from the start, so the row receives the account this line was opened on.
    const Variant acctID = m_engine.cdsAcct.FieldByName(S("AcctID")).Value();
    m_engine.BeginLine();
    m_engine.SetLineValue(it.FieldByName(S("ItNum")), Variant(number));
    m_engine.InitVoucherLine();
    FillLineFromSource(qty);
    // FillLineFromSource has just written the source's site and warehouse; these are replaced, and
    // the description is built a second time because the first one named the source.
    if (transferIn) {
        // The receiving line names the destination site and warehouse.
        const QString format = m_engine.cdsAcct.FieldByName(S("ACItemFormat")).AsString();
        if (format.contains(S("FT:")))
            Copy(m_engine, "FTCode", *m_head, "ToFTCode");
        if (format.contains(S("W:"))) {
            Copy(m_engine, "FTCode", row, "ToFTCode");
            Copy(m_engine, "WHCode", row, "ToWHCode");
        }
        m_engine.SetLineValue(it.FieldByName(S("ItDesc")), Variant(GetTransferInDesc()));
    }
    // A group of -1 keeps what InitVoucherLine set; 0 is a real group and is written.
    if (group >= 0)
        m_engine.SetLineValue(it.FieldByName(S("ItGroupIndex")), Variant(group));
    m_engine.StoreLineAmount(it.FieldByName(side == Side::Debit ? S("ItDebit") : S("ItCredit")), amount);
    m_engine.StoreLineAmount(it.FieldByName(S("ItTotalFC")), totalFC);
    m_engine.PostLine();
    row.FieldByName(side == Side::Debit ? S("DebitAcctID") : S("CreditAcctID")).SetValue(acctID);
}

void TInvPosting::WriteTotals()
{
    // The merge may replace the line dataset's fields, so none may be held across it; the loop
    // below looks ItDebit up by name afterwards.
    m_engine.MergeVoucherLines();
    ClientDataSet& it = m_engine.cdsVIt;
    Decimal debit;
    for (it.First(); !it.Eof(); it.Next())
        debit += Amount(it, "ItDebit");
    ClientDataSet& v = m_engine.cdsV;
    v.Edit();
    PostingValues::Store(v.FieldByName(S("DocCredit")), debit);
    PostingValues::Store(v.FieldByName(S("DocDebit")), debit);
    v.Post();
}

// ------------------------------------------------------- the paired rule

void TInvPosting::BuildPairs(const PairMember& member)
{
    ClientDataSet& head = *m_head;
    ClientDataSet& row = *m_lines;
    // The account is read once, before the header is edited; members without a document type get
    // an empty Variant that is never looked at.
    const Variant docTypeAcct = member.docKind ? head.FieldByName(S("DocTypeAcctID")).Value() : Variant();
    // The verb opens the message and tells the two failures apart: no account set on the document
    // type, or an account set that is not in the chart.
    const auto docTypeFail = [&](const char* verb) {
        throw platform::Error(QString::fromUtf8(verb) + QString::fromUtf8(member.docKind) +
                              QStringLiteral("凭证类别 - '") + TextOf(head, "DocTypeDesc") +
                              QStringLiteral("' 的记账科目，记账失败！"));
    };
    if (member.docKind) {
        // The document type's account is checked before anything changes.
        if (Decimal::FromVariant(docTypeAcct).Sign() <= 0)
            docTypeFail("未设定");
        if (!LocateAccount(docTypeAcct))
            docTypeFail("未查找到");
        PostingValues::EnsureEdit(head);
        head.FieldByName(S("DocAcctID")).SetValue(docTypeAcct);
        head.Post();
    }
    // Needed before every AppendLine, even for the fixed document type account, because locating
    // the other side's account has moved cdsAcct away from it.
    const auto locate = [&](const PairMember::Booking& booking) {
        switch (booking.account) {
        case A::DocType:
            if (!LocateAccount(docTypeAcct))
                docTypeFail("未查找到");
            break;
        case A::Allocation:
            if (!LocateAccount(row.FieldByName(S("JrnlAcctID")).Value()))
                FailItem(booking.suffix);
            break;
        default:
            LocateSetAccount(ColumnOf(booking.account), booking.suffix);
        }
    };
    const Decimal sign = Decimal::FromInteger(member.sign);
    // Zero puts all lines of the document into one group; -1 leaves the group to the engine.
    const int group = member.groupZero ? 0 : -1;
    Series credits(member.credit.start), debits(member.debit.start);
    WalkLines(member.roundPost, [&] {
        // Read inside the step, after WalkLines has rounded the row when the member asks for it;
        // read earlier, the values would be the unrounded ones.
        const Decimal amount = sign * Amount(row, "PostTotal");
        const Decimal totalFC = sign * Amount(row, member.totalFC);
        const Decimal qty = member.zeroQty ? Decimal() : sign * Amount(row, "Qty");
        // Both sides take the same amount, so each row balances by itself. The third row of an
        // other receipt, for example, gets credit 60002 and debit 12.
        locate(member.credit);
        AppendLine(credits.Take(), qty, group, Side::Credit, amount, totalFC);
        locate(member.debit);
        AppendLine(debits.Take(), qty, group, Side::Debit, amount, totalFC);
    });
    WriteTotals();
}

// -------------------------------------- transfers, counts, conversions

void TInvPosting::BuildTransfer()
{
    ClientDataSet& row = *m_lines;
    Series issues(60000), receipts(10);
    WalkLines(true, [&] {
        const Decimal qty = Amount(row, "Qty");
        const Decimal total = Amount(row, "PostTotal");
        const Decimal totalFC = Amount(row, "PostTotalFC");
        LocateSetAccount("Stock", StockBooked);
        AppendLine(issues.Take(), qty, -1, Side::Credit, total, totalFC);
        // The same item under the destination site's account case.
        m_engine.LocatePartAcctConfig(TextOf(row, "ToFTAcctCase"), TextOf(row, "ToFTCode"));
        // The column is the same as for the issue, but the set is now the destination's, so the
        // two lines may book on different accounts.
        LocateSetAccount("Stock", StockBooked);
        AppendLine(receipts.Take(), qty, -1, Side::Debit, total, totalFC, true);
    });
    WriteTotals();
}

void TInvPosting::BuildStockCount()
{
    ClientDataSet& row = *m_lines;
    // Four series keep the kinds of line apart by number. A first gain of 5 gets credit 10000 and
    // debit 10; a first loss gets debit 30000 and credit 50000.
    Series stockIn(10), gains(10000), losses(30000), stockOut(50000);
    WalkLines(true, [&] {
        const Decimal qty = Amount(row, "Qty");
        const Decimal total = Amount(row, "PostTotal");
        const Decimal totalFC = Amount(row, "PostTotalFC");
        // Gains go to group 0 and losses to group 1. A row without a difference makes no line and
        // leaves its account IDs as they were.
        if (qty.Sign() > 0) {
            LocateSetAccount("Increasing", "' 的盘点收益科目，记账失败！");
            AppendLine(gains.Take(), qty, 0, Side::Credit, total, totalFC);
            LocateSetAccount("Stock", StockAsset);
            AppendLine(stockIn.Take(), qty, 0, Side::Debit, total, totalFC);
        } else if (qty.Sign() < 0) {
            LocateSetAccount("Decreasing", "' 的盘点损失科目，记账失败！");
            // A loss is stored with negative figures and booked with positive ones: quantity -3
            // and total -30 become 3 and 30 on both sides.
            AppendLine(losses.Take(), -qty, 1, Side::Debit, -total, -totalFC);
            LocateSetAccount("Stock", StockAsset);
            AppendLine(stockOut.Take(), -qty, 1, Side::Credit, -total, -totalFC);
        }
    });
    WriteTotals();
}

void TInvPosting::BuildFormConversion()
{
    ClientDataSet& row = *m_lines;
    Series consumed(10000), produced(10);
    WalkLines(true, [&] {
        const Decimal qty = Amount(row, "Qty");
        const Decimal total = Amount(row, "PostTotal");
        LocateSetAccount("Stock", StockBooked);
        // A C row is credited with its total negated, so a stored -80 becomes a credit of 80;
        // other rows are debited as stored. Rows do not balance singly here, only the document as
        // a whole can. ItTotalFC takes the same PostTotal, not PostTotalFC.
        if (TextOf(row, "Builtup") == u"C")
            AppendLine(consumed.Take(), qty, -1, Side::Credit, -total, -total);
        else
            AppendLine(produced.Take(), qty, -1, Side::Debit, total, total);
    });
    WriteTotals();
}

namespace {
// Registration happens while this variable is initialised at program start; its value is not read
// again, hence maybe_unused.
[[maybe_unused]] const bool registered = TInvPosting::Register();
} // namespace
