/*
 * Builds the GL voucher lines of finance documents, object types 2202 to 2309. BuildRule picks a
 * Build method by type, and that method hands a constant table of accounts, sides and number
 * series to one of five shared recipes. A recipe makes each line in the same order: locate the
 * account in cdsAcct, open the line, fill it from its source row, set the amounts, post it. The
 * cdsAcct cursor and the engine's current line are shared state, so an account must be located
 * right before its line is opened, and again after another look-up has moved the cursor. A recipe
 * that builds lines ends by merging them and writing the header's totals; a step that can't be
 * done calls Fail with a text for the user.
 */
#include "client/docvouchers/FinPosting.h"

#include "client/docvouchers/DocPostingDM.h"
#include "client/docvouchers/PostingHandles.h"
#include "client/docvouchers/PostingValues.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

#include <array>
#include <memory>
#include <utility>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using PostingValues::Amount;
using PostingValues::IntOf;
using PostingValues::S;
using PostingValues::TextOf;

// ---------------------------------------------------------------- helpers

namespace {

// The tables below hold their texts as char literals, so the literals must reach the program
// encoded as UTF-8 for the messages to read correctly.
QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Visits every row of a source dataset (none for a null or closed one) and
// puts its cursor back on the row it stood on, also when a step fails.
class RowWalk {
public:
    // A null or closed dataset is stored as null here, so Each and the destructor need only one
    // test and a document without lines or fees simply gives no rows.
    explicit RowWalk(ClientDataSet* ds) : m_ds(ds && ds->Active() ? ds : nullptr), m_recNo(m_ds ? m_ds->RecNo() : -1) {}
    ~RowWalk()
    {
        // A position outside 1 to RecordCount, from a set that was empty or has shrunk, is left
        // alone. The recipes hold the walk as a local, so the cursor goes back when the recipe
        // ends, not when Each returns.
        if (m_ds && m_recNo > 0 && m_recNo <= m_ds->RecordCount())
            m_ds->SetRecNo(m_recNo);
    }
    // Not copyable, since each copy would move the cursor again when it is destroyed.
    RowWalk(const RowWalk&) = delete;
    RowWalk& operator=(const RowWalk&) = delete;

    template <class Step>
    void Each(Step&& step)
    {
        if (!m_ds)
            return;
        // The step gets the dataset itself, standing on the current row. A step that moved this
        // cursor would change which row comes next, so steps only read from it.
        for (m_ds->First(); !m_ds->Eof(); m_ds->Next())
            step(*m_ds);
    }

private:
    ClientDataSet* m_ds;
    int m_recNo;
};

} // namespace

// ------------------------------------------------------ the member tables

// Payments, receipts and refunds: one bank line for the document total,
// a line per document line, a pair per cash discount, a line per fee row.
struct TFinPosting::Payment {
    // How the bank line's ItTotalFC is found. FromHome divides DocTotal by the line's rate;
    // Convert takes DocTotalFC times DocRate and divides that by the line's rate; CopyOrConvert
    // copies DocTotalFC when the line has the document's currency and converts otherwise. With
    // DocTotal 700, DocTotalFC 100 and DocRate 7, a line at rate 7 gets 100 and a line at rate 1
    // gets 700.
    enum class BankFC { FromHome, Convert, CopyOrConvert };
    const char* docAcctSuffix;   // of M1 and M2
    int bankNumber;
    Side bankSide;
    BankFC bankFC;
    // Searched for in the money account's ACItemFormat; partnerField is copied to the bank line
    // only when the format contains it.
    const char* partnerItem;     // "S:" or "C:"
    const char* partnerField;    // SupplierID or CustomerID
    const char* lineMissing;     // prefix of M3
    // When it is 0 UpdateOrderAccount is never reached, which is why orderTable may then be null.
    int orderType;               // BaseType whose order takes the line's account (0: none)
    const char* orderTable;
    // First ItNum of the document lines; each further line counts up by one. The series of one
    // table must lie far enough apart not to run into each other, because PointDiscountAt finds a
    // line by its number.
    int lineSeries;
    Side lineSide;
    int discountSkippedFor;      // BaseType without discount lines (0: never)
    const char* discountField;
    const char* discountMissing; // M4
    const char* discountText;
    int discountSeries;
    int counterSeries;           // the counterpart is on the other side
    bool exchangeCheck;
    const char* feeField;
    const char* caption;
    int feeSeries;
    Side feeSide;
};

// Write-offs: a line per document line on its own account, side and sign
// from ReTag, the line's side and the written-off type's group.
struct TFinPosting::WriteOff {
    // Start of the error text; the line's BaseRef and a common ending are added to it.
    const char* lineMissing;
};

// Expenditure and income: a bank line for the total, a line per document
// line on the other side.
struct TFinPosting::Cashbook {
    const char* docAcctSuffix;
    Side bankSide;
    const char* lineMissing;
};

// Settlements: the settling credit against the settled bills, discounts,
// taxes and fees, and a difference line that balances the voucher.
struct TFinPosting::Settlement {
    // The cdsGLAcct field with the account used when the header names none, and for a settled line
    // that is not one of billTypes and has no account of its own.
    const char* advanceField;
    const char* advanceMissing;
    Side settleSide;
    // A line of any other type is handled as an order: it may lack an account, and then gets the
    // advance account.
    int billTypes[2];            // bills located by the line's own account
    const char* orderTable;
    // Has to be one of billTypes, because the discount's counterpart is booked on the bill's own
    // account, which only those types are sure to have at that point.
    int discountType;
    const char* discountField;
    const char* discountMissing;
    const char* differenceField;
    const char* differenceMissing;
};

// Deposits and withdrawals: a pair of lines moving an amount between the
// bank account and the other account, per line (held funds) or for the
// header's total.
struct TFinPosting::Deposit {
    // True books a pair for every document line from ItTotal; false books one pair from the
    // header's DocTotal.
    bool perLine;
    Side bankSide;
};

// ------------------------------------------------------------- the object

TFinPosting::TFinPosting(TDocPosting& engine) : TPostingRuleBase(engine) {}

// Returns a value so that a namespace-scope constant can run the registration while the program
// loads.
bool TFinPosting::Register()
{
    return RegisterRules<TFinPosting>(PostingRules::Kind::Finance);
}

