// Purchase receipts, returns, invoices and credit notes posted by the
// engine on a temporary account set of the in-process server, through the
// documents' own providers: the voucher each stores (lines in their final
// order, balanced to the fen, quantities and prices of the accounts kept
// with quantities), the accounts written back into the document, and the
// refusals with their texts.

#include "client/docvouchers/DocPostingDM.h"
#include "client/docvouchers/PurPosting.h"
#include "client/docvouchers/tests/PostingRuleTestUtil.h"
#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "testing/PluginFixture.h"
#include "testing/ProviderReads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using tallytest::Backend;
using tallytest::ConnectionKind;

namespace {

using postingruletest::Amounts;
using postingruletest::Merged;
using postingruletest::Values;

// Accounts of the test chart: id, code, name, check items, bank, kept with quantities.
struct Account {
    int id;
    const char* code;
    const char* name;
    const char* format;
    bool bank;
    bool qty;
};
constexpr Account Chart[] = {
    {10, "1002", "银行存款", "", true, false},        {11, "2202", "应付账款", "S:Y", false, false},
    {12, "1405", "库存商品", "", false, true},        {13, "220202", "暂估应付", "", false, false},
    {14, "1402", "在途物资", "", false, false},       {15, "6401", "主营业务成本", "", false, false},
    {16, "22210101", "进项税额", "", false, false},   {17, "6601", "销售费用", "", false, false},
    {18, "6603", "财务费用", "", false, false},       {19, "6602", "现金折扣", "", false, false},
    {20, "1123", "预付账款", "S:Y", false, false},    {21, "2241", "其他应付款", "", false, false},
    {22, "660302", "采购折扣", "", false, false},
};

QString CodeOf(const QString& id)
{
    for (const Account& a : Chart)
        if (QString::number(a.id) == id)
            return QString::fromUtf8(a.code);
    return id.isEmpty() ? QStringLiteral("-") : QStringLiteral("?") + id;
}

// A receipt line of 10 at 10 that no base covers.
Values Received(std::initializer_list<std::pair<const char*, double>> over = {})
{
    return Merged(Amounts({{"Qty", 10}, {"Price", 10}, {"PostQty", 10}, {"PostPrice", 10}, {"PostTotal", 100},
                           {"OpenSum", 100}, {"OpenQty", 10}}),
                  Amounts(over));
}

// An invoice line of 10 at 10 with 13 tax, all received (cost 100).
Values Billed(std::initializer_list<std::pair<const char*, double>> over = {})
{
    return Merged(Amounts({{"Qty", 10}, {"Price", 10}, {"ItTotal", 100}, {"TaxSum", 13}, {"TaxID", 1}, {"FactQty", 10},
                           {"FactCost", 100}}),
                  Amounts(over));
}

struct Doc {
    int objType;
    Values head;
    std::vector<Values> lines;
    std::vector<Values> expns{};
};

class PurPostingTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        env = std::make_unique<tallytest::PluginFixture>(ConnectionKind::Local, GetParam());
        for (int type : {2101, 3302, 3303, 3304, 3307})
            env->GrantRight(type);
        auto& db = Db();
        for (const Account& a : Chart)
            db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, "
                                      "LevelCode, CurrCode, IsBank, QtyEnter, ACItemFormat) "
                                      "VALUES (?, ?, ?, ?, 1, 1, ?, 'ALLCUR', ?, ?, ?)"),
                       {Variant(a.id), Variant(QString::fromUtf8(a.code)), Variant(QString::fromUtf8(a.name)),
                        Variant(QString::fromUtf8(a.name)), Variant(QString::fromUtf8(a.code)), Variant(a.bank),
                        Variant(a.qty), Variant(QString::fromUtf8(a.format))});
        for (const char* sql : {
                 "INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxAcctID) VALUES (1, 'J13', '进项13%', 13, 16)",
                 "INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxAcctID) VALUES (2, 'J0', '免税', 0, NULL)",
                 "INSERT INTO T0100047 (ExpnsID, ExpnsCode, ExpnsName, Expenses) VALUES (1, 'F1', '运费', 17)",
                 "INSERT INTO T0100047 (ExpnsID, ExpnsCode, ExpnsName, Expenses) VALUES (2, 'F2', '包装费', NULL)",
                 "INSERT INTO T0102029 (PartAcctID, Stock, AllocationCosts, OnTheWay, Expenses) VALUES (1, 12, 13, 14, 15)",
                 "INSERT INTO T0102029 (PartAcctID, AllocationCosts) VALUES (2, 13)",
                 "INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PartAcctID) "
                 "VALUES (1, 10, 'A01', '标准件', '01', 1)",
                 "INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PartAcctID) "
                 "VALUES (2, 10, 'A02', '外协件', '02', 2)",
                 "INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, AcctCase) VALUES (1, 'P001', '螺丝', 1, 'C')",
                 "INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, AcctCase) VALUES (2, 'P002', '螺母', 2, 'C')",
                 "DELETE FROM T0100040",
                 // The sales discount account is set too: a purchase discount must not land on it.
                 "INSERT INTO T0100040 (RowID, RoundingAccount, SalCashDiscount, PurCashDiscount) VALUES (1, 18, 19, 22)"})
            db.Execute(QString::fromUtf8(sql));
        Settings(false, false);
    }

    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }

    // A new engine (the lists are read at its first posting) with the
    // purchase settings.
    void Settings(bool reReceipt, bool cyffl)
    {
        engine = std::make_unique<TDocPosting>(*env->shell, env->shell->GetListData());
        engine->ReReceipt = reReceipt;
        engine->CYFFL = cyffl;
    }

    static QString Table(int objType, const char* suffix)
    {
        return QStringLiteral("T0%1%2").arg(objType).arg(QLatin1String(suffix));
    }

    // Stores the document and opens its datasets through its providers.
    void Store(const Doc& doc)
    {
        const int entry = ++lastEntry;
        objType = doc.objType;
        auto& db = Db();
        const bool billing = objType == 3303 || objType == 3307;
        Values head = {{QStringLiteral("DocEntry"), Variant(entry)},
                       {QStringLiteral("ObjType"), Variant(objType)},
                       {QStringLiteral("DocNum"), Variant(QStringLiteral("CG%1").arg(entry))},
                       {QStringLiteral("DocDate"), Variant(platform::DateTime::FromDate(QDate(2026, 6, 15)))},
                       {QStringLiteral("DocStatus"), Variant(QStringLiteral("AC"))},
                       {QStringLiteral("SupplierID"), Variant(7)},
                       {QStringLiteral("DocSuppName"), Variant(QStringLiteral("甲公司"))},
                       {QStringLiteral("DocCur"), Variant(QStringLiteral("RMB"))},
                       {QStringLiteral("DocRate"), Variant(1)},
                       {QStringLiteral("DeciDigit"), Variant(2)},
                       {QStringLiteral("JrnlMemo"), Variant(QStringLiteral("采购"))}};
        if (billing)
            head = Merged(head, {{QStringLiteral("SuppAcctID"), Variant(11)},
                                 {QStringLiteral("DocTotal"), Variant(113)},
                                 {QStringLiteral("IncludeTax"), Variant(true)}});
        postingruletest::Insert(db, Table(objType, "00"), Merged(head, doc.head));
        int it = 0;
        for (const Values& line : doc.lines)
            postingruletest::Insert(db, Table(objType, "20"),
                   Merged({{QStringLiteral("DocEntry"), Variant(entry)},
                           {QStringLiteral("DocIt"), Variant(++it)},
                           {QStringLiteral("PartID"), Variant(1)},
                           {QStringLiteral("PartCode"), Variant(QStringLiteral("P001"))},
                           {QStringLiteral("ItDesc"), Variant(QStringLiteral("螺丝"))},
                           {QStringLiteral("UMCode"), Variant(QStringLiteral("个"))},
                           {QStringLiteral("ItCur"), Variant(QStringLiteral("RMB"))},
                           {QStringLiteral("ExchRate"), Variant(1)},
                           {QStringLiteral("DeciDigit"), Variant(2)}},
                          line));
        int n = 0;
        for (const Values& fee : doc.expns)
            postingruletest::Insert(db, Table(objType, "30"),
                   Merged({{QStringLiteral("DocEntry"), Variant(entry)}, {QStringLiteral("LineNum"), Variant(++n)}}, fee));
        const QString kind = objType == 3302   ? QStringLiteral("Receipt")
                             : objType == 3303 ? QStringLiteral("Invoice")
                             : objType == 3304 ? QStringLiteral("Return")
                                               : QStringLiteral("LoanNote");
        const QString where = QStringLiteral("WHERE DocEntry = %1").arg(entry);
        std::vector<std::pair<ClientDataSet*, QString>> sets{{&head_, QString()}, {&lines, QStringLiteral("It")}};
        if (billing)
            sets.emplace_back(&expns, QStringLiteral("Expns"));
        for (auto [ds, suffix] : sets) {
            ds->Close();
            ds->SetRemoteServer(&env->shell->GetConnection());
            ds->SetProviderName(QStringLiteral("QX_PURDoc") + kind + suffix);
            ds->SetCommandText(where);
            ds->Open();
        }
    }

    // Posts the document; the failure text, empty on success.
    QString Post(const Doc& doc)
    {
        Store(doc);
        try {
            const bool billing = objType == 3303 || objType == 3307;
            engine->PostDocument(head_, &lines, billing ? &expns : nullptr);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    }

    // The stored voucher of the last document: "code D|C amount" per line in
    // DocIt order, with " (qty @ price)" where the line has a quantity;
    // checks that it balances to the fen and matches its header totals.
    QStringList Voucher()
    {
        auto& db = Db();
        const Variant v = db.Value(QStringLiteral("SELECT DocEntry FROM T0210100 WHERE BaseType = ? AND BaseEntry = ?"),
                                   {Variant(objType), Variant(lastEntry)});
        if (v.IsEmpty())
            return {};
        const QString jrnl = v.ToString();
        EXPECT_EQ(db.Value(QStringLiteral("SELECT JrnlID FROM %1 WHERE DocEntry = ?").arg(Table(objType, "00")),
                           {Variant(lastEntry)})
                      .ToString(),
                  jrnl);
        return postingruletest::VoucherLines(db, env->shell->GetConnection(), jrnl.toInt(), CodeOf, true);
    }

    // A stored account field of the last document (header, or line docIt), as a code.
    QString Stored(const char* field, int docIt = 0)
    {
        const QString sql = docIt ? QStringLiteral("SELECT %1 FROM %2 WHERE DocEntry = ? AND DocIt = %3")
                                        .arg(QLatin1String(field), Table(objType, "20"))
                                        .arg(docIt)
                                  : QStringLiteral("SELECT %1 FROM %2 WHERE DocEntry = ?")
                                        .arg(QLatin1String(field), Table(objType, "00"));
        const Variant v = Db().Value(sql, {Variant(lastEntry)});
        return v.IsEmpty() ? QString() : CodeOf(v.ToString());
    }

    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<TDocPosting> engine;
    ClientDataSet head_, lines, expns;
    int lastEntry = 500;
    int objType = 3302;
};