// Fills the open line from a source row and then lets the source's own RefNum, TrnsEntry and
// TrnsObjType replace the reference fields, which is why this comes after FillVoucherLine. The
// source must stand on the wanted row, and the line must have been opened on its account.
void TFinPosting::FillLineFromSource(ClientDataSet& src)
{
    m_engine.FillVoucherLine(&src, false, Decimal(), Decimal());
    // The three source fields are looked up again only when the dataset or its layout changes; the
    // pointers belong to one layout and must not be used with another.
    if (m_refs.ds != &src || m_refs.generation != src.FieldsGeneration()) {
        m_refs.ds = &src;
        m_refs.generation = src.FieldsGeneration();
        m_refs.fields[0] = src.FindField(S("RefNum"));
        m_refs.fields[1] = src.FindField(S("TrnsEntry"));
        m_refs.fields[2] = src.FindField(S("TrnsObjType"));
    }
    ClientDataSet& it = m_engine.cdsVIt;
    const std::pair<Field*, const char*> targets[3] = {
        {m_line.ref2, "Ref2"}, {m_line.refEntry, "RefEntry"}, {m_line.refObjType, "RefObjType"}};
    for (int i = 0; i < 3; ++i) {
        // A source without the field leaves what the line already holds. A source that has it
        // writes its value even when that is null.
        if (const Field* f = m_refs.fields[i]) {
            const auto& [to, name] = targets[i];
            // A reference field cdsVIt lacks matters only when a source supplies a value for it;
            // FieldByName then raises the error that FindLineFields did not.
            m_engine.SetLineValue(to ? *to : it.FieldByName(S(name)), f->Value());
        }
    }
}

// ---------------------------------------------------------------- members

namespace {

using Side = TFinPosting::Side;
using Payment = TFinPosting::Payment;

// The fields of a payment's document lines the recipe reads, looked up
// once per layout.
enum PayLine : std::size_t {
    // The order must match kPayLineNames, as each constant is the index of its name. A constant
    // added without its name would leave a null pointer at the end of the array.
    PItAcctID, PBaseRef, PBaseType, PBaseEntry, PItExplanation, PBaseCur, PItDocTotal, PItDocTotalFC, PItDocExchRate,
    PItTotal, PItTotalFC, PItCur, PExchRate, PDiscSumFC, PDiscSum, PBaseExchRate, PBaseGain, PayLineCount
};
const std::array<const char*, PayLineCount> kPayLineNames{
    "ItAcctID", "BaseRef", "BaseType", "BaseEntry", "ItExplanation", "BaseCur", "ItDocTotal", "ItDocTotalFC",
    "ItDocExchRate", "ItTotal", "ItTotalFC", "ItCur", "ExchRate", "DiscSumFC", "DiscSum", "BaseExchRate", "BaseGain"};

// The initialisers are positional and follow the members of Payment. Debit lines have the lower
// numbers: document lines from 10000 and discount counterparts from 20000, then the credits with
// fees from 30000, discounts from 40000 and the bank at 91000. Lines of BaseType 3301 write their
// account to the order and book no discount.
const Payment PurPayment{"' 的付款记账科目，记账失败！", 91000, Side::Credit, Payment::BankFC::FromHome, "S:",
                         "SupplierID", "未查找到采购付款行 - '", 3301, "T0330100", 10000, Side::Debit, 3301,
                         "PurCashDiscount", "未设置采购折扣支出记账科目，记账失败！", "采购付款折扣", 40000, 20000,
                         true, "Revenue", "采购付款", 30000, Side::Credit};
// Here the bank is debited, so it comes first with number 1, followed by the debited discounts and
// fees; the credited document lines start at 30000 and the counterparts at 40000.
const Payment SalReceipt{"' 的收款记账科目，记账失败！", 1, Side::Debit, Payment::BankFC::Convert, "C:",
                         "CustomerID", "未查找到销售收款行 - '", 8101, "T0810100", 30000, Side::Credit, 8101,
                         "SalCashDiscount", "未设置销售折扣支出记账科目，记账失败！", "销售收款折扣", 10000, 40000,
                         false, "Expenses", "销售收款", 20000, Side::Debit};
// No order type and no skipped type: no order is updated, and a line of whatever BaseType books
// its discount when it has one.
const Payment PurRefund{"' 的退款记账科目，记账失败！", 1, Side::Debit, Payment::BankFC::CopyOrConvert, "S:",
                        "SupplierID", "未查找到采购退款行 - '", 0, nullptr, 30000, Side::Credit, 0,
                        "PurCashDiscount", "未设置采购折扣支出记账科目，记账失败！", "采购退款折扣", 10000, 40000,
                        false, "Revenue", "采购退款", 20000, Side::Debit};
// The fees are credited like the bank and are numbered after it, from 92000.
const Payment SalRefund{"' 的退款记账科目，记账失败！", 91000, Side::Credit, Payment::BankFC::CopyOrConvert, "C:",
                        "CustomerID", "未查找到销售退款行 - '", 0, nullptr, 10000, Side::Debit, 0,
                        "SalCashDiscount", "未设置销售折扣支出记账科目，记账失败！", "销售退款折扣", 30000, 20000,
                        false, "Expenses", "销售退款", 92000, Side::Credit};

// The two write-offs differ only in their error text; side and sign come from the document's
// lines.
const TFinPosting::WriteOff PayableWriteOff{"未查找到应付冲销行 - '"};
const TFinPosting::WriteOff ReceivableWriteOff{"未查找到应收冲销行 - '"};

const TFinPosting::Cashbook Expenditure{"' 的付款记账科目，记账失败！", Side::Credit, "未查找到支付单帐户 - '"};
const TFinPosting::Cashbook Income{"' 的收款记账科目，记账失败！", Side::Debit, "未查找到收款单帐户 - '"};

// The settling line is credited, so bills, taxes and fees go to the debit side. The sales table
// below mirrors this.
const TFinPosting::Settlement PurSettlement{"PurAdvance",
                                            "未设置供应商订金资产帐户，记账失败！",
                                            Side::Credit,
                                            {3303, 3313},
                                            "T0330100",
                                            3303,
                                            "PurCashDiscount",
                                            "未设置采购折扣支出记账科目，记账失败！",
                                            "PurPostingDifference",
                                            "未查找到采购记账差异科目设置，记账失败！"};
const TFinPosting::Settlement SalSettlement{"SalAdvance",
                                            "未设置客户订金负债帐户，记账失败！",
                                            Side::Debit,
                                            {8103, 8113},
                                            "T0810100",
                                            8103,
                                            "SalCashDiscount",
                                            "未设置销售折扣支出记账科目，记账失败！",
                                            "SalPostingDifference",
                                            "未查找到销售记账差异科目设置，记账失败！"};

// bankSide is the side of BankAcctID; the account in DocAcctID takes the other side with the same
// amount.
const TFinPosting::Deposit HeldFundsDeposit{true, Side::Debit};
const TFinPosting::Deposit CashDeposit{false, Side::Debit};
const TFinPosting::Deposit CashWithdrawal{false, Side::Credit};

Side Other(Side side)
{
    return side == Side::Debit ? Side::Credit : Side::Debit;
}

// The sign group of a written-off document type: +1, -1, or 0 (none).
int WriteOffSign(int baseType)
{
    switch (baseType) {
    case 3313: case 3303: case 8107: case 2203: case 2302:
        // For this group a debit line takes the settled amount as it is and a credit line takes it
        // negated.
        return 1;
    case 8113: case 8103: case 2303: case 2202: case 3307:
        // The reverse of the group above: negated on the debit side, unchanged on the credit side.
        return -1;
    default:
        return 0;
    }
}

} // namespace

// ------------------------------------------------------------- dispatch

void TFinPosting::BuildRule(int type)
{
    // Maps an object type to its recipe. A type not listed here adds no lines and raises no error.
    switch (type) {
    case 2202: BuildPurPayment(); break;
    case 2203: BuildPurRefund(); break;
    case 2204: BuildExpenditure(); break;
    case 2205: BuildPurSettlement(); break;
    case 2206: BuildHeldFundsDeposit(); break;
    case 2207: BuildCashDeposit(); break;
    case 2208: BuildCashWithdrawal(); break;
    case 2209: BuildPayableWriteOff(); break;
    case 2302: BuildSalReceipt(); break;
    case 2303: BuildSalRefund(); break;
    case 2304: BuildIncome(); break;
    case 2305: BuildSalSettlement(); break;
    case 2309: BuildReceivableWriteOff(); break;
    default: break;
    }
}

void TFinPosting::BuildPurPayment() { BuildPayments(PurPayment); }
void TFinPosting::BuildPurRefund() { BuildPayments(PurRefund); }
void TFinPosting::BuildSalReceipt() { BuildPayments(SalReceipt); }
void TFinPosting::BuildSalRefund() { BuildPayments(SalRefund); }
void TFinPosting::BuildPayableWriteOff() { BuildWriteOff(PayableWriteOff); }
void TFinPosting::BuildReceivableWriteOff() { BuildWriteOff(ReceivableWriteOff); }
void TFinPosting::BuildExpenditure() { BuildCashbook(Expenditure); }
void TFinPosting::BuildIncome() { BuildCashbook(Income); }
void TFinPosting::BuildPurSettlement() { BuildSettlement(PurSettlement); }
void TFinPosting::BuildSalSettlement() { BuildSettlement(SalSettlement); }
void TFinPosting::BuildHeldFundsDeposit() { BuildDeposit(HeldFundsDeposit); }
void TFinPosting::BuildCashDeposit() { BuildDeposit(CashDeposit); }
void TFinPosting::BuildCashWithdrawal() { BuildDeposit(CashWithdrawal); }

// ------------------------------------------------------------- the recipe

void TFinPosting::FindLineFields()
{
    // Runs first in every recipe, because the line helpers use these pointers without testing
    // them. A missing field fails here, before any line is made.
    ClientDataSet& it = m_engine.cdsVIt;
    const auto field = [&](const char* name) { return &it.FieldByName(S(name)); };
    // Filled by position, so the order has to match the members of m_line; a swap would compile
    // and book into the wrong field.
    m_line = {field("ItNum"),    field("ItDebit"), field("ItCredit"),         field("ItTotalFC"),
              field("ItDebitFC"), field("ItCreditFC"), field("ExchRate"),     field("ItCur"),
              field("OffsettingAcctID"), field("ItAcctID"), field("ItExplanation")};
    // Looked up with FindField, so a layout without these three does not stop a document that
    // never fills them.
    m_line.ref2 = it.FindField(S("Ref2"));
    m_line.refEntry = it.FindField(S("RefEntry"));
    m_line.refObjType = it.FindField(S("RefObjType"));
    // Forgets the last source's fields, so the first line of this voucher looks them up again.
    m_refs = SourceRefs{};
}

void TFinPosting::OpenLine(int number)
{
    // BeginLine comes first so that the values written next go into the new line. InitVoucherLine
    // reads the row cdsAcct stands on, so the account must be located before this call.
    m_engine.BeginLine();
    m_engine.SetLineValue(*m_line.itNum, Variant(number));
    m_engine.InitVoucherLine();
}

void TFinPosting::SetAmount(Side side, const Decimal& amount)
{
    // Writes only the chosen side and leaves the other field untouched. The amount is in home
    // currency.
    m_engine.StoreLineAmount(side == Side::Debit ? *m_line.debit : *m_line.credit, amount);
}

void TFinPosting::SetTotalFC(const Decimal& value)
{
    m_engine.StoreLineAmount(*m_line.totalFC, value);
}

void TFinPosting::TagTotalFC(Side side)
{
    // Copies ItTotalFC as the line stores it, not the value handed in, so SetTotalFC must have run
    // before.
    m_engine.SetLineValue(*(side == Side::Debit ? m_line.debitFC : m_line.creditFC), m_engine.LineValue(m_line.totalFC));
}

// Goes through home currency: 100 at rate 7 is 700 home, which a line at rate 1 takes as 700 and a
// line at rate 3.5 as 200. The product is not rounded; only the division in FromHome rounds.
Decimal TFinPosting::Convert(const Decimal& fc, const Decimal& rate)
{
    return FromHome(fc * rate);
}

Decimal TFinPosting::FromHome(const Decimal& home)
{
    // The rate is the one already in the line, not the source's, so the line's currency and rate
    // must be set before an amount is converted. A zero or negative rate stops the posting instead
    // of reaching the division.
    const Decimal rate = m_engine.LineAmount(m_line.exchRate);
    if (rate.Sign() <= 0)
        Fail(QStringLiteral("单据 '%1' 的凭证分录汇率必须大于0，记账失败！").arg(DocNum()));
    return Decimal::Divide(home, rate, LineDigits());
}