struct Case {
    const char* name;
    Doc doc;
    QStringList voucher;
    const char* debitAcct;    // the first line's DebitAcctID afterwards, as a code
    const char* creditAcct;   // its CreditAcctID (receipts and returns)
};

} // namespace

// Base reversal, provisional receipt and inventory per receipt line; a
// return is the receipt negated on the same sides.
TEST_P(PurPostingTest, ReceiptsAndReturnsBookTheirVouchers)
{
    const auto onInvoice = [](double qty, double open) {
        return Received({{"BaseType", 3303}, {"BaseQty", qty}, {"BaseDebitAcctID", 14}, {"OpenSum", open},
                         {"OpenQty", 10 - qty}});
    };
    const std::vector<Case> cases = {
        {"order base: no reversal, the provisional part and the inventory",
         {3302, {}, {Received({{"BaseType", 3301}, {"BaseQty", 10}})}},
         {"1405 D 100 (10 @ 10)", "220202 C 100"},
         "1405",
         "220202"},
        {"an order named as the second base also blocks the reversal",
         {3302, {}, {Received({{"BaseTypeWH", 3301}, {"BaseType", 3303}, {"BaseQty", 10}, {"BaseDebitAcctID", 14}})}},
         {"1405 D 100 (10 @ 10)", "220202 C 100"},
         "1405",
         "220202"},
        {"invoice base with OpenSum 0: only the invoice's in-transit account",
         {3302, {}, {onInvoice(10, 0)}},
         {"1405 D 100 (10 @ 10)", "1402 C 100"},
         "1405",
         "1402"},
        {"partly covered: both credits, the provisional one written last",
         {3302, {}, {onInvoice(6, 40)}},
         {"1405 D 100 (10 @ 10)", "1402 C 60", "220202 C 40"},
         "1405",
         "220202"},
        {"a base other than an order with BaseQty 0 counts as none",
         {3302, {}, {Received({{"BaseType", 3303}, {"BaseQty", 0}, {"BaseDebitAcctID", 14}})}},
         {"1405 D 100 (10 @ 10)", "220202 C 100"},
         "1405",
         "220202"},
        {"two lines of one item merge",
         {3302, {}, {Received(), Received({{"Qty", 5}, {"PostQty", 5}, {"PostTotal", 50}, {"OpenSum", 50}, {"OpenQty", 5}})}},
         {"1405 D 150 (15 @ 10)", "220202 C 150"},
         "1405",
         "220202"},
        {"return without a base: the receipt negated",
         {3304, {}, {Received()}},
         {"1405 D -100 (-10 @ 10)", "220202 C -100"},
         "1405",
         "220202"},
        {"return on a credit note credits its debited account negatively",
         {3304, {}, {Received({{"BaseType", 3307}, {"BaseQty", 10}, {"BaseDebitAcctID", 14}, {"OpenSum", 0}})}},
         {"1405 D -100 (-10 @ 10)", "1402 C -100"},
         "1405",
         "1402"},
        {"return on a receipt, an order base not exempt: the base's credited account",
         {3304, {}, {Received({{"BaseType", 3302}, {"BaseTypeWH", 3301}, {"BaseQty", 10}, {"BaseCreditAcctID", 13},
                               {"OpenSum", 0}})}},
         {"1405 D -100 (-10 @ 10)", "220202 C -100"},
         "1405",
         "220202"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Post(c.doc), QString());
        EXPECT_EQ(Voucher(), c.voucher);
        EXPECT_EQ(Stored("DebitAcctID", 1), QString::fromUtf8(c.debitAcct));
        EXPECT_EQ(Stored("CreditAcctID", 1), QString::fromUtf8(c.creditAcct));
    }
    // A line of PostTotal 0 without a base books an inventory line of 0
    // only: the engine stores no voucher of a zero debit.
    ASSERT_EQ(Post({3302, {}, {Received({{"PostTotal", 0}, {"OpenSum", 0}})}}), QString());
    EXPECT_EQ(Voucher(), QStringList());
}