bool TFinPosting::LineCurIs(const QString& cur) const
{
    // Tells whether the line kept the source's currency. If it did, callers copy the foreign
    // amount and avoid the rounding of a conversion.
    return m_engine.LineValue(m_line.itCur).ToString() == cur;
}

// Opens and fills a line from a source that carries its own home and foreign amounts. Filling must
// come before the amounts, since the currency test and the conversion read the line's currency and
// rate. The line is left open so the caller can add its offsetting account, and the caller must
// end it with PostLine.
void TFinPosting::BookOwnAmount(ClientDataSet& src, int number, Side side, const Decimal& home, const Decimal& fc,
                                const QString& cur)
{
    OpenLine(number);
    FillLineFromSource(src);
    SetAmount(side, home);
    SetTotalFC(LineCurIs(cur) ? fc : FromHome(home));
    TagTotalFC(side);
}

void TFinPosting::SetOffsetting(const Variant& acctID)
{
    m_engine.SetLineValue(*m_line.offsetting, acctID);
}

int TFinPosting::PostLine()
{
    // Read before the line is ended, because afterwards its values may no longer be at hand. The
    // returned id, 0 when the line has no account, is what other lines use as their offsetting
    // account.
    const Variant acct = m_engine.LineValue(m_line.acct);
    const int acctID = acct.IsEmpty() ? 0 : acct.ToInt();
    m_engine.PostLine();
    return acctID;
}

// ------------------------------------------------------------- look-ups

void TFinPosting::LocateDocAccount(const char* suffix)
{
    // An id of zero or less counts as not set and gets its own text, apart from an id the chart
    // does not contain. On return cdsAcct stands on the account.
    const Variant docAcct = m_head->FieldByName(S("DocAcctID")).Value();
    if (Decimal::FromVariant(docAcct).Sign() < 1)
        Fail(QStringLiteral("未设定凭证 - '") + DocNum() + Utf8(suffix));
    if (!LocateAccount(docAcct))
        Fail(QStringLiteral("未查找到凭证 - '") + DocNum() + Utf8(suffix));
}

QString TFinPosting::LocateFeeAccount(ClientDataSet& fee, const char* accountField)
{
    // Two look-ups in a row: the fee's ExpnsID finds the expense type, and that type's
    // accountField names the account cdsAcct is then moved to. The expense name is returned for
    // the line's explanation.
    ClientDataSet& items = m_engine.cdsExpns;
    const Variant expnsID = fee.FieldByName(S("ExpnsID")).Value();
    if (!items.Locate(S("ExpnsID"), expnsID))
        Fail(QStringLiteral("未查找到费用ID为 '") + Decimal::FromVariant(expnsID).ToString() +
             QStringLiteral("' 的费用项，记账失败！"));
    const QString name = TextOf(items, "ExpnsName");
    if (!LocateAccount(items.FieldByName(S(accountField)).Value()))
        Fail(QStringLiteral("未查找到费用 - '") + name + QStringLiteral("' 项的收入科目信息，记账失败！"));
    return name;
}

// Completes a discount pair. The discount line is posted first, when the account of its
// counterpart is not yet known, so its row is found again by ItNum and given that account.
void TFinPosting::PointDiscountAt(int discountLine, int counterAcct)
{
    ClientDataSet& it = m_engine.cdsVIt;
    if (!it.Locate(S("ItNum"), Variant(discountLine)))
        return;
    // While the row is being edited, SetLineValue writes into it rather than into a drafted line.
    it.Edit();
    SetOffsetting(Variant(counterAcct));
    it.Post();
}

bool TFinPosting::LocateConfigured(const char* field)
{
    // Answers false alike for a closed or empty configuration, a missing field and an account that
    // can't be located, so the caller can raise the text that fits its case.
    ClientDataSet& config = m_engine.cdsGLAcct;
    if (!config.Active() || config.IsEmpty())
        return false;
    const Field* f = config.FindField(S(field));
    return f && LocateAccount(f->Value());
}

// Writes the located account to the order on the server at once. The batch runs in the posting's
// transaction, so a later failure takes it back together with the voucher.
void TFinPosting::UpdateOrderAccount(const char* table, int acctID, const Variant& orderEntry)
{
    // Declared as the posting engine's batches are: the bill's type, and
    // the order table the finance bills' providers declare writable.
    const QString objType = QString::number(IntOf(*m_head, "ObjType"));
    // The first arg call fills %1 and both places of %2 together; the next two fill the lowest
    // marker left, %3 and then %4, so their order matters. The entry goes through Decimal and is
    // rounded to a whole number, so only digits and a sign can enter the statement.
    m_engine.ExecuteBatch(QStringLiteral("-- rights: %1\n-- writes: %2\nUPDATE %2 SET DocAcctID = %3 WHERE DocEntry = %4")
                              .arg(objType, QLatin1String(table))
                              .arg(acctID)
                              .arg(Decimal::FromVariant(orderEntry).Round(0).ToString()));
}

void TFinPosting::WriteDocAccount(int acctID)
{
    ClientDataSet& head = *m_head;
    // The header may or may not be in edit state already; EnsureEdit covers both before the field
    // is written and posted.
    PostingValues::EnsureEdit(head);
    head.FieldByName(S("DocAcctID")).SetAsInteger(acctID);
    head.Post();
}

Decimal TFinPosting::SumOf(const char* field)
{
    ClientDataSet& it = m_engine.cdsVIt;
    // Reads by row index and leaves the cursor of cdsVIt where it is. Only rows count: a line the
    // engine folded away without a row would be missing from the sum, and the recipes here do not
    // call FoldLines.
    const int index = it.FieldByName(S(field)).Index();
    Decimal sum;
    for (int row = 0; row < it.RecordCount(); ++row)
        sum += Decimal::FromVariant(it.ValueAt(row, index));
    return sum;
}

void TFinPosting::MergeAndTotal(const Decimal& debit, const Decimal& credit)
{
    // Callers work out both totals before this call, so they describe the lines as made. The
    // header is changed only now because new lines take their start values from it.
    m_engine.MergeVoucherLines();
    ClientDataSet& v = m_engine.cdsV;
    v.Edit();
    PostingValues::Store(v.FieldByName(S("DocCredit")), credit);
    PostingValues::Store(v.FieldByName(S("DocDebit")), debit);
    v.Post();
}