// Payment, offsets and payable (CYFFL off and on), rounding, discount,
// tax, expense rows and the item lines' branches; a credit note is the
// invoice negated with its own deduction kinds.
TEST_P(PurPostingTest, InvoicesAndCreditNotesBookTheirVouchers)
{
    struct BillCase {
        const char* name;
        bool reReceipt;
        bool cyffl;
        Doc doc;
        QStringList voucher;
        const char* docAcct;     // the header's DocAcctID afterwards
        const char* debitAcct;   // the first line's DebitAcctID afterwards
    };
    const Values paid30 = Amounts({{"AcctPayment", 30}, {"PayAcctID", 10}});
    const Values onReceipt = Amounts({{"BaseType", 3302}, {"BaseQty", 10}, {"BaseItPrice", 12.345}, {"BaseTotal", 123.45},
                                      {"BaseCreditAcctID", 13}, {"BaseDebitAcctID", 12}});
    const std::vector<BillCase> cases = {
        {"no payment: one payable credit of the total, whatever CYFFL says",
         false,
         true,
         {3303, {}, {Billed()}},
         {"1405 D 100 (10 @ 10)", "22210101 D 13", "2202 C 113"},
         "2202",
         "1405"},
        {"paid 30, CYFFL off: the payment and the rest of the payable in group 1",
         false,
         false,
         {3303, paid30, {Billed()}},
         {"1405 D 100 (10 @ 10)", "22210101 D 13", "2202 C 83", "1002 C 30"},
         "2202",
         "1405"},
        {"paid 30, CYFFL on: the whole payable credited, the payment against it in group 2",
         false,
         true,
         {3303, paid30, {Billed()}},
         {"1405 D 100 (10 @ 10)", "22210101 D 13", "2202 C 113", "2202 D 30", "1002 C 30"},
         "2202",
         "1405"},
        {"paid in full, CYFFL off: no payable, the bank is the document account",
         false,
         false,
         {3303, Amounts({{"AcctPayment", 113}, {"PayAcctID", 10}}), {Billed()}},
         {"1405 D 100 (10 @ 10)", "22210101 D 13", "1002 C 113"},
         "1002",
         "1405"},
        {"offsets against credit notes and prepayments",
         false,
         false,
         {3303, Amounts({{"DocLoanNote", 10}, {"LoanNoteAcctID", 21}, {"DocAdvance", 20}, {"AdvanceAcctID", 20}}),
          {Billed()}},
         {"1405 D 100 (10 @ 10)", "22210101 D 13", "2202 C 83", "2241 C 10", "1123 C 20"},
         "2202",
         "1405"},
        {"two offsets on one account fold into one line; the payable is what both leave",
         false,
         false,
         {3303, Amounts({{"DocLoanNote", 10}, {"LoanNoteAcctID", 20}, {"DocAdvance", 20}, {"AdvanceAcctID", 20}}),
          {Billed()}},
         {"1405 D 100 (10 @ 10)", "22210101 D 13", "2202 C 83", "1123 C 30"},
         "2202",
         "1405"},
        {"rounding 0.03 is credited negatively, the discount positively",
         false,
         false,
         {3303, Amounts({{"DocTotal", 110.03}, {"Rounding", 0.03}, {"DiscSum", 3}}), {Billed()}},
         {"1405 D 100 (10 @ 10)", "22210101 D 13", "2202 C 110.03", "6603 C -0.03", "660302 C 3"},
         "2202",
         "1405"},
        {"IncludeTax off: no line tax; an undistributed expense row books its tax and its expense",
         false,
         false,
         {3303,
          Amounts({{"DocTotal", 121.2}, {"IncludeTax", 0}}),
          {Billed()},
          {Merged(Amounts({{"ExpnsID", 1}, {"LineTotal", 20}, {"TaxSum", 1.2}, {"TaxID", 1}}),
                  {{QStringLiteral("DistrbMthd"), Variant(QStringLiteral("N"))}})}},
         {"1405 D 100 (10 @ 10)", "22210101 D 1.2", "6601 D 20", "2202 C 121.2"},
         "2202",
         "1405"},
        {"a distributed expense row books its tax only; its amount is in the item's cost",
         false,
         false,
         {3303,
          Amounts({{"DocTotal", 134.2}}),
          {Billed({{"FactCost", 120}})},
          {Merged(Amounts({{"ExpnsID", 1}, {"LineTotal", 20}, {"TaxSum", 1.2}, {"TaxID", 1}}),
                  {{QStringLiteral("DistrbMthd"), Variant(QStringLiteral("Q"))}})}},
         {"1405 D 120 (10 @ 12)", "22210101 D 14.2", "2202 C 134.2"},
         "2202",
         "1405"},
        {"on a receipt, ReReceipt off: the receipt's provisional account and the price difference",
         false,
         false,
         {3303, Amounts({{"DocTotal", 153.45}}), {Merged(Billed({{"FactCost", 140.45}}), onReceipt)}},
         {"1405 D 17", "220202 D 123.45", "22210101 D 13", "2202 C 153.45"},
         "2202",
         "1405"},
        {"on a receipt, ReReceipt on: the full cost and the receipt's booking reversed in group 0",
         true,
         false,
         {3303, {}, {Merged(Billed(), onReceipt)}},
         {"1405 D -123.45 (-10 @ 12.35)", "220202 C -123.45", "1405 D 100 (10 @ 10)", "22210101 D 13", "2202 C 113"},
         "2202",
         "1405"},
        {"an opening receipt's base re-booked on the configured accounts",
         true,
         false,
         {3303, {}, {Merged(Billed(), Merged(onReceipt, Amounts({{"BaseType", 3312}, {"BaseCreditAcctID", 0}})))}},
         {"1405 D -123.45 (-10 @ 12.35)", "220202 C -123.45", "1405 D 100 (10 @ 10)", "22210101 D 13", "2202 C 113"},
         "2202",
         "1405"},
        {"goods still in transit: only the in-transit debit",
         false,
         false,
         {3303, {}, {Billed({{"OpenSum", 100}, {"OpenQty", 10}})}},
         {"1402 D 100", "22210101 D 13", "2202 C 113"},
         "2202",
         "1402"},
        {"shipped in full to a customer: the cost-of-sales pair in group 3",
         false,
         false,
         {3303, {}, {Billed({{"CustomerQty", 10}})}},
         {"1405 D 100 (10 @ 10)", "22210101 D 13", "2202 C 113", "6401 D 100", "1405 C 100 (10 @ 10)"},
         "2202",
         "1405"},
        {"part shipped, nothing in transit: the price and the distributed expenses of the shipped part",
         false,
         false,
         {3303, {}, {Billed({{"CustomerQty", 4}, {"DistrbSum", 1}})}},
         {"1405 D 100 (10 @ 10)", "22210101 D 13", "2202 C 113", "6401 D 40.4", "1405 C 40.4 (4 @ 10.1)"},
         "2202",
         "1405"},
        {"credit note: the invoice negated",
         false,
         false,
         {3307, {}, {Billed()}},
         {"1405 D -100 (-10 @ 10)", "22210101 D -13", "2202 C -113"},
         "2202",
         "1405"},
        {"credit note: money received and invoices offset, the rest payable",
         false,
         false,
         {3307, Amounts({{"AcctPayment", 20}, {"PayAcctID", 10}, {"DocInvoice", 50}, {"InvoiceAcctID", 21}}), {Billed()}},
         {"1405 D -100 (-10 @ 10)", "22210101 D -13", "2202 C -43", "2241 C -50", "1002 C -20"},
         "2202",
         "1405"},
        {"credit note: rounding 0.03 credited positively, the discount negatively",
         false,
         false,
         {3307, Amounts({{"DocTotal", 110.03}, {"Rounding", 0.03}, {"DiscSum", 3}}), {Billed()}},
         {"1405 D -100 (-10 @ 10)", "22210101 D -13", "2202 C -110.03", "6603 C 0.03", "660302 C -3"},
         "2202",
         "1405"},
        {"credit note on a return, ReReceipt on: the return's booking reversed positively",
         true,
         false,
         {3307,
          {},
          {Billed({{"BaseType", 3304}, {"BaseQty", 10}, {"BaseTotal", 100}, {"BaseCreditAcctID", 13},
                   {"BaseDebitAcctID", 12}})}},
         {"220202 C 100", "1405 D 100 (10 @ 10)", "1405 D -100 (-10 @ 10)", "22210101 D -13", "2202 C -113"},
         "2202",
         "1405"},
        {"credit note on an order: the base line on the base's debited account",
         false,
         false,
         {3307, {}, {Billed({{"BaseType", 3301}, {"BaseQty", 4}, {"BaseTotal", 40}, {"BaseDebitAcctID", 14}})}},
         {"1405 D -60 (-6 @ 10)", "1402 D -40", "22210101 D -13", "2202 C -113"},
         "2202",
         "1405"},
    };
    for (const BillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings(c.reReceipt, c.cyffl);
        ASSERT_EQ(Post(c.doc), QString());
        EXPECT_EQ(Voucher(), c.voucher);
        EXPECT_EQ(Stored("DocAcctID"), QString::fromUtf8(c.docAcct));
        EXPECT_EQ(Stored("DebitAcctID", 1), QString::fromUtf8(c.debitAcct));
    }
}

// Each refusal names what is missing; nothing is stored.
TEST_P(PurPostingTest, RefusalsNameWhatIsMissingAndStoreNothing)
{
    struct Refusal {
        bool reReceipt;
        Doc doc;
        QString text;   // %1: the document number
    };
    const std::vector<Refusal> refusals = {
        // The second line's item has no inventory account: the first line's
        // lines are written, then the posting stops.
        {false,
         {3302,
          {},
          {Received(), Merged(Received(), {{QStringLiteral("PartID"), Variant(2)},
                                           {QStringLiteral("ItDesc"), Variant(QStringLiteral("螺母"))}})}},
         QStringLiteral("未设置存货 - '螺母' 的存货资产科目，记账失败！")},
        {false,
         {3302, {}, {Received({{"BaseType", 3303}, {"BaseQty", 10}, {"BaseDebitAcctID", 99}, {"OpenSum", 0}})}},
         QStringLiteral("科目表中未查找到采购账单存货 - '螺丝' 的已记账在途科目，记账失败！")},
        {false,
         {3304, {}, {Received({{"BaseType", 3302}, {"BaseQty", 10}, {"OpenSum", 0}})}},
         QStringLiteral("科目表中未查找到采购收货存货 - '螺丝' 的已记账暂估科目，记账失败！")},
        {false,
         {3302, {}, {Received({{"OpenSum", 90}})}},
         QStringLiteral("单据 '%1' 生成的记账凭证借贷不平衡（借方 100，贷方 90），记账失败！")},
        {false,
         {3303, Amounts({{"SuppAcctID", 0}}), {Billed()}},
         QStringLiteral("未设定供应商 - '甲公司' 的应付科目，记账失败！")},
        {false,
         {3303, Amounts({{"DocAcctID", 17}}), {Billed()}},
         QStringLiteral("应付科目 - '销售费用' 没有指定为按供应商核算，无法记账！")},
        {false,
         {3303, Amounts({{"AcctPayment", 10}, {"PayAcctID", 0}}), {Billed()}},
         QStringLiteral("未设定凭证 - '%1' 的付款科目，记账失败！")},
        {false,
         {3307, Amounts({{"AcctPayment", 10}, {"PayAcctID", 99}}), {Billed()}},
         QStringLiteral("科目表中未查找到凭证 - '%1' 的收款科目，记账失败！")},
        {false,
         {3303, Amounts({{"DocAdvance", 10}, {"AdvanceAcctID", 0}}), {Billed()}},
         QStringLiteral("科目表中未查找到凭证 - '%1' 的预付款抵扣科目，记账失败！")},
        {false, {3303, {}, {Billed({{"TaxID", 9}})}}, QStringLiteral("未查找到税ID为 '9' 的采购税种，记账失败！")},
        {false, {3303, {}, {Billed({{"TaxID", 2}})}}, QStringLiteral("未设置税目 - '免税' 的记账科目，记账失败！")},
        {false,
         {3303, {}, {Billed()}, {Amounts({{"ExpnsID", 2}, {"LineTotal", 5}})}},
         QStringLiteral("未查找到费用项 - '包装费' 的支出科目信息，记账失败！")},
        {false,
         {3303, {}, {Billed()}, {Amounts({{"ExpnsID", 1}, {"LineTotal", 5}, {"TaxSum", 1}, {"TaxID", 9}})}},
         QStringLiteral("未查找到税ID为 '9' 的进项税种，记账失败！")},
        {false,
         {3303, {}, {Billed()}, {Amounts({{"ExpnsID", 1}, {"LineTotal", 5}, {"TaxSum", 1}, {"TaxID", 2}})}},
         QStringLiteral("未设置税 - '免税' 的记账科目，记账失败！")},
        {false,
         {3303, Amounts({{"Rounding", 1}}), {Billed()}},
         QStringLiteral("未查找到舍入科目的记账科目设置，记账失败！")},
        {false,
         {3303, Amounts({{"DiscSum", 3}}), {Billed()}},
         QStringLiteral("未设置采购折扣支出记账科目，记账失败！")},
        {false,
         {3307, Amounts({{"DiscSum", 3}}), {Billed()}},
         QStringLiteral("未设置采购折扣支出记账科目，记账失败！")},
        {false,
         {3303, {}, {Billed({{"BaseType", 3302}, {"BaseQty", 10}, {"BaseTotal", 50}})}},
         QStringLiteral("科目表中未查找到存货 - '螺丝' 的已记账暂估入库科目，记账失败！")},
        {true,
         {3303, {}, {Billed({{"BaseType", 3302}, {"BaseQty", 10}, {"BaseTotal", 50}, {"BaseDebitAcctID", 12}})}},
         QStringLiteral("科目表中未查找到采购账单存货 - '螺丝' 已记账暂估入库科目，记账失败！")},
        {false,
         {3303, {}, {Billed({{"PartID", 2}, {"OpenSum", 100}, {"OpenQty", 10}})}},
         QStringLiteral("未设置存货 - '螺丝' 的存货在途科目，记账失败！")},
        {false,
         {3303, {}, {Billed({{"PartID", 2}, {"FactCost", 0}, {"TaxSum", 0}, {"CustomerQty", 10}})}},
         QStringLiteral("未设置存货 - '螺丝' 的销售成本科目，记账失败！")},
        // Shipped to a customer more than the line holds: no price to share.
        {false,
         {3303, {}, {Billed({{"Qty", 0}, {"CustomerQty", 4}})}},
         QStringLiteral("单据 '%1' 的明细行 '螺丝' 数量为0，不能计算直运成本，记账失败！")},
    };
    Db().Execute(QStringLiteral("UPDATE T0100040 SET RoundingAccount = NULL, PurCashDiscount = NULL"));
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.text.toStdString());
        Settings(r.reReceipt, false);
        const QString text = Post(r.doc);
        EXPECT_EQ(text, r.text.contains(u"%1") ? r.text.arg(QStringLiteral("CG%1").arg(lastEntry)) : r.text);
        EXPECT_TRUE(Db().Value(QStringLiteral("SELECT JrnlID FROM %1 WHERE DocEntry = ?").arg(Table(objType, "00")),
                               {Variant(lastEntry)})
                        .IsEmpty());
    }
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0210100")).ToInt(), 0);
    // The same engine's next document starts from an empty voucher.
    ASSERT_EQ(Post({3302, {}, {Received()}}), QString());
    EXPECT_EQ(Voucher(), (QStringList{"1405 D 100 (10 @ 10)", "220202 C 100"}));
}