// ----------------------------------------- payments, receipts and refunds

void TFinPosting::BuildPayments(const Payment& kind)
{
    // The recipe for payments, receipts and refunds; the table decides sides, numbers, accounts
    // and texts. The bank line comes first because the other lines need its account id as their
    // offset.
    FindLineFields();
    ClientDataSet& head = *m_head;
    ClientDataSet& acct = m_engine.cdsAcct;
    ClientDataSet& it = m_engine.cdsVIt;

    // 1. the money account
    LocateDocAccount(kind.docAcctSuffix);
    // Taken now, while cdsAcct still stands on the money account.
    const QString format = TextOf(acct, "ACItemFormat");

    // 2. the bank line
    const QString docCur = TextOf(head, "DocCur");
    const Decimal docRate = Amount(head, "DocRate");
    OpenLine(kind.bankNumber);
    // When the check passes, the line takes the document's currency, rate and decimals; otherwise
    // it keeps what InitVoucherLine gave it. This must be settled before the foreign total, which
    // depends on the line's currency and rate.
    if (m_engine.CheckAcctCurrency(docCur)) {
        m_engine.SetLineValue(it.FieldByName(S("ItCur")), Variant(docCur));
        m_engine.SetLineValue(it.FieldByName(S("ExchRate")), head.FieldByName(S("DocRate")).Value());
        SetLineDigits(IntOf(head, "DeciDigit"));
    }
    const Decimal docTotal = Amount(head, "DocTotal");
    SetAmount(kind.bankSide, docTotal);
    const Decimal docTotalFC = Amount(head, "DocTotalFC");
    switch (kind.bankFC) {
    case Payment::BankFC::FromHome: SetTotalFC(FromHome(docTotal)); break;
    case Payment::BankFC::Convert: SetTotalFC(Convert(docTotalFC, docRate)); break;
    case Payment::BankFC::CopyOrConvert:
        SetTotalFC(LineCurIs(docCur) ? docTotalFC : Convert(docTotalFC, docRate));
        break;
    }
    for (const auto& [to, from] : {std::pair{"RefEntry", "DocEntry"}, std::pair{"RefObjType", "ObjType"},
                                   std::pair{"Ref1", "DocNum"}, std::pair{"Project", "Project"}})
        m_engine.SetLineValue(it.FieldByName(S(to)), head.FieldByName(S(from)).Value());
    // Payment details go only to an account marked as a bank. cdsAcct has not moved since
    // LocateDocAccount.
    if (PostingValues::Flag(acct.FieldByName(S("IsBank")).Value())) {
        for (const auto& [to, from] : {std::pair{"PayMethod", "PayMethod"}, std::pair{"PayNum", "BizNum"},
                                       std::pair{"PayDate", "DocDate"}, std::pair{"PayID", "PayID"}})
            m_engine.SetLineValue(it.FieldByName(S(to)), head.FieldByName(S(from)).Value());
    }
    if (format.contains(S(kind.partnerItem)))
        m_engine.SetLineValue(it.FieldByName(S(kind.partnerField)), head.FieldByName(S(kind.partnerField)).Value());
    QString desc;
    GetLineDesc(nullptr, desc);
    m_engine.SetLineValue(it.FieldByName(S("ItDesc")), Variant(desc));
    const int bank = PostLine();

    // 3. the document lines
    int lineNo = kind.lineSeries, discountNo = kind.discountSeries, counterNo = kind.counterSeries;
    const Side discountSide = Other(kind.lineSide);
    RowWalk lines(m_lines);
    // Handles for the fields read on every line, looked up again only when the layout changes,
    // instead of by name for each row.
    PostingHandles::Fields<PayLineCount> fields(kPayLineNames);
    lines.Each([&](ClientDataSet& line) {
        auto& f = fields.Of(line);
        // As Amount, IntOf and TextOf read them (a missing field fails).
        const auto amount = [&](PayLine at) { return PostingValues::Exact(&f[at]); };
        const auto integer = [&](PayLine at) {
            const Field& field = f[at];
            return field.IsNull() ? 0 : field.AsInteger();
        };
        const auto text = [&](PayLine at) { return f[at].AsString(); };
        // Kept as a value because the account is located twice: for the line itself and again for
        // the discount's counterpart.
        const Variant lineAcct = f[PItAcctID].Value();
        const auto locateLine = [&] {
            if (!LocateAccount(lineAcct))
                Fail(Utf8(kind.lineMissing) + text(PBaseRef) + QStringLiteral("' 的记账科目，记账失败！"));
        };
        locateLine();
        const int baseType = integer(PBaseType);
        // Takes the id from cdsAcct, so it must run before the discount look-up moves the cursor.
        if (kind.orderType != 0 && baseType == kind.orderType)
            UpdateOrderAccount(kind.orderTable, IntOf(acct, "AcctID"), f[PBaseEntry].Value());

        OpenLine(lineNo++);
        FillLineFromSource(line);
        // Written after the fill, so a text on the document line wins, while an empty one leaves
        // the explanation already there.
        if (const QString expl = text(PItExplanation); !expl.isEmpty())
            m_engine.SetLineValue(*m_line.explanation, Variant(expl));
        const QString baseCur = text(PBaseCur);
        // With a BaseCur the line settles another document and books the ItDoc amounts at
        // ItDocExchRate; without one it books its own ItTotal at ExchRate. For example,
        // ItDocTotalFC 100 at ItDocExchRate 7.1 becomes 710 on a line whose rate is 1.
        if (!baseCur.isEmpty()) {
            SetAmount(kind.lineSide, amount(PItDocTotal));
            const Decimal fc = amount(PItDocTotalFC);
            SetTotalFC(LineCurIs(baseCur) ? fc : Convert(fc, amount(PItDocExchRate)));
        } else {
            SetAmount(kind.lineSide, amount(PItTotal));
            const Decimal fc = amount(PItTotalFC);
            SetTotalFC(LineCurIs(text(PItCur)) ? fc : Convert(fc, amount(PExchRate)));
        }
        SetOffsetting(Variant(bank));
        PostLine();

        // 4. the cash discount, as a pair
        const Decimal discFC = amount(PDiscSumFC);
        if (!discFC.IsZero() && (kind.discountSkippedFor == 0 || baseType != kind.discountSkippedFor)) {
            if (!LocateConfigured(kind.discountField))
                Fail(Utf8(kind.discountMissing));
            const Decimal disc = amount(PDiscSum);
            const Decimal baseRate = amount(PBaseExchRate);
            const QString lineCur = text(PItCur);
            // Both lines of the pair get the same home amount on opposite sides, so a discount
            // never changes the voucher's balance. In the source's currency the foreign discount
            // is copied and the line takes BaseExchRate; otherwise it is converted at the rate
            // passed in, so 2 at 7 becomes 14 on a line at rate 1.
            const auto discountAmounts = [&](Side side, const Decimal& otherRate) {
                m_engine.SetLineValue(*m_line.explanation, Variant(Utf8(kind.discountText)));
                SetAmount(side, disc);
                if (LineCurIs(lineCur)) {
                    SetTotalFC(discFC);
                    m_engine.SetLineValue(it.FieldByName(S("ExchRate")), f[PBaseExchRate].Value());
                } else {
                    SetTotalFC(Convert(discFC, otherRate));
                }
            };
            // The number is kept because PointDiscountAt needs it to find this line again.
            const int discountLine = discountNo++;
            OpenLine(discountLine);
            FillLineFromSource(line);
            discountAmounts(discountSide, baseRate);
            const int discountAcct = PostLine();

            // The discount look-up moved cdsAcct, so it is put back on the document line's account
            // before the counterpart is opened.
            locateLine();
            OpenLine(counterNo++);
            FillLineFromSource(line);
            discountAmounts(kind.lineSide, amount(PExchRate));
            SetOffsetting(Variant(discountAcct));
            const int counterAcct = PostLine();

            // The counterpart already names the discount account; this sets the opposite link, so
            // each line of the pair points at the other.
            PointDiscountAt(discountLine, counterAcct);
        }

        // 5. the exchange difference accounts must exist (no line)
        if (kind.exchangeCheck) {
            // Only the sign counts: a gain needs REDiffGain, a loss needs REDiffLoss, and zero
            // needs neither. Moving cdsAcct does no harm here, as the next line locates its own
            // account first.
            const int gain = amount(PBaseGain).Sign();
            if (gain > 0 && !LocateConfigured("REDiffGain"))
                Fail(QStringLiteral("未设置已实现的汇兑收益帐户，记账失败！"));
            if (gain < 0 && !LocateConfigured("REDiffLoss"))
                Fail(QStringLiteral("未设置已实现的汇兑损失帐户，记账失败！"));
        }
    });

    // 4. fee rows
    int feeNo = kind.feeSeries;
    RowWalk fees(m_expns);
    fees.Each([&](ClientDataSet& fee) {
        // Locates the account and must come before OpenLine; the name it returns goes into the
        // explanation.
        const QString name = LocateFeeAccount(fee, kind.feeField);
        OpenLine(feeNo++);
        FillLineFromSource(fee);
        m_engine.SetLineValue(*m_line.explanation, Variant(Utf8(kind.caption) + QStringLiteral(" - ") + name));
        SetAmount(kind.feeSide, Amount(fee, "LineTotal"));
        const Decimal fc = Amount(fee, "LineTotalFC");
        // LineTotalFC is taken to be in the document's currency, so it is compared with DocCur and
        // converted at DocRate, not at a rate of the fee row.
        SetTotalFC(LineCurIs(docCur) ? fc : Convert(fc, docRate));
        SetOffsetting(Variant(bank));
        PostLine();
    });

    // 5. totals: the credits before the merge on both sides
    const Decimal credit = SumOf("ItCredit");
    MergeAndTotal(credit, credit);
}

// ------------------------------------------------------------ write-offs

void TFinPosting::BuildWriteOff(const WriteOff& kind)
{
    FindLineFields();
    // With the flag set, amounts stay on their side with the sign turned; without it they move to
    // the other side.
    const bool red = PostingValues::Flag(m_head->FieldByName(S("ReTag")).Value());
    int debitNo = 10000, creditNo = 20000;
    RowWalk lines(m_lines);
    lines.Each([&](ClientDataSet& line) {
        if (!LocateAccount(line.FieldByName(S("ItAcctID")).Value()))
            Fail(Utf8(kind.lineMissing) + TextOf(line, "BaseRef") + QStringLiteral("' 的记账科目，记账失败！"));
        const Decimal lineDebit = Amount(line, "ItDebit");
        const bool onDebit = !lineDebit.IsZero();
        // Equal flags mean debit. An ordinary line with a debit goes to credit and one with a
        // credit goes to debit; a red line stays where it is, debit on debit and credit on credit.
        const Side side = (red == onDebit) ? Side::Debit : Side::Credit;
        OpenLine(side == Side::Debit ? debitNo++ : creditNo++);
        FillLineFromSource(line);
        if (const QString expl = TextOf(line, "ItExplanation"); !expl.isEmpty())
            m_engine.SetLineValue(*m_line.explanation, Variant(expl));

        const QString baseCur = TextOf(line, "BaseCur");
        if (!baseCur.isEmpty()) {
            // A line on a written-off document: the settled amount, signed
            // by the document's group (none outside both groups).
            const int sign = WriteOffSign(IntOf(line, "BaseType"));
            if (sign != 0) {
                // The group's sign applies to a debit line and is turned for a credit line. With
                // BaseType 3303 and ItDocTotal 500, a line on the debit side books 500 and one on
                // the credit side books -500.
                const Decimal s = Decimal::FromInteger(side == Side::Debit ? sign : -sign);
                const Decimal fc = s * Amount(line, "ItDocTotalFC");
                SetAmount(side, s * Amount(line, "ItDocTotal"));
                SetTotalFC(LineCurIs(baseCur) ? fc : Convert(fc, Amount(line, "ItDocExchRate")));
            }
        } else {
            // A line without a document: its own amount, moved to the
            // other side, or kept on its side negated (red).
            const Decimal amount = onDebit ? lineDebit : Amount(line, "ItCredit");
            // The foreign amount is read from the same side of the source as the home amount,
            // before the line's new side plays a part.
            const Decimal fc = Amount(line, onDebit ? "ItDebitFC" : "ItCreditFC");
            const Decimal total = LineCurIs(TextOf(line, "ItCur")) ? fc : Convert(fc, Amount(line, "ExchRate"));
            // A source debit of 300 becomes a credit of 300, or a debit of -300 when red.
            SetAmount(side, red ? -amount : amount);
            SetTotalFC(red ? -total : total);
        }
        PostLine();
    });
    const Decimal credit = SumOf("ItCredit");
    MergeAndTotal(credit, credit);
}