// Foreign amounts are rounded to the line currency's digits; a line of
// quantity 0 carries no quantity and no price; a line whose costs are all
// 0 keeps DebitAcctID 0; the document's cursors stay where they stood.
TEST_P(PurPostingTest, CurrencyQuantitiesWriteBacksAndCursors)
{
    ASSERT_EQ(Post({3303,
                    {{QStringLiteral("DocCur"), Variant(QStringLiteral("USD"))},
                     {QStringLiteral("DocRate"), Variant(7.1234)}},
                    {Billed()}}),
              QString());
    const auto fc = [&](int acct) {
        const Variant jrnl = Db().Value(QStringLiteral("SELECT JrnlID FROM T0330300 WHERE DocEntry = ?"), {Variant(lastEntry)});
        return Decimal::FromVariant(Db().Value(QStringLiteral("SELECT ItTotalFC FROM T0210120 WHERE DocEntry = ? AND "
                                                              "ItAcctID = ?"),
                                               {jrnl, Variant(acct)}))
            .ToString();
    };
    EXPECT_EQ(fc(11), QStringLiteral("15.86"));   // 113 / 7.1234
    EXPECT_EQ(fc(16), QStringLiteral("1.82"));    // 13 / 7.1234
    EXPECT_EQ(fc(12), QStringLiteral("14.04"));   // 100 / 7.1234
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT SupplierID FROM T0210120 WHERE ItAcctID = 11")).ToInt(), 7);

    // Shipped in full with FactQty 0: the pair keeps its amounts only.
    ASSERT_EQ(Post({3303, {}, {Billed({{"CustomerQty", 10}, {"FactQty", 0}})}}), QString());
    EXPECT_EQ(Voucher(), (QStringList{"1405 D 100", "22210101 D 13", "2202 C 113", "6401 D 100", "1405 C 100"}));

    // A line without any cost: DebitAcctID 0 (its tax and payable balance).
    ASSERT_EQ(Post({3303, Amounts({{"DocTotal", 13}}), {Billed({{"FactCost", 0}})}}), QString());
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT DebitAcctID FROM T0330320 WHERE DocEntry = ?"), {Variant(lastEntry)}).ToInt(),
              0);

    // Three lines, the cursor on the third; empty expenses are not moved.
    Store({3303, Amounts({{"DocTotal", 339}}), {Billed(), Billed(), Billed()}});
    lines.SetRecNo(3);
    engine->PostDocument(head_, &lines, &expns);
    EXPECT_EQ(lines.RecNo(), 3);
    EXPECT_EQ(expns.RecNo(), -1);
    EXPECT_EQ(Voucher(), (QStringList{"1405 D 300 (30 @ 10)", "22210101 D 39", "2202 C 339"}));
    for (int it = 1; it <= 3; ++it)
        EXPECT_EQ(Stored("DebitAcctID", it), QStringLiteral("1405")) << it;
}

// Another maker's invoice under ModifyLimit: the posting's write-backs
// (the rounded line costs, the accounts, the voucher's link) are
// bookkeeping, so the approval of a document the user did not make passes.
TEST_P(PurPostingTest, AnotherMakersInvoicePostsUnderModifyLimit)
{
    Db().Execute(QStringLiteral("UPDATE T0010010 SET ModifyLimit = 1"));
    env->shell->Logout();
    ASSERT_EQ(env->Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password), 0);
    Settings(false, false);
    ASSERT_EQ(Post({3303,
                    {{QStringLiteral("MakerID"), Variant(QStringLiteral("someone"))}},
                    {Billed({{"FactCostFC", 100.004}, {"PostTotalFC", 100.004}})}}),
              QString());
    EXPECT_EQ(Voucher(), (QStringList{"1405 D 100 (10 @ 10)", "22210101 D 13", "2202 C 113"}));
    EXPECT_EQ(Decimal::FromVariant(Db().Value(QStringLiteral("SELECT FactCostFC FROM T0330320 WHERE DocEntry = ?"),
                                              {Variant(lastEntry)}))
                  .ToString(),
              QStringLiteral("100"));
}

// Every line's group and counter-account: the tax, item and expense
// debits name the payable account, the re-booking pair names the receipt's
// accounts crosswise, the payment, payable and direct-shipment lines none
// (the save pairs the largest credit with the largest debit).
TEST_P(PurPostingTest, GroupsAndCounterAccountsOfTheLines)
{
    Settings(true, true);
    ASSERT_EQ(Post({3303,
                    Amounts({{"DocTotal", 133}, {"AcctPayment", 30}, {"PayAcctID", 10}}),
                    {Merged(Billed({{"CustomerQty", 10}}),
                            Amounts({{"BaseType", 3302}, {"BaseQty", 10}, {"BaseTotal", 123.45},
                                     {"BaseCreditAcctID", 13}, {"BaseDebitAcctID", 12}}))},
                    {Merged(Amounts({{"ExpnsID", 1}, {"LineTotal", 20}}),
                            {{QStringLiteral("DistrbMthd"), Variant(QStringLiteral("N"))}})}}),
              QString());
    const Variant jrnl = Db().Value(QStringLiteral("SELECT JrnlID FROM T0330300 WHERE DocEntry = ?"), {Variant(lastEntry)});
    auto packet = tallytest::Records(env->shell->GetConnection(), QStringLiteral("QX_FINDocVoucherItPost"),
                                     QStringLiteral("WHERE DocEntry = %1 ORDER BY DocIt").arg(jrnl.ToString()));
    const auto column = [&](const char* name) { return tallytest::Column(packet, QLatin1String(name)); };
    const QStringList acct = column("ItAcctID"), group = column("ItGroupIndex"), offset = column("OffsettingAcctID"),
                      debit = column("ItDebit");
    QStringList lines;
    for (int i = 0; i < acct.size(); ++i)
        lines << QStringLiteral("%1 %2 g%3 ~%4")
                     .arg(CodeOf(acct[i]), debit[i].isEmpty() ? QStringLiteral("C") : QStringLiteral("D"), group[i],
                          CodeOf(offset[i]));
    EXPECT_EQ(lines, (QStringList{"1405 D g0 ~220202", "220202 C g0 ~1405", "1405 D g1 ~2202", "22210101 D g1 ~2202",
                                  "6601 D g1 ~2202", "2202 C g1 ~1405", "2202 D g2 ~-", "1002 C g2 ~-", "6401 D g3 ~-",
                                  "1405 C g3 ~-"}));
}