// ---------------------------------------------------- expenditure, income

void TFinPosting::BuildCashbook(const Cashbook& kind)
{
    FindLineFields();
    ClientDataSet& head = *m_head;
    LocateDocAccount(kind.docAcctSuffix);

    const Decimal docTotal = Amount(head, "DocTotal");
    OpenLine(1);
    // The header itself is the source of this line, so its type, number and references come from
    // the document rather than from a row.
    FillLineFromSource(head);
    SetAmount(kind.bankSide, docTotal);
    SetTotalFC(FromHome(docTotal));
    const int bank = PostLine();
    // Stores the account the line was really booked on back in the document header, and leaves the
    // header posted.
    WriteDocAccount(bank);

    const Side lineSide = Other(kind.bankSide);
    int lineNo = 20000;
    RowWalk lines(m_lines);
    lines.Each([&](ClientDataSet& line) {
        if (!LocateAccount(line.FieldByName(S("ItAcctID")).Value()))
            Fail(Utf8(kind.lineMissing) + TextOf(line, "ItDesc") + QStringLiteral("' 的记账科目，记账失败！"));
        // The home amount and its foreign counterpart both come from the line; the latter is used
        // only if the voucher line keeps ItCur.
        BookOwnAmount(line, lineNo++, lineSide, Amount(line, "ItTotal"), Amount(line, "ItTotalFC"),
                      TextOf(line, "ItCur"));
        SetOffsetting(Variant(bank));
        PostLine();
    });
    // Both totals are DocTotal, not a sum of rows, so the document's ItTotal values have to add up
    // to it.
    MergeAndTotal(docTotal, docTotal);
}

// ----------------------------------------------------------- settlements

void TFinPosting::BuildSettlement(const Settlement& kind)
{
    FindLineFields();
    ClientDataSet& head = *m_head;
    ClientDataSet& it = m_engine.cdsVIt;
    // Only a CreatePost field that exists and is not set ends the recipe, and it does so before
    // any line is made. A header without the field is booked.
    if (const Field* createPost = head.FindField(S("CreatePost")); createPost && !PostingValues::Flag(createPost->Value()))
        return;
    const Side billSide = Other(kind.settleSide);

    // 2. the settlement account: the header's, else the advance account
    const Variant docAcct = head.FieldByName(S("DocAcctID")).Value();
    // An account named in the header must exist; there is no falling back to the advance account
    // when it can't be found.
    if (Decimal::FromVariant(docAcct).Sign() > 0) {
        if (!LocateAccount(docAcct))
            Fail(QStringLiteral("未查找到凭证 - '") + DocNum() + QStringLiteral("' 的结算记账科目，记账失败！"));
    } else if (!LocateConfigured(kind.advanceField)) {
        Fail(Utf8(kind.advanceMissing));
    }

    // 3. the settlement line
    OpenLine(1);
    FillLineFromSource(head);
    // Has to follow the fill, as it replaces the references FillLineFromSource wrote with those of
    // the loan note.
    for (const auto& [to, from] : {std::pair{"Ref2", "LoanNoteNum"}, std::pair{"RefObjType", "LoanNoteObjType"},
                                   std::pair{"RefEntry", "LoanNoteEntry"}})
        m_engine.SetLineValue(it.FieldByName(S(to)), head.FieldByName(S(from)).Value());
    const Decimal docTotal = Amount(head, "DocTotal");
    SetAmount(kind.settleSide, docTotal);
    SetTotalFC(FromHome(docTotal));
    const int settle = PostLine();
    // When the header had no account, this records the advance account that was used in its place.
    WriteDocAccount(settle);

    // 4. the settled bills
    int billNo = 20000, discountNo = 60000, counterNo = 70000;
    RowWalk lines(m_lines);
    lines.Each([&](ClientDataSet& line) {
        const int trnsType = IntOf(line, "TrnsObjType");
        const Variant billAcct = line.FieldByName(S("DocAcctID")).Value();
        // Used twice for a discounted bill: for the bill's line and again for the discount's
        // counterpart.
        const auto locateBill = [&] {
            if (!LocateAccount(billAcct))
                Fail(QStringLiteral("未查找到账单 - '") + TextOf(line, "RefNum") +
                     QStringLiteral("' 的记账科目，记账失败！"));
        };
        // Three cases: a bill needs its own account; another line without an account takes the
        // advance account and has it written to its order; another line with an account needs that
        // account to exist.
        if (trnsType == kind.billTypes[0] || trnsType == kind.billTypes[1]) {
            locateBill();
        } else if (Decimal::FromVariant(billAcct).IsZero()) {
            if (!LocateConfigured(kind.advanceField))
                Fail(Utf8(kind.advanceMissing));
            UpdateOrderAccount(kind.orderTable, IntOf(m_engine.cdsAcct, "AcctID"), line.FieldByName(S("BaseEntry")).Value());
        } else if (!LocateAccount(billAcct)) {
            Fail(Utf8(kind.advanceMissing));
        }
        const QString lineCur = TextOf(line, "ItCur");
        // Leaves the line open, so the offsetting account can still be set before PostLine.
        const auto book = [&](int number, Side side, const Decimal& home, const Decimal& fc) {
            BookOwnAmount(line, number, side, home, fc, lineCur);
        };
        book(billNo++, billSide, Amount(line, "ItTotal"), Amount(line, "ItTotalFC"));
        SetOffsetting(Variant(settle));
        PostLine();

        const Decimal discFC = Amount(line, "DiscSumFC");
        if (trnsType == kind.discountType && !discFC.Round(0).IsZero()) {
            if (!LocateConfigured(kind.discountField))
                Fail(Utf8(kind.discountMissing));
            const Decimal disc = Amount(line, "DiscSum");
            const int discountLine = discountNo++;
            // The discount goes on the settling side and its counterpart on the bills' side with
            // the same amounts, so the pair balances by itself.
            book(discountLine, kind.settleSide, disc, discFC);
            const int discountAcct = PostLine();
            // Returns cdsAcct from the discount account to the bill's account for the counterpart
            // line.
            locateBill();
            book(counterNo++, billSide, disc, discFC);
            SetOffsetting(Variant(discountAcct));
            const int counterAcct = PostLine();
            PointDiscountAt(discountLine, counterAcct);
        }
    });

    // 5. taxes and fees, on the bills' side
    int taxNo = 50000, feeNo = 40000;
    RowWalk fees(m_expns);
    fees.Each([&](ClientDataSet& fee) {
        const Decimal lineTotal = Amount(fee, "LineTotal");
        // Uses the account cdsAcct stands on, so the tax or fee account must be located before
        // each call. The foreign amount is always worked out from home here.
        const auto book = [&](int number, const Decimal& home) {
            OpenLine(number);
            FillLineFromSource(fee);
            SetAmount(billSide, home);
            SetTotalFC(FromHome(home));
            SetOffsetting(Variant(settle));
        };
        const Decimal taxSum = Amount(fee, "TaxSum");
        // A fee row with tax gives two lines. LineTotal 100 with TaxSum 13 books 13 on the tax
        // account, with 100 as its BaseAmount, and 100 on the fee account.
        if (!taxSum.IsZero()) {
            const Variant taxID = fee.FieldByName(S("TaxID")).Value();
            if (!m_engine.LocateKey(m_engine.cdsTax, S("TaxID"), taxID))
                Fail(QStringLiteral("未查找到税目ID为 '") + Decimal::FromVariant(taxID).ToString() +
                     QStringLiteral("' 的税种，记账失败！"));
            if (!LocateAccount(m_engine.cdsTax.FieldByName(S("TaxAcctID")).Value()))
                Fail(QStringLiteral("未设置税目 - '") + TextOf(m_engine.cdsTax, "TaxDesc") +
                     QStringLiteral("' 的记账科目，记账失败！"));
            book(taxNo++, taxSum);
            m_engine.SetLineValue(it.FieldByName(S("TaxID")), taxID);
            m_engine.StoreLineAmount(it.FieldByName(S("BaseAmount")), lineTotal);
            PostLine();
        }
        // Follows the tax line because it moves cdsAcct to the fee's account.
        LocateFeeAccount(fee, "Revenue");
        book(feeNo++, lineTotal);
        PostLine();
    });

    // 6. the difference line closes the voucher
    Decimal credit = SumOf("ItCredit");
    const Decimal debit = SumOf("ItDebit");
    // Positive when the debits fall short. With credit 1000 and debit 990, a debit line of 10 is
    // added and both totals are 1000.
    const Decimal difference = credit - debit;
    // Rounded to six decimals, so a smaller remainder makes no line and needs no difference
    // account.
    if (!difference.Round(6).IsZero()) {
        if (!LocateConfigured(kind.differenceField))
            Fail(Utf8(kind.differenceMissing));
        OpenLine(90000);
        FillLineFromSource(head);
        if (difference.Sign() > 0) {
            SetAmount(Side::Debit, difference);
            SetTotalFC(FromHome(difference));
        } else {
            SetAmount(Side::Credit, -difference);
            SetTotalFC(FromHome(-difference));
            // The new credit line lifts the credits to the debit sum, so the total follows: credit
            // 990 and debit 1000 give a credit line of 10 and totals of 1000. In the other branch
            // the credit sum is already the larger one and stays.
            credit = debit;
        }
        SetOffsetting(Variant(settle));
        PostLine();
    }
    MergeAndTotal(credit, credit);
}