// Other object types build nothing.
TEST_P(PurPostingTest, OtherTypesBuildNothing)
{
    ClientDataSet h;
    h.AddField(QStringLiteral("ObjType"), platform::FieldType::Integer);
    h.AddField(QStringLiteral("DocNum"), platform::FieldType::String, 20);
    h.CreateDataSet();
    TPurPosting rules(*engine);
    for (int type : {3301, 3312}) {
        h.AppendRecord({Variant(type), Variant(QStringLiteral("CG1"))});
        EXPECT_NO_THROW(rules.BuildVoucher(h, &h, nullptr)) << type;
        EXPECT_FALSE(engine->cdsVIt.Active() && engine->cdsVIt.RecordCount() > 0) << type;
    }
}

// Every stored column of the lines (pairs, explanations filled down, the
// sides' currency amounts, quantities and prices): an invoice paid in part
// (the payable credited whole and the payment against it) and a receipt.
TEST_P(PurPostingTest, StoredLinesKeepEveryColumn)
{
    Settings(false, true);
    ASSERT_EQ(Post({3303, Amounts({{"DocTotal", 226}, {"AcctPayment", 30}, {"PayAcctID", 10}}), {Billed(), Billed()}}), QString());
    EXPECT_EQ(postingruletest::StoredLineColumns(Db(), env->shell->GetConnection(), 3303, lastEntry),
              (QStringList{
                  QStringLiteral("DocIt=1;ItNum=1;ItExplanation=采购;ItExExplanation=采购;ItAcctID=12;"
                                 "ItAcctCode=1405;ItAcctName=库存商品;ItDesc=库存商品;UMCode=个;ItCur=RMB;"
                                 "ExchRate=1;ItDebit=200;ItDebitFC=200;ItTotalFC=200;Qty=20;Price=10;"
                                 "ItGroupIndex=1;PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;"
                                 "AdjustRate=0;CarryForward=0;OffsettingDocIt=3;"
                                 "OffsettingAcctID=11;OffsettingItDesc=应付账款/甲公司;RefEntry=501;"
                                 "RefObjType=3303;Ref1=CG501;PeriodID=6;DocStatus=CG;DueTag=0;"
                                 "LevelCode=1405"),
                  QStringLiteral("DocIt=2;ItNum=2;ItExplanation=采购;ItExExplanation=采购;ItAcctID=16;"
                                 "ItAcctCode=22210101;ItAcctName=进项税额;ItDesc=进项税额;ItCur=RMB;ExchRate=1;"
                                 "ItDebit=26;ItDebitFC=26;ItTotalFC=26;ItGroupIndex=1;"
                                 "PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;AdjustRate=0;"
                                 "CarryForward=0;OffsettingDocIt=3;OffsettingAcctID=11;"
                                 "OffsettingItDesc=应付账款/甲公司;RefEntry=501;RefObjType=3303;Ref1=CG501;"
                                 "TaxID=1;BaseAmount=200;PeriodID=6;DocStatus=CG;DueTag=0;"
                                 "LevelCode=22210101"),
                  QStringLiteral("DocIt=3;ItNum=3;ItExplanation=采购;ItExExplanation=采购;ItAcctID=11;"
                                 "ItAcctCode=2202;ItAcctName=应付账款;ItDesc=应付账款/甲公司;ItCur=RMB;ExchRate=1;"
                                 "ItCredit=226;ItCreditFC=226;ItTotalFC=226;ItGroupIndex=1;SupplierID=7;"
                                 "PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;AdjustRate=0;"
                                 "CarryForward=0;OffsettingDocIt=1;OffsettingAcctID=12;"
                                 "OffsettingItDesc=库存商品;RefEntry=501;RefObjType=3303;Ref1=CG501;"
                                 "PeriodID=6;DocStatus=CG;DueTag=0;LevelCode=2202"),
                  QStringLiteral("DocIt=4;ItNum=4;ItExplanation=采购;ItExExplanation=采购;ItAcctID=11;"
                                 "ItAcctCode=2202;ItAcctName=应付账款;ItDesc=应付账款/甲公司;ItCur=RMB;ExchRate=1;"
                                 "ItDebit=30;ItDebitFC=30;ItTotalFC=30;ItGroupIndex=2;SupplierID=7;"
                                 "PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;AdjustRate=0;"
                                 "CarryForward=0;RefEntry=501;RefObjType=3303;Ref1=CG501;PeriodID=6;"
                                 "DocStatus=CG;DueTag=0;LevelCode=2202"),
                  QStringLiteral("DocIt=5;ItNum=5;ItExplanation=采购;ItExExplanation=采购;ItAcctID=10;"
                                 "ItAcctCode=1002;ItAcctName=银行存款;ItDesc=银行存款;ItCur=RMB;ExchRate=1;"
                                 "ItCredit=30;ItCreditFC=30;ItTotalFC=30;ItGroupIndex=2;"
                                 "PayDate=2026-06-15;PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;"
                                 "AdjustRate=0;CarryForward=0;RefEntry=501;RefObjType=3303;"
                                 "Ref1=CG501;PeriodID=6;DocStatus=CG;DueTag=0;LevelCode=1002")}));
    ASSERT_EQ(Post({3302, {}, {Received(), Received({{"Qty", 3}})}}), QString());
    EXPECT_EQ(postingruletest::StoredLineColumns(Db(), env->shell->GetConnection(), 3302, lastEntry),
              (QStringList{
                  QStringLiteral("DocIt=1;ItNum=1;ItExplanation=采购;ItExExplanation=采购;ItAcctID=12;"
                                 "ItAcctCode=1405;ItAcctName=库存商品;ItDesc=库存商品;UMCode=个;ItCur=RMB;"
                                 "ExchRate=1;ItDebit=200;ItDebitFC=200;ItTotalFC=200;Qty=20;Price=10;"
                                 "ItGroupIndex=0;PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;"
                                 "AdjustRate=0;CarryForward=0;OffsettingDocIt=2;"
                                 "OffsettingAcctID=13;OffsettingItDesc=暂估应付;RefEntry=502;"
                                 "RefObjType=3302;Ref1=CG502;PeriodID=6;DocStatus=CG;DueTag=0;"
                                 "LevelCode=1405"),
                  QStringLiteral("DocIt=2;ItNum=2;ItExplanation=采购;ItExExplanation=采购;ItAcctID=13;"
                                 "ItAcctCode=220202;ItAcctName=暂估应付;ItDesc=暂估应付;ItCur=RMB;ExchRate=1;"
                                 "ItCredit=200;ItCreditFC=200;ItTotalFC=200;ItGroupIndex=0;"
                                 "PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;AdjustRate=0;"
                                 "CarryForward=0;OffsettingDocIt=1;OffsettingAcctID=12;"
                                 "OffsettingItDesc=库存商品;RefEntry=502;RefObjType=3302;Ref1=CG502;"
                                 "PeriodID=6;DocStatus=CG;DueTag=0;LevelCode=220202")}));
}

INSTANTIATE_TEST_SUITE_P(Backends, PurPostingTest, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