// ------------------------------------------------ deposits, withdrawals

void TFinPosting::BuildDeposit(const Deposit& kind)
{
    FindLineFields();
    ClientDataSet& head = *m_head;
    const Variant bankID = head.FieldByName(S("BankAcctID")).Value();
    const Variant otherID = head.FieldByName(S("DocAcctID")).Value();
    // The ids are compared as numbers. When both name the same account nothing would move, so no
    // line is made.
    if (Decimal::FromVariant(bankID) == Decimal::FromVariant(otherID))
        return;
    const auto locate = [&](const Variant& id, const char* nameField) {
        if (!LocateAccount(id))
            Fail(QStringLiteral("未查找到 - '") + TextOf(head, nameField) + QStringLiteral("' 记账科目，记账失败！"));
    };
    // One line of the pair: the source's amount on the side, in the
    // source's currency when the line keeps it, else from home.
    const auto book = [&](ClientDataSet& src, int number, Side side, const Variant& counter, const char* total,
                          const char* totalFC, const char* cur) {
        // The account must already be located; counter is the account on the other end of the
        // pair, so each line names the other as its offset.
        BookOwnAmount(src, number, side, Amount(src, total), Amount(src, totalFC), TextOf(src, cur));
        SetOffsetting(counter);
        PostLine();
    };
    const Side otherSide = Other(kind.bankSide);
    if (kind.perLine) {
        int number = 20000;
        RowWalk lines(m_lines);
        lines.Each([&](ClientDataSet& line) {
            // Located again for every row, because the second line of the previous pair left
            // cdsAcct on the other account.
            locate(bankID, "BankAcctName");
            // The pair takes two numbers in a row: the first document line gets 20000 and 20001,
            // the next 20002 and 20003.
            book(line, number++, kind.bankSide, otherID, "ItTotal", "ItTotalFC", "ItCur");
            locate(otherID, "AcctName");
            book(line, number++, otherSide, bankID, "ItTotal", "ItTotalFC", "ItCur");
        });
        m_engine.MergeVoucherLines();
        ClientDataSet& v = m_engine.cdsV;
        v.Edit();
        // This branch has no single document total to use, so both sides are summed from the rows
        // that remain after the merge.
        PostingValues::Store(v.FieldByName(S("DocCredit")), SumOf("ItCredit"));
        PostingValues::Store(v.FieldByName(S("DocDebit")), SumOf("ItDebit"));
        v.Post();
        return;
    }
    locate(bankID, "BankAcctName");
    book(head, 1000, kind.bankSide, otherID, "DocTotal", "DocTotalFC", "DocCur");
    locate(otherID, "AcctName");
    book(head, 2000, otherSide, bankID, "DocTotal", "DocTotalFC", "DocCur");
    const Decimal docTotal = Amount(head, "DocTotal");
    // Each side has exactly one line of DocTotal, so it serves as both totals without a sum.
    MergeAndTotal(docTotal, docTotal);
}

namespace {
// Exists for its initialiser, which registers the rules before main runs; nothing reads the value,
// hence the attribute against an unused warning.
[[maybe_unused]] const bool registered = TFinPosting::Register();
} // namespace
