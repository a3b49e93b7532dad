// Finance bills posted by the engine on a temporary account set of the
// in-process server: payments, receipts and refunds, write-offs,
// expenditure and income, settlements, deposits. Each case checks the
// stored voucher line by line (account, side, amount, amount in the line's
// currency, counter-account, explanation where the rule sets one), its
// balance and totals, the accounts written back, and the refusals with
// nothing stored.

#include "client/docvouchers/DocPostingDM.h"
#include "client/docvouchers/FinPosting.h"
#include "client/docvouchers/tests/PostingRuleTestUtil.h"
#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "testing/PluginFixture.h"
#include "testing/ProviderReads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <memory>
#include <utility>
#include <vector>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using tallytest::Backend;
using tallytest::ConnectionKind;

namespace {

// A field of a stored row: name and value.
struct F {
    // The constructors are not explicit, so a row can be written as nested braces such as
    // {{"DocAcctID", 10}, {"DocCur", "USD"}}. The separate double, int and text overloads keep
    // each literal's own type in the Variant.
    F(const char* n, double v) : name(QString::fromUtf8(n)), value(v) {}
    // This overload is needed for the literal 0: without it {"DocAcctID", 0} could become a double
    // or a null const char* equally well, and the call would be ambiguous.
    F(const char* n, int v) : name(QString::fromUtf8(n)), value(v) {}
    F(const char* n, const char* v) : name(QString::fromUtf8(n)), value(QString::fromUtf8(v)) {}
    // Takes what the literals cannot express, such as a QString built at run time or a DateTime.
    // Store uses it for DocNum and DocDate.
    F(const char* n, Variant v) : name(QString::fromUtf8(n)), value(std::move(v)) {}
    QString name;
    Variant value;
};
using Row = std::vector<F>;

// The test chart: id, code, name, check items, currency, bank.
constexpr const char* ChartRows =
    "(10, '1002', '银行存款', '', 'ALLCUR', 1), (11, '2202', '应付账款', 'S:Y', 'ALLCUR', 0), "
    "(12, '1122', '应收账款', 'C:Y', 'ALLCUR', 0), (13, '1123', '预付账款', 'S:Y', 'ALLCUR', 0), "
    "(14, '2203', '预收账款', 'C:Y', 'ALLCUR', 0), (15, '660301', '采购折扣', '', 'ALLCUR', 0), "
    "(16, '660302', '销售折扣', '', 'ALLCUR', 0), (17, '6061', '汇兑收益', '', 'ALLCUR', 0), "
    "(18, '6062', '汇兑损失', '', 'ALLCUR', 0), (19, '6711', '记账差异', '', 'ALLCUR', 0), "
    "(20, '6601', '销售费用', '', 'ALLCUR', 0), (21, '6051', '其他业务收入', '', 'ALLCUR', 0), "
    "(22, '22210101', '进项税额', '', 'ALLCUR', 0), (23, '1001', '库存现金', '', 'ALLCUR', 0), "
    "(24, '1012', '其他货币资金', '', 'ALLCUR', 0), (25, '100201', '美元户', '', 'USD', 1), "
    "(26, '6602', '管理费用', '', 'ALLCUR', 0)";

// Provider stems of the bill types.
QString ProviderOf(int type)
{
    // The map is built once and read with at(), so a bill type missing here throws
    // std::out_of_range and does not open a wrong provider. A new type also needs its table layout
    // in HasLines and HasFees and its right in SetUp.
    static const std::map<int, const char*> names = {
        {2202, "PurPayment"},      {2203, "PurRefund"},      {2204, "Expenditure"},     {2205, "PurSettlement"},
        {2206, "HeldFundsDeposit"}, {2207, "CashDeposit"},   {2208, "CashWithdrawal"},  {2209, "PayableWriteOff"},
        {2302, "SalReceipt"},      {2303, "SalRefund"},      {2304, "Income"},          {2305, "SalSettlement"},
        {2309, "ReceivableWriteOff"}};
    // This is the header's provider. Store appends "It" for the lines and "Expns" for the fee
    // rows, so type 2202 reads QX_FINDocPurPayment, QX_FINDocPurPaymentIt and
    // QX_FINDocPurPaymentExpns.
    return QStringLiteral("QX_FINDoc") + QLatin1String(names.at(type));
}

// The table of a bill type: header "00", lines "20", fee rows "30".
QString Table(int type, const char* suffix)
{
    // Type 2202 with suffix "00" gives T0220200. Some tests below write such names out in their
    // SQL, so they hold for one bill type only.
    return QStringLiteral("T0") + QString::number(type) + QLatin1String(suffix);
}

// Cash deposits (2207) and withdrawals (2208) are header-only bills. For them Store leaves the
// lines' dataset closed and Post hands the engine a null pointer instead.
bool HasLines(int type)
{
    return type != 2207 && type != 2208;
}

// The payment, refund and settlement types of both the purchase and the sales side have fee rows.
// For any other type a Bill must leave fees empty, because Store inserts the rows it is given
// without asking this function.
bool HasFees(int type)
{
    return type == 2202 || type == 2203 || type == 2205 || type == 2302 || type == 2303 || type == 2305;
}

// One bill: type, header fields over the defaults, lines, fee rows.
struct Bill {
    int type;
    Row head;
    // The empty initialisers let a case stop after the header, as in {2209, {}}, and still have
    // empty lines and fees.
    std::vector<Row> lines{};
    std::vector<Row> fees{};
};

// One posting and what it stores.
struct Case {
    // Shown by SCOPED_TRACE when the case fails, so it should say which rule the case pins down.
    const char* name;
    Bill bill;
    // The expected lines in the text form Voucher returns, in DocIt order, or the single entry "no
    // voucher" when the posting stores none.
    std::vector<std::string> voucher;
};

// Each test gets its own account set, chart and engine, once per backend. A test calls Post, which
// stores a bill under the next entry number and posts it, and then Voucher, HeadValue or
// OrderAccount, which read the database and not the engine's datasets. These readers look at the
// last bill stored through lastEntry and type, so they must run before the next Post.
class FinPostingTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        // Comes first because Db() and MakeEngine both reach through env.
        env = std::make_unique<tallytest::PluginFixture>(ConnectionKind::Local, GetParam());
        // The list holds the types of ProviderOf and 2101. A bill type added to that map belongs
        // here as well.
        for (int type : {2101, 2202, 2203, 2204, 2205, 2206, 2207, 2208, 2209, 2302, 2303, 2304, 2305, 2309})
            env->GrantRight(type);
        auto& db = Db();
        db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, ACItemFormat, CurrCode, IsBank) "
                                  "VALUES ") +
                   QString::fromUtf8(ChartRows));
        // Fills the remaining columns from the ones just inserted. There is no WHERE, so accounts
        // the set already had are changed too. LevelCode becomes the account code, which is why
        // StoredLinesKeepEveryColumn expects LevelCode=2202 on account 11.
        db.Execute(QStringLiteral("UPDATE T0102010 SET FullName = AcctName, LevelCode = AcctCode, AcctType = 1, "
                                  "Levels = 1"));
        // Account 25 is held in USD alone, so lines on it are restated at this rate of 7 with 2
        // decimals. A home amount of 90 becomes 90 / 7 = 12.857, stored as 12.86.
        db.Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, DeciDigit, FixPrcnt, CurrName) "
                                  "VALUES ('USD', 2, 7, '美元')"));
        db.Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxAcctID) "
                                  "VALUES (1, 'V17', '增值税17%', 17, 22)"));
        // This tax has no account on purpose: the refusal test uses it to reach the message about
        // a tax without one.
        db.Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxAcctID) "
                                  "VALUES (2, 'V0', '零税率', 0, NULL)"));
        // Revenue is account 21 (6051) and Expenses account 20 (6601). They differ so that a
        // voucher shows which of the two a fee was booked on: purchase bills use 6051, a sales
        // receipt 6601.
        db.Execute(QStringLiteral("INSERT INTO T0100047 (ExpnsID, ExpnsCode, ExpnsName, Revenue, Expenses) "
                                  "VALUES (1, 'F1', '运费', 21, 20)"));
        // A fee item without either account, used by the refusal test.
        db.Execute(QStringLiteral("INSERT INTO T0100047 (ExpnsID, ExpnsCode, ExpnsName, Revenue, Expenses) "
                                  "VALUES (2, 'F2', '包装费', NULL, NULL)"));
        // Removes whatever configuration the set came with, so that the row inserted next is the
        // only one the engine can read.
        db.Execute(QStringLiteral("DELETE FROM T0100040"));
        // Gives each default account its own id so that a mix-up shows in the voucher; the two
        // posting differences share account 19 (6711). RefusalsNameTheBillAndStoreNothing repeats
        // this statement to restore the row, so both must be changed together.
        db.Execute(QStringLiteral(
            "INSERT INTO T0100040 (RowID, PurAdvance, SalAdvance, PurCashDiscount, SalCashDiscount, REDiffGain, "
            "REDiffLoss, PurPostingDifference, SalPostingDifference) VALUES (1, 13, 14, 15, 16, 17, 18, 19, 19)"));
        // Order 700 is a purchase order and 800 a sales order. Both start without a DocAcctID, so
        // a value found there later was written by a posting.
        db.Execute(QStringLiteral("INSERT INTO T0330100 (DocEntry, DocNum, SupplierID) VALUES (700, 'CG700', 5)"));
        db.Execute(QStringLiteral("INSERT INTO T0810100 (DocEntry, DocNum, CustomerID) VALUES (800, 'XS800', 7)"));
        MakeEngine();
    }

    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }

    // The lists are read at an engine's first posting: a new one after
    // changing them.
    void MakeEngine() { engine = std::make_unique<TDocPosting>(*env->shell, env->shell->GetListData()); }

    static void Insert(tallytest::AccountSetDb& db, const QString& table, const Row& base, const Row& over)
    {
        // Collects the columns in a vector and not in a map, so they keep the order in which they
        // were first named.
        std::vector<std::pair<QString, Variant>> fields;
        // The defaults go first and the case's fields second, because a later value replaces an
        // earlier one.
        for (const Row* row : {&base, &over})
            for (const F& f : *row) {
                // A name already present has its value replaced, so a column never appears twice
                // in the INSERT. This also works inside one row: Settled and the deposit cases
                // append a second DocAcctID or BaseCur and rely on the last one winning.
                auto at = std::find_if(fields.begin(), fields.end(), [&](const auto& p) { return p.first == f.name; });
                if (at != fields.end())
                    at->second = f.value;
                else
                    fields.emplace_back(f.name, f.value);
            }
        QStringList names, marks;
        QList<Variant> args;
        for (const auto& [name, value] : fields) {
            names << name;
            marks << QStringLiteral("?");
            args << value;
        }
        // Table and column names become part of the SQL text, while the values are bound to the
        // question marks, so Chinese texts, dates and decimals need no quoting.
        db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u", "), marks.join(u", ")),
                   args);
    }

    // Stores the bill and opens its datasets through its providers.
    void Store(const Bill& bill)
    {
        // Each bill takes a new number, a refused one included, so the bills of one test never
        // collide. The first is 501, which gives the DocNum FB501.
        const int entry = ++lastEntry;
        // Must be set before the calls below, and it stays set so that Voucher and HeadValue know
        // which header table to read.
        type = bill.type;
        auto& db = Db();
        // The defaults describe a bill in RMB at rate 1 with 2 decimals, so a case names only what
        // it changes. The date gives the stored lines their PostDate of 2026-06-15 and PeriodID of
        // 6.
        Insert(db, Table(type, "00"),
               {{"DocEntry", entry},
                {"ObjType", type},
                {"DocNum", Variant(QStringLiteral("FB%1").arg(entry))},
                {"DocDate", Variant(platform::DateTime::FromDate(QDate(2026, 6, 15)))},
                {"DocStatus", "AC"},
                {"DocCur", "RMB"},
                {"DocRate", 1},
                {"DeciDigit", 2},
                {"JrnlMemo", "摘要"}},
               bill.head);
        // Lines are numbered from 1 in the order the case lists them.
        int it = 0;
        for (const Row& line : bill.lines)
            Insert(db, Table(type, "20"),
                   {{"DocEntry", entry}, {"DocIt", ++it}, {"ItCur", "RMB"}, {"ExchRate", 1}, {"DeciDigit", 2}}, line);
        // The fee rows have their own numbering in LineNum, so the counter starts again.
        it = 0;
        for (const Row& fee : bill.fees)
            Insert(db, Table(type, "30"), {{"DocEntry", entry}, {"LineNum", ++it}}, fee);
        const QString where = QStringLiteral("WHERE DocEntry = %1").arg(entry);
        const QString provider = ProviderOf(type);
        for (auto [ds, suffix, present] : {std::tuple{&head, "", true}, std::tuple{&lines, "It", HasLines(type)},
                                           std::tuple{&fees, "Expns", HasFees(type)}}) {
            // Closes the dataset even when the new bill has no such table. Otherwise a cash
            // deposit posted after a bill with lines would find the old lines still open, and Post
            // would pass them to the engine.
            ds->Close();
            if (!present)
                continue;
            ds->SetRemoteServer(&env->shell->GetConnection());
            ds->SetProviderName(provider + QLatin1String(suffix));
            // Restricts the dataset to the bill just stored; the tables still hold the earlier
            // bills of the same test.
            ds->SetCommandText(where);
            ds->Open();
        }
    }

    // Posts the bill; the failure text, empty on success.
    std::string Post(const Bill& bill)
    {
        // Stands outside the try block, so an error while storing or opening the bill fails the
        // test and is not mistaken for a refusal by the engine.
        Store(bill);
        try {
            // Whether a dataset is open decides whether it is passed. An open dataset without rows
            // is passed as such; a closed one becomes a null pointer.
            engine->PostDocument(head, lines.Active() ? &lines : nullptr, fees.Active() ? &fees : nullptr);
        } catch (const platform::Error& e) {
            // Catches platform::Error alone, the type that carries a refusal's text. Any other
            // exception reaches the test framework and fails the test.
            return e.Message().toStdString();
        }
        return {};
    }

    QString DocNum() const { return QStringLiteral("FB%1").arg(lastEntry); }

    // The stored voucher of the last bill, a text per line in order:
    // "code D|C amount /amount in the line's currency", then ">code" of the
    // counter-account and "«explanation»" when it is not the bill's memo.
    // Checks that it balances and that its totals are its sums.
    std::vector<std::string> Voucher()
    {
        auto& db = Db();
        // The bill's JrnlID links it to its voucher. It is read from the stored header, so the
        // check also proves that the link was saved.
        const Variant jrnl =
            db.Value(QStringLiteral("SELECT JrnlID FROM ") + Table(type, "00") + QStringLiteral(" WHERE DocEntry = ?"),
                     {Variant(lastEntry)});
        // Lets a case expect a bill without a voucher by the same comparison as any other.
        if (jrnl.IsEmpty())
            return {"no voucher"};
        auto packet = tallytest::Records(env->shell->GetConnection(), QStringLiteral("QX_FINDocVoucherItPost"),
                                         QStringLiteral("WHERE DocEntry = ") + jrnl.ToString());
        // Each column comes back as a list with one text per line, and the lists are matched by
        // index below.
        const auto column = [&](const char* name) { return tallytest::Column(packet, QLatin1String(name)); };
        const QStringList docIt = column("DocIt"), acct = column("ItAcctID"), debit = column("ItDebit"),
                          credit = column("ItCredit"), fc = column("ItTotalFC"), offset = column("OffsettingAcctID"),
                          expl = column("ItExplanation");
        // Keyed by DocIt, so the result follows the voucher's numbering whatever order the rows
        // arrive in.
        std::map<int, QString> rows;
        Decimal d, c;
        // Turns an account id into its code. An id missing from the chart becomes "?" and the id,
        // so a wrong account shows in the comparison.
        const auto code = [&](const QString& id) {
            const Variant stored =
                db.Value(QStringLiteral("SELECT AcctCode FROM T0102010 WHERE AcctID = ?"), {Variant(id.toInt())});
            return stored.IsEmpty() ? QStringLiteral("?") + id : stored.ToString();
        };
        for (int i = 0; i < docIt.size(); ++i) {
            const Decimal di = Decimal::FromVariant(Variant(debit[i])), ci = Decimal::FromVariant(Variant(credit[i]));
            d += di;
            c += ci;
            // A line is a credit only when its credit is filled and its debit is empty. A line
            // with both empty therefore reads as a debit of 0, as in "1123 D 0 /0".
            QString text = code(acct[i]) + (!debit[i].isEmpty() || credit[i].isEmpty()
                                                ? QStringLiteral(" D ") + di.ToString()
                                                : QStringLiteral(" C ") + ci.ToString());
            text += QStringLiteral(" /") + Decimal::FromVariant(Variant(fc[i])).ToString();
            if (!offset[i].isEmpty())
                text += QStringLiteral(" >") + code(offset[i]);
            // The expected texts carry an explanation only where a rule sets its own; 摘要 is the
            // memo Store gives each header by default.
            if (expl[i] != QStringLiteral("摘要"))
                text += QStringLiteral(" «") + expl[i] + QStringLiteral("»");
            rows[docIt[i].toInt()] = text;
        }
        // Compares at 6 decimals. It is an EXPECT, so an unbalanced voucher is reported and its
        // lines are still returned for comparison.
        EXPECT_EQ(d.Round(6), c.Round(6)) << "unbalanced voucher";
        const auto total = [&](const char* field) {
            return Decimal::FromVariant(
                       db.Value(QStringLiteral("SELECT %1 FROM T0210100 WHERE DocEntry = ?").arg(QLatin1String(field)),
                                {jrnl}))
                .Round(6);
        };
        // The totals on the voucher's header are compared with the sums of the stored lines, so
        // totals that no longer match the lines fail here.
        EXPECT_EQ(total("DocDebit"), d.Round(6));
        EXPECT_EQ(total("DocCredit"), c.Round(6));
        std::vector<std::string> out;
        for (const auto& [n, text] : rows)
            out.push_back(text.toStdString());
        return out;
    }

    // A stored value of the last bill's header, or of another table's row.
    std::string HeadValue(const char* field)
    {
        // An unset column reads as an empty text, which is how the tests check that a refused bill
        // got no JrnlID.
        return Db()
            .Value(QStringLiteral("SELECT %1 FROM %2 WHERE DocEntry = ?").arg(QLatin1String(field), Table(type, "00")),
                   {Variant(lastEntry)})
            .ToString()
            .toStdString();
    }
    std::string OrderAccount(const char* table, int entry)
    {
        // Returns the id of the account and not its code: "13" stands for account 1123.
        return Db()
            .Value(QStringLiteral("SELECT DocAcctID FROM %1 WHERE DocEntry = %2").arg(QLatin1String(table)).arg(entry))
            .ToString()
            .toStdString();
    }
    qint64 Vouchers() { return Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0210100")).ToInt64(); }

    // Posts each case and compares its stored voucher.
    void Run(const std::vector<Case>& cases)
    {
        // The cases share one engine and one account set and run in order, so anything left over
        // from one voucher would show up in the next.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // A refused bill ends Run at once, but the calling test goes on after it. Checks
            // placed after Run then look at the bill that failed.
            ASSERT_EQ(Post(c.bill), "");
            EXPECT_EQ(Voucher(), c.voucher);
        }
    }

    // Declared before the engine and the datasets because members are destroyed in reverse order:
    // the engine, built on the shell, and the datasets, opened on its connection, must go first.
    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<TDocPosting> engine;
    ClientDataSet head, lines, fees;
    // Counts up from 500. StoredLinesKeepEveryColumn expects FB501 and RefEntry=501, so a
    // different start changes those texts.
    int lastEntry = 500;
    int type = 0;
};

} // namespace

// ------------------------------------------------------------ payments

namespace {

// A payment line settling a bill of 100 in the home currency.
Row Settled(int acct, int baseType, Row more = {})
{
    // BaseEntry 700 is the purchase order stored in SetUp. A line on the sales order has to
    // override it with 800.
    Row row{{"ItAcctID", acct}, {"BaseType", baseType}, {"BaseEntry", 700},  {"BaseRef", "ZD1"},
            {"BaseCur", "RMB"}, {"BDeciDigit", 2},      {"ItDocExchRate", 1}, {"BaseExchRate", 1},
            {"ItDocTotal", 100}, {"ItDocTotalFC", 100}, {"ItTotal", 100},    {"ItTotalFC", 100}};
    // The extra fields are appended and not merged here, since Insert lets the later of two equal
    // names win.
    row.insert(row.end(), more.begin(), more.end());
    return row;
}

} // namespace

// Each case pairs a bill with the voucher it must store, so the table also fixes the order of the
// lines: a purchase payment ends with its bank line, while a receipt or purchase refund starts
// with it.
TEST_P(FinPostingTest, PaymentsReceiptsAndRefundsBookTheMemberRows)
{
    const Row pay100{{"DocAcctID", 10}, {"DocTotal", 100}, {"DocTotalFC", 100}, {"SupplierID", 5}};
    const Row get100{{"DocAcctID", 10}, {"DocTotal", 100}, {"DocTotalFC", 100}, {"CustomerID", 7}};
    // The same discount is used on invoice and order lines, so the cases differ in the type of the
    // settled document alone.
    const Row disc2{{"DiscSum", 2}, {"DiscSumFC", 2}};
    // With a discount and a fee the payment balances as 100 + 2 debit against 5 + 2 + 95 credit,
    // the receipt as 95 + 2 + 5 debit against 100 + 2 credit. On the USD account a line is
    // restated at 7: home 90 gives 90 / 7 = 12.86, and 3 EUR at 7.7 give 23.1 / 7 = 3.3 although
    // the line's home amount is 0.
    const std::vector<Case> cases = {
        {"purchase payment: lines, then the bank line",
         {2202, pay100, {Settled(11, 3303)}},
         {"2202 D 100 /100 >1002", "1002 C 100 /100 >2202"}},
        {"purchase payment with a discount pair and a fee",
         {2202,
          {{"DocAcctID", 10}, {"DocTotal", 95}, {"DocTotalFC", 95}},
          {Settled(11, 3303, disc2)},
          {{{"ExpnsID", 1}, {"LineTotal", 5}, {"LineTotalFC", 5}}}},
         {"2202 D 100 /100 >1002", "2202 D 2 /2 >660301 «采购付款折扣»", "6051 C 5 /5 >1002 «采购付款 - 运费»",
          "660301 C 2 /2 >2202 «采购付款折扣»", "1002 C 95 /95 >2202"}},
        {"a discount of 0 in the line's currency books no pair",
         {2202, pay100, {Settled(11, 3303, {{"DiscSum", 2}, {"DiscSumFC", 0}})}},
         {"2202 D 100 /100 >1002", "1002 C 100 /100 >2202"}},
        {"a line on an order: no discount pair",
         {2202, pay100, {Settled(13, 3301, disc2)}},
         {"1123 D 100 /100 >1002", "1002 C 100 /100 >1123"}},
        {"an exchange gain with its account: no line for it",
         {2202, pay100, {Settled(11, 3303, {{"BaseGain", 12.5}})}},
         {"2202 D 100 /100 >1002", "1002 C 100 /100 >2202"}},
        {"a line settling no bill books its own amount",
         {2202, pay100, {{{"ItAcctID", 26}, {"ItTotal", 100}, {"ItTotalFC", 100}, {"ItExplanation", "押金"}}}},
         {"6602 D 100 /100 >1002 «押金»", "1002 C 100 /100 >6602"}},
        {"sales receipt in the home currency: the bank line first",
         {2302, get100, {Settled(12, 8103)}},
         {"1002 D 100 /100 >1122", "1122 C 100 /100 >1002"}},
        {"sales receipt: discount, fee on the expense account, counterpart last",
         {2302,
          {{"DocAcctID", 10}, {"DocTotal", 95}, {"DocTotalFC", 95}},
          {Settled(12, 8103, disc2)},
          {{{"ExpnsID", 1}, {"LineTotal", 5}, {"LineTotalFC", 5}}}},
         {"1002 D 95 /95 >1122", "660302 D 2 /2 >1122 «销售收款折扣»", "6601 D 5 /5 >1002 «销售收款 - 运费»",
          "1122 C 100 /100 >1002", "1122 C 2 /2 >660302 «销售收款折扣»"}},
        {"a receipt on a sales order: no discount pair",
         {2302, get100, {Settled(14, 8101, {{"DiscSum", 2}, {"DiscSumFC", 2}, {"BaseEntry", 800}})}},
         {"1002 D 100 /100 >2203", "2203 C 100 /100 >1002"}},
        {"purchase refund: bank debit, line credit, fee debit on revenue",
         {2203,
          {{"DocAcctID", 10}, {"DocTotal", 95}, {"DocTotalFC", 95}},
          {Settled(11, 3307)},
          {{{"ExpnsID", 1}, {"LineTotal", 5}, {"LineTotalFC", 5}}}},
         {"1002 D 95 /95 >2202", "6051 D 5 /5 >1002 «采购退款 - 运费»", "2202 C 100 /100 >1002"}},
        {"sales refund: the discount pair on both sides",
         {2303, get100, {Settled(12, 8107, disc2)}},
         {"1122 D 100 /100 >1002", "1122 D 2 /2 >660302 «销售退款折扣»", "660302 C 2 /2 >1122 «销售退款折扣»",
          "1002 C 100 /100 >1122"}},
        {"a refund on a one-currency account: its currency and rate",
         {2303,
          {{"DocAcctID", 25}, {"DocCur", "HKD"}, {"DocRate", 0.9}, {"DocTotal", 90}, {"DocTotalFC", 100}},
          {{{"ItAcctID", 12}, {"ItCur", "HKD"}, {"ExchRate", 0.9}, {"ItTotal", 90}, {"ItTotalFC", 100}}}},
         {"1122 D 90 /100 >100201", "100201 C 90 /12.86 >1122"}},
        {"a purchase payment in a foreign currency: bank from home, lines converted",
         {2202,
          {{"DocAcctID", 10}, {"DocCur", "USD"}, {"DocRate", 7.1}, {"DocTotal", 710}, {"DocTotalFC", 100}},
          {Settled(11, 3303, {{"BaseCur", "USD"}, {"ItDocExchRate", 7.1}, {"ItDocTotal", 710}, {"ItDocTotalFC", 100}}),
           {{"ItAcctID", 25}, {"ItCur", "EUR"}, {"ExchRate", 7.7}, {"ItTotal", 0}, {"ItTotalFC", 3}}}},
         {"2202 D 710 /100 >1002", "100201 D 0 /3.3 >1002", "1002 C 710 /100 >2202"}},
    };
    Run(cases);
}

TEST_P(FinPostingTest, PaymentsOnOrdersWriteTheOrdersAccount)
{
    // The order starts without an account, so the value checked next can only come from this
    // payment.
    ASSERT_EQ(Post({2202,
                    {{"DocAcctID", 10}, {"DocTotal", 100}, {"DocTotalFC", 100}},
                    {Settled(13, 3301, {{"TrnsObjType", 3301}, {"TrnsEntry", 700}})}}),
              "");
    EXPECT_EQ(OrderAccount("T0330100", 700), "13");
    // This line names its order through BaseEntry alone, without TrnsEntry, and the order is still
    // updated.
    ASSERT_EQ(Post({2302,
                    {{"DocAcctID", 10}, {"DocTotal", 100}, {"DocTotalFC", 100}},
                    {Settled(14, 8101, {{"BaseEntry", 800}})}}),
              "");
    EXPECT_EQ(OrderAccount("T0810100", 800), "14");
    // The bank line carries the bill's references and the bank's payment
    // fields; the line's references name the settled document.
    ASSERT_EQ(Post({2202,
                    {{"DocAcctID", 10}, {"DocTotal", 100}, {"DocTotalFC", 100}, {"PayMethod", "TT"},
                     {"BizNum", "B-9"}, {"PayID", "p-1"}},
                    {Settled(11, 3303, {{"TrnsObjType", 3303}, {"TrnsEntry", 42}, {"RefNum", "ZD42"}})}}),
              "");
    // Reads one column of the voucher line on the given account. It works because this voucher has
    // a single line per account, and it is tied to payments by the header table T0220200.
    const auto line = [&](int acct, const char* field) {
        return Db()
            .Value(QStringLiteral("SELECT %1 FROM T0210120 WHERE ItAcctID = ? AND DocEntry = "
                                  "(SELECT JrnlID FROM T0220200 WHERE DocEntry = ?)")
                       .arg(QLatin1String(field)),
                   {Variant(acct), Variant(lastEntry)})
            .ToString();
    };
    EXPECT_EQ(line(10, "PayMethod"), QStringLiteral("TT"));
    EXPECT_EQ(line(10, "PayNum"), QStringLiteral("B-9"));
    EXPECT_EQ(line(10, "Ref1"), DocNum());
    // The bank line refers to the payment itself, whereas the settled line below refers to
    // document 42 from TrnsEntry and not to the BaseEntry 700 it also carries.
    EXPECT_EQ(line(10, "RefEntry"), QString::number(lastEntry));
    EXPECT_EQ(line(11, "Ref2"), QStringLiteral("ZD42"));
    EXPECT_EQ(line(11, "RefEntry"), "42");
    EXPECT_EQ(line(11, "RefObjType"), "3303");
}

// ------------------------------------------------------------ write-offs

TEST_P(FinPostingTest, WriteOffsSignByReTagSideAndGroup)
{
    // A line on a purchase invoice (group A) and one on a sales invoice
    // (group B), on the sides given, so each voucher balances.
    const auto line = [](int acct, int baseType, const char* side) {
        // Compared as std::string because comparing two const char* values would compare
        // addresses.
        const bool debit = side == std::string("ItDebit");
        return Row{{"ItAcctID", acct},    {"BaseType", baseType},   {"BaseRef", "ZD"},      {"BaseCur", "RMB"},
                   {"BDeciDigit", 2},     {"ItDocExchRate", 1},     {"ItDocTotal", 100},    {"ItDocTotalFC", 100},
                   {side, 100},           {debit ? "ItDebitFC" : "ItCreditFC", 100}};
    };
    // The first line is on a purchase invoice and the second on a sales invoice. With opposite
    // sides and equal amounts the voucher balances in each combination, so a case fails on the
    // sign rule and not on the balance.
    const auto pair = [&](bool red, const char* sideA, const char* sideB) {
        return Bill{2209, {{"ReTag", red ? 1 : 0}}, {line(11, 3303, sideA), line(12, 8103, sideB)}};
    };
    const char* debit = "ItDebit";
    const char* credit = "ItCredit";
    // Starts from a balanced pair. The third line is on an order, gets no amount and so leaves the
    // balance as it was.
    Bill outside = pair(false, credit, debit);
    outside.lines.push_back(line(13, 3301, debit));
    // A group A credit on a bill that is not red becomes a plain debit, and a group A debit
    // becomes a credit of -100; red exchanges the two, and group B mirrors A. For the line without
    // a document, 7 HKD at 7.1 are 49.7 at home, and 49.7 / 7 gives 7.1 on the USD account.
    const std::vector<Case> cases = {
        {"not red: A's credit line a debit, B's debit line a credit",
         pair(false, credit, debit),
         {"2202 D 100 /100 >1122", "1122 C 100 /100 >2202"}},
        {"not red: A's debit line a negated credit, B's credit line a negated debit",
         pair(false, debit, credit),
         {"1122 D -100 /-100 >2202", "2202 C -100 /-100 >1122"}},
        {"red: A's debit line a debit, B's credit line a credit",
         pair(true, debit, credit),
         {"2202 D 100 /100 >1122", "1122 C 100 /100 >2202"}},
        {"red: A's credit line a negated credit, B's debit line a negated debit",
         pair(true, credit, debit),
         {"1122 D -100 /-100 >2202", "2202 C -100 /-100 >1122"}},
        {"a type outside both groups: a line without amount", outside,
         {"2202 D 100 /100 >1122", "1122 C 100 /100 >2202", "1123 D 0 /0"}},
        {"lines without a document: moved across, a foreign amount converted",
         {2309,
          {},
          {{{"ItAcctID", 25}, {"ItCur", "HKD"}, {"ExchRate", 7.1}, {"ItDebit", 50}, {"ItDebitFC", 7},
            {"ItExplanation", "冲销"}},
           {{"ItAcctID", 11}, {"ItCredit", 50}, {"ItCreditFC", 50}}}},
         {"2202 D 50 /50 >100201", "100201 C 50 /7.1 >2202 «冲销»"}},
        {"the same lines red: kept on their sides, negated",
         {2309,
          {{"ReTag", 1}},
          {{{"ItAcctID", 25}, {"ItCur", "HKD"}, {"ExchRate", 7.1}, {"ItDebit", 50}, {"ItDebitFC", 7}},
           {{"ItAcctID", 11}, {"ItCredit", 50}, {"ItCreditFC", 50}}}},
         {"100201 D -50 /-7.1 >2202", "2202 C -50 /-50 >100201"}},
        {"an empty write-off stores no voucher", {2209, {}}, {"no voucher"}},
    };
    Run(cases);
}

// A receivable write-off holding a line of every source type as the
// write-off's sign rules pick it (debit or credit, signed; ItDocTotal the
// stored open balance settled) and a fee line balancing it posts a
// balanced voucher whose every line carries its debit or credit on the
// other side.
TEST_P(FinPostingTest, WriteOffOfEverySourceTypePostsBalanced)
{
    // Here amount is the signed figure on the line's own side, settled is the positive balance of
    // the source document, and posted is the start of the expected voucher line.
    struct Picked {
        int acct, baseType;
        const char* side;
        double amount, settled;
        const char* posted;
    };
    // The debit lines add up to 100 + 80 - 60 + 40 + 120 = 280 and the credit lines to 300 + 80 +
    // 500 - 50 + 30 = 860. Each row has its own account, so no two lines can be merged.
    const Picked picked[] = {
        {10, 8103, "ItDebit", 100, 100, "1002 C 100"},     {15, 8113, "ItDebit", 80, 80, "660301 C 80"},
        {16, 8107, "ItDebit", -60, 60, "660302 C -60"},    {17, 2303, "ItDebit", 40, 40, "6061 C 40"},
        {18, 2202, "ItDebit", 120, 120, "6062 C 120"},     {19, 2302, "ItCredit", 300, 300, "6711 D 300"},
        {20, 3313, "ItCredit", 80, 80, "6601 D 80"},       {21, 3303, "ItCredit", 500, 500, "6051 D 500"},
        {23, 3307, "ItCredit", -50, 50, "1001 D -50"},     {24, 2203, "ItCredit", 30, 30, "1012 D 30"},
    };
    Bill bill{2309, {}};
    for (const Picked& p : picked) {
        const bool debit = p.side == std::string("ItDebit");
        bill.lines.push_back(Row{{"ItAcctID", p.acct},       {"BaseType", p.baseType},  {"BaseRef", "ZD"},
                                 {"BaseCur", "RMB"},         {"BDeciDigit", 2},         {"ItDocExchRate", 1},
                                 {"ItDocTotal", p.settled},  {"ItDocTotalFC", p.settled}, {p.side, p.amount},
                                 {debit ? "ItDebitFC" : "ItCreditFC", p.amount}});
    }
    // Closes the gap of 860 - 280 = 580. It names no source document and crosses over like the
    // other debit lines, so both sides of the voucher come to 860.
    bill.lines.push_back(Row{{"ItAcctID", 26}, {"ItDebit", 580}, {"ItDebitFC", 580}});
    ASSERT_EQ(Post(bill), "");
    std::vector<std::string> rows;
    // Keeps the code, side and amount of each text and drops the currency amount and
    // counter-account, which this test does not compare.
    for (const std::string& row : Voucher()) {
        std::istringstream in(row);
        std::string code, side, amount;
        in >> code >> side >> amount;
        rows.push_back(code + " " + side + " " + amount);
    }
    std::vector<std::string> expected{"6602 C 580"};
    for (const Picked& p : picked)
        expected.push_back(p.posted);
    // Both lists are sorted because the test is about sides and signs, not about the order of the
    // lines.
    std::sort(rows.begin(), rows.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected);
}

// ---------------------------------------------------- expenditure, income

TEST_P(FinPostingTest, ExpenditureAndIncomeAreMirrored)
{
    // The bank line's expected counter-account is that of the largest line: 6601 for 100 and 200,
    // 6602 for 700 and 10. In the foreign case 99.99 shows that a line in the bill's currency is
    // copied, since 700 / 7 would give 100. The explanation 不用 on a line does not reach the
    // voucher.
    const std::vector<Case> cases = {
        {"expenditure: bank credit first, lines debit",
         {2204,
          {{"DocAcctID", 10}, {"DocTotal", 300}},
          {{{"ItAcctID", 26}, {"ItTotal", 100}, {"ItTotalFC", 100}, {"ItExplanation", "不用"}},
           {{"ItAcctID", 20}, {"ItTotal", 200}, {"ItTotalFC", 200}}}},
         {"1002 C 300 /300 >6601", "6602 D 100 /100 >1002", "6601 D 200 /200 >1002"}},
        {"income: bank debit first, lines credit",
         {2304, {{"DocAcctID", 10}, {"DocTotal", 100}}, {{{"ItAcctID", 21}, {"ItTotal", 100}, {"ItTotalFC", 100}}}},
         {"1002 D 100 /100 >6051", "6051 C 100 /100 >1002"}},
        {"foreign expenditure: a line in the bill's currency copies, another converts from home",
         {2204,
          {{"DocAcctID", 10}, {"DocCur", "USD"}, {"DocRate", 7}, {"DocTotal", 710}},
          {{{"ItAcctID", 26}, {"ItCur", "USD"}, {"ExchRate", 7}, {"ItTotal", 700}, {"ItTotalFC", 99.99}},
           {{"ItAcctID", 25}, {"ItCur", "EUR"}, {"ExchRate", 7.7}, {"ItTotal", 10}, {"ItTotalFC", 1.3}}}},
         {"1002 C 710 /101.43 >6602", "6602 D 700 /99.99 >1002", "100201 D 10 /1.43 >1002"}},
    };
    Run(cases);
    // The bank account is written into the header; the lines' amounts in
    // their currency are tagged by side.
    EXPECT_EQ(HeadValue("DocAcctID"), "10");
    // Looks at the last case of the table above, so that case must remain an expenditure with a
    // line on account 26.
    EXPECT_EQ(Decimal::FromVariant(Db().Value(QStringLiteral("SELECT ItDebitFC FROM T0210120 WHERE ItAcctID = 26 AND "
                                                             "DocEntry = (SELECT JrnlID FROM T0220400 WHERE DocEntry = ?)"),
                                              {Variant(lastEntry)})),
              Decimal::FromDouble(99.99));

    // The bank line's currency amount comes from the home total: 13.14 / 6.5 = 2.0215, rounded to
    // 2.02, which equals the two lines of 1.01. Two equal lines leave the first one's account as
    // the bank line's counter-account.
    Run({
        // Two lines of 1.01 at 6.5 are 6.57 each: the audited document's
        // DocTotal is their local sum 13.14 (not 2.02 × 6.5 = 13.13), so the
        // voucher balances to the fen on both sides.
        {"expenditure of two rounded lines",
         {2204,
          {{"DocAcctID", 10}, {"DocCur", "USD"}, {"DocRate", 6.5}, {"DocTotal", 13.14}},
          {{{"ItAcctID", 26}, {"ItCur", "USD"}, {"ExchRate", 6.5}, {"ItTotal", 6.57}, {"ItTotalFC", 1.01}},
           {{"ItAcctID", 20}, {"ItCur", "USD"}, {"ExchRate", 6.5}, {"ItTotal", 6.57}, {"ItTotalFC", 1.01}}}},
         {"1002 C 13.14 /2.02 >6602", "6602 D 6.57 /1.01 >1002", "6601 D 6.57 /1.01 >1002"}},
        {"income of two rounded lines",
         {2304,
          {{"DocAcctID", 10}, {"DocCur", "USD"}, {"DocRate", 6.5}, {"DocTotal", 13.14}},
          {{{"ItAcctID", 21}, {"ItCur", "USD"}, {"ExchRate", 6.5}, {"ItTotal", 6.57}, {"ItTotalFC", 1.01}},
           {{"ItAcctID", 20}, {"ItCur", "USD"}, {"ExchRate", 6.5}, {"ItTotal", 6.57}, {"ItTotalFC", 1.01}}}},
         {"1002 D 13.14 /2.02 >6051", "6051 C 6.57 /1.01 >1002", "6601 C 6.57 /1.01 >1002"}},
    });
}

// ------------------------------------------------------------ settlements

namespace {

// A settlement line on a document of type 3303 with its own account 11. The total is given in both
// amounts because the line stays in RMB at rate 1.
Row Bill3303(double total, Row more = {})
{
    Row row{{"TrnsObjType", 3303}, {"TrnsEntry", 42}, {"DocAcctID", 11}, {"RefNum", "ZD42"},
            {"ItTotal", total},    {"ItTotalFC", total}};
    row.insert(row.end(), more.begin(), more.end());
    return row;
}

} // namespace

// A settlement books the header's total on one side and its lines on the other, and a remaining
// gap goes to account 6711. The cases cover a gap in either direction and the point below which
// none is booked.
TEST_P(FinPostingTest, SettlementsBalanceByTheirDifferenceLine)
{
    const Row credit1000{{"DocAcctID", 11}, {"DocTotal", 1000}};
    // The pair with a discount keeps 1.5 at home and 1.6 in currency, without rounding either to a
    // whole number. The fee case balances as 100 + 105 + 17 = 222, with both fees merged into 205.
    // A gap of 0.005 keeps its home amount while its currency amount is rounded to 0.01; a gap of
    // 0.0000004 leaves no line.
    const std::vector<Case> cases = {
        {"settled in full",
         {2205, credit1000, {Bill3303(1000)}},
         {"2202 C 1000 /1000 >2202", "2202 D 1000 /1000 >2202"}},
        {"the advance account when the header has none",
         {2205, {{"DocAcctID", 0}, {"DocTotal", 100}}, {Bill3303(100)}},
         {"1123 C 100 /100 >2202", "2202 D 100 /100 >1123"}},
        {"a discount of 0.4 rounds to nothing",
         {2205, credit1000, {Bill3303(1000, {{"DiscSum", 0.4}, {"DiscSumFC", 0.4}})}},
         {"2202 C 1000 /1000 >2202", "2202 D 1000 /1000 >2202"}},
        {"a discount of 1.6 books its pair from DiscSum",
         {2205, credit1000, {Bill3303(1000, {{"DiscSum", 1.5}, {"DiscSumFC", 1.6}})}},
         {"2202 C 1000 /1000 >2202", "2202 D 1000 /1000 >2202", "660301 C 1.5 /1.6 >2202", "2202 D 1.5 /1.6 >660301"}},
        {"a tax row with its fee; a fee without tax",
         {2205,
          {{"DocAcctID", 11}, {"DocTotal", 222}},
          {},
          {{{"ExpnsID", 1}, {"LineTotal", 100}, {"TaxID", 1}, {"TaxSum", 17}},
           {{"ExpnsID", 1}, {"LineTotal", 105}, {"TaxSum", 0}}}},
         {"2202 C 222 /222 >6051", "6051 D 205 /205 >2202", "22210101 D 17 /17 >2202"}},
        {"debits short by 0.005: a debit difference",
         {2205, credit1000, {Bill3303(999.995)}},
         {"2202 C 1000 /1000 >2202", "2202 D 999.995 /999.995 >2202", "6711 D 0.005 /0.01 >2202"}},
        {"debits over by 0.0000004: no difference line",
         {2205, credit1000, {Bill3303(1000.0000004)}},
         {"2202 C 1000 /1000 >2202", "2202 D 1000 /1000 >2202"}},
        {"sales settlement, credits over: a debit difference",
         {2305,
          {{"DocAcctID", 12}, {"DocTotal", 90}},
          {{{"TrnsObjType", 8103}, {"DocAcctID", 12}, {"RefNum", "XS1"}, {"ItTotal", 100}, {"ItTotalFC", 100}}}},
         {"1122 D 90 /90 >1122", "1122 C 100 /100 >1122", "6711 D 10 /10 >1122"}},
        {"sales settlement, credits short: the difference credited",
         {2305,
          {{"DocAcctID", 12}, {"DocTotal", 100}},
          {{{"TrnsObjType", 8103}, {"DocAcctID", 12}, {"RefNum", "XS1"}, {"ItTotal", 90}, {"ItTotalFC", 90}}}},
         {"1122 D 100 /100 >1122", "1122 C 90 /90 >1122", "6711 C 10 /10 >1122"}},
    };
    Run(cases);
    // Checks the bill of the last case, a sales settlement that brought its own account 12: the
    // advance account must not replace it.
    EXPECT_EQ(HeadValue("DocAcctID"), "12");
}

TEST_P(FinPostingTest, SettlementsWriteTheirAccounts)
{
    // The header without an account takes the advance account; a line on
    // no bill and without an account books the advance account and its
    // base order takes it.
    ASSERT_EQ(Post({2205,
                    {{"DocAcctID", 0}, {"DocTotal", 100}},
                    {{{"TrnsObjType", 3301}, {"DocAcctID", 0}, {"BaseEntry", 700}, {"ItTotal", 100}, {"ItTotalFC", 100}}}}),
              "");
    EXPECT_EQ(HeadValue("DocAcctID"), "13");
    EXPECT_EQ(OrderAccount("T0330100", 700), "13");
    // Both lines are on account 1123 but on opposite sides, so they stay two lines and do not
    // cancel out.
    EXPECT_EQ(Voucher(), (std::vector<std::string>{"1123 C 100 /100 >1123", "1123 D 100 /100 >1123"}));
    // The order line takes the sales advance account 14. The fee row has a tax but a tax sum of 0,
    // and the voucher expected below has no tax line for it.
    ASSERT_EQ(Post({2305,
                    {{"DocAcctID", 12}, {"DocTotal", 100}},
                    {{{"TrnsObjType", 8101}, {"DocAcctID", 0}, {"BaseEntry", 800}, {"ItTotal", 100}, {"ItTotalFC", 100}}},
                    {{{"ExpnsID", 1}, {"LineTotal", 0}, {"TaxID", 1}, {"TaxSum", 0}}}}),
              "");
    EXPECT_EQ(OrderAccount("T0810100", 800), "14");
    // A fee row of 0 still books its fee line.
    EXPECT_EQ(Voucher(), (std::vector<std::string>{"1122 D 100 /100 >2203", "2203 C 100 /100 >1122", "6051 D 0 /0 >1122"}));
    // The tax line: code and taxed amount.
    ASSERT_EQ(Post({2205, {{"DocAcctID", 11}, {"DocTotal", 117}}, {}, {{{"ExpnsID", 1}, {"LineTotal", 100}, {"TaxID", 1}, {"TaxSum", 17}}}}),
              "");
    // Account 22 is used by tax 1 alone in this chart, so the account is enough to find the tax
    // line. The header table T0220500 ties the lambda to purchase settlements.
    const auto taxLine = [&](const char* field) {
        return Db()
            .Value(QStringLiteral("SELECT %1 FROM T0210120 WHERE ItAcctID = 22 AND DocEntry = "
                                  "(SELECT JrnlID FROM T0220500 WHERE DocEntry = ?)")
                       .arg(QLatin1String(field)),
                   {Variant(lastEntry)});
    };
    EXPECT_EQ(taxLine("TaxID").ToInt(), 1);
    // BaseAmount is the fee's 100 on which the tax was charged, not the tax of 17.
    EXPECT_EQ(Decimal::FromVariant(taxLine("BaseAmount")), Decimal::FromInteger(100));
}

// ----------------------------------------------------------------- deposits

TEST_P(FinPostingTest, DepositsAndWithdrawalsMoveBetweenTwoAccounts)
{
    // Both names are stored on the bill because the engine's messages quote them when an account
    // is not found.
    const Row accounts{{"BankAcctID", 10}, {"BankAcctName", "银行存款"}, {"DocAcctID", 23}, {"AcctName", "库存现金"}};
    // Takes the row by value, so accounts itself stays unchanged from case to case.
    auto with = [](Row row, const Row& more) {
        row.insert(row.end(), more.begin(), more.end());
        return row;
    };
    // The two held-funds lines of 300 and 200 become one line of 500 per side. In the foreign
    // deposit the home amount of 90 is 90 / 7 = 12.86 on the USD account and 90 / 0.9 = 100 on the
    // cash account. With account 10 on both sides nothing is booked, even for a total of 5.
    const std::vector<Case> cases = {
        {"held funds: 300 and 200 merged into 500 each",
         {2206,
          with(accounts, {{"DocAcctID", 24}}),
          {{{"ItTotal", 300}, {"ItTotalFC", 300}}, {{"ItTotal", 200}, {"ItTotalFC", 200}}}},
         {"1002 D 500 /500 >1012", "1012 C 500 /500 >1002"}},
        {"cash deposit", {2207, with(accounts, {{"DocTotal", 1000}, {"DocTotalFC", 1000}})},
         {"1002 D 1000 /1000 >1001", "1001 C 1000 /1000 >1002"}},
        {"cash withdrawal: the sides exchanged", {2208, with(accounts, {{"DocTotal", 1000}, {"DocTotalFC", 1000}})},
         {"1002 C 1000 /1000 >1001", "1001 D 1000 /1000 >1002"}},
        {"a foreign deposit on a one-currency bank account: from home at the line's rate",
         {2207,
          {{"BankAcctID", 25}, {"DocAcctID", 23}, {"DocCur", "HKD"}, {"DocRate", 0.9}, {"DocTotal", 90},
           {"DocTotalFC", 100}}},
         {"100201 D 90 /12.86 >1001", "1001 C 90 /100 >100201"}},
        {"the same account on both sides: no lines", {2207, with(accounts, {{"DocAcctID", 10}, {"DocTotal", 5}})}, {"no voucher"}},
    };
    Run(cases);
}

// ----------------------------------------------------------- failures

TEST_P(FinPostingTest, AFailingLineAfterAnOrderUpdateLeavesTheOrderUnchanged)
{
    // In both bills the first line is on an order and would write its account, and the second
    // names account 99, which does not exist. The failure thus comes after the order's turn.
    for (const Bill& bill :
         {Bill{2202,
               {{"DocAcctID", 10}, {"DocTotal", 200}, {"DocTotalFC", 200}},
               {Settled(13, 3301), Settled(99, 3303)}},
          Bill{2305,
               {{"DocAcctID", 12}, {"DocTotal", 200}},
               {{{"TrnsObjType", 8101}, {"DocAcctID", 0}, {"BaseEntry", 800}, {"ItTotal", 100}, {"ItTotalFC", 100}},
                {{"TrnsObjType", 8103}, {"DocAcctID", 99}, {"RefNum", "XS9"}, {"ItTotal", 100}}}}}) {
        const std::string text = Post(bill);
        // Only the end of the text is compared, because a payment and a settlement begin the
        // message differently.
        EXPECT_TRUE(QString::fromStdString(text).endsWith(QStringLiteral("' 的记账科目，记账失败！"))) << text;
        // Both orders are checked for each bill. An account left on either would mean that part of
        // a refused posting was stored.
        EXPECT_EQ(OrderAccount("T0330100", 700), "");
        EXPECT_EQ(OrderAccount("T0810100", 800), "");
        EXPECT_EQ(HeadValue("JrnlID"), "");
    }
    EXPECT_EQ(Vouchers(), 0);
    // The next posting starts from an empty voucher.
    ASSERT_EQ(Post({2202, {{"DocAcctID", 10}, {"DocTotal", 100}, {"DocTotalFC", 100}}, {Settled(13, 3301)}}), "");
    // Two lines and nothing else: the lines the engine had built for the refused bills must not
    // reappear here.
    EXPECT_EQ(Voucher(), (std::vector<std::string>{"1123 D 100 /100 >1002", "1002 C 100 /100 >1123"}));
}

TEST_P(FinPostingTest, RefusalsNameTheBillAndStoreNothing)
{
    struct Refusal {
        Bill bill;
        const char* text;   // %1: the bill's number
        const char* unset = nullptr;   // a configuration column cleared first
    };
    // Complete apart from its lines, so a refusal that uses it comes from the line or fee row
    // added to it.
    const Row pay{{"DocAcctID", 10}, {"DocTotal", 100}, {"DocTotalFC", 100}};
    const Row fee9{{"ExpnsID", 9}, {"LineTotal", 5}};
    const Row fee2{{"ExpnsID", 2}, {"LineTotal", 5}};
    // Each bill has one fault, since the rule stops at the first and would hide a second. The
    // expenditure of 100 with a line of 120 reaches the balance check with debit 120 against
    // credit 100. A settlement line of type 3301 with an unknown account gives the advance
    // account's message although that account is configured.
    const std::vector<Refusal> refusals = {
        {{2202, {{"DocAcctID", 0}}}, "未设定凭证 - '%1' 的付款记账科目，记账失败！"},
        {{2302, {{"DocAcctID", 99}}}, "未查找到凭证 - '%1' 的收款记账科目，记账失败！"},
        {{2203, {{"DocAcctID", -1}}}, "未设定凭证 - '%1' 的退款记账科目，记账失败！"},
        {{2202, pay, {Settled(99, 3303)}}, "未查找到采购付款行 - 'ZD1' 的记账科目，记账失败！"},
        {{2303, pay, {Settled(99, 3303)}}, "未查找到销售退款行 - 'ZD1' 的记账科目，记账失败！"},
        {{2202, pay, {Settled(11, 3303, {{"DiscSum", 1}, {"DiscSumFC", 1}})}},
         "未设置采购折扣支出记账科目，记账失败！", "PurCashDiscount"},
        {{2302, pay, {Settled(12, 8103, {{"DiscSum", 1}, {"DiscSumFC", 1}})}},
         "未设置销售折扣支出记账科目，记账失败！", "SalCashDiscount"},
        {{2202, pay, {Settled(11, 3303, {{"BaseGain", 12.5}})}}, "未设置已实现的汇兑收益帐户，记账失败！", "REDiffGain"},
        {{2202, pay, {Settled(11, 3303, {{"BaseGain", -1}})}}, "未设置已实现的汇兑损失帐户，记账失败！", "REDiffLoss"},
        {{2202, pay, {Settled(11, 3303)}, {fee9}}, "未查找到费用ID为 '9' 的费用项，记账失败！"},
        {{2302, pay, {Settled(12, 8103)}, {fee2}}, "未查找到费用 - '包装费' 项的收入科目信息，记账失败！"},
        {{2209, {}, {{{"ItAcctID", 99}, {"BaseRef", "ZD5"}}}}, "未查找到应付冲销行 - 'ZD5' 的记账科目，记账失败！"},
        {{2309, {}, {{{"ItAcctID", 99}, {"BaseRef", "ZD5"}}}}, "未查找到应收冲销行 - 'ZD5' 的记账科目，记账失败！"},
        {{2204, {{"DocAcctID", 0}}}, "未设定凭证 - '%1' 的付款记账科目，记账失败！"},
        {{2304, {{"DocAcctID", 99}}}, "未查找到凭证 - '%1' 的收款记账科目，记账失败！"},
        {{2204, {{"DocAcctID", 10}, {"DocTotal", 1}}, {{{"ItAcctID", 99}, {"ItDesc", "房租"}}}},
         "未查找到支付单帐户 - '房租' 的记账科目，记账失败！"},
        {{2304, {{"DocAcctID", 10}, {"DocTotal", 1}}, {{{"ItAcctID", 99}, {"ItDesc", "利息"}}}},
         "未查找到收款单帐户 - '利息' 的记账科目，记账失败！"},
        // An expenditure whose lines exceed its total does not balance.
        {{2204, {{"DocAcctID", 10}, {"DocTotal", 100}}, {{{"ItAcctID", 26}, {"ItTotal", 120}, {"ItTotalFC", 120}}}},
         "单据 '%1' 生成的记账凭证借贷不平衡（借方 120，贷方 100），记账失败！"},
        {{2205, {{"DocAcctID", 99}}}, "未查找到凭证 - '%1' 的结算记账科目，记账失败！"},
        {{2205, {{"DocAcctID", 0}}}, "未设置供应商订金资产帐户，记账失败！", "PurAdvance"},
        {{2305, {{"DocAcctID", 12}}, {{{"TrnsObjType", 8101}, {"DocAcctID", 0}}}}, "未设置客户订金负债帐户，记账失败！",
         "SalAdvance"},
        {{2205, {{"DocAcctID", 11}}, {{{"TrnsObjType", 3303}, {"DocAcctID", 99}, {"RefNum", "ZD7"}}}},
         "未查找到账单 - 'ZD7' 的记账科目，记账失败！"},
        {{2205, {{"DocAcctID", 11}}, {{{"TrnsObjType", 3301}, {"DocAcctID", 99}}}}, "未设置供应商订金资产帐户，记账失败！"},
        {{2205, {{"DocAcctID", 11}}, {}, {{{"ExpnsID", 1}, {"TaxID", 9}, {"TaxSum", 1}}}},
         "未查找到税目ID为 '9' 的税种，记账失败！"},
        {{2205, {{"DocAcctID", 11}}, {}, {{{"ExpnsID", 1}, {"TaxID", 2}, {"TaxSum", 1}}}},
         "未设置税目 - '零税率' 的记账科目，记账失败！"},
        {{2205, {{"DocAcctID", 11}, {"DocTotal", 1}}}, "未查找到采购记账差异科目设置，记账失败！", "PurPostingDifference"},
        {{2305, {{"DocAcctID", 12}, {"DocTotal", 1}}}, "未查找到销售记账差异科目设置，记账失败！", "SalPostingDifference"},
        {{2206, {{"BankAcctID", 99}, {"BankAcctName", "工行"}, {"DocAcctID", 24}}, {{{"ItTotal", 1}}}},
         "未查找到 - '工行' 记账科目，记账失败！"},
        {{2208, {{"BankAcctID", 10}, {"DocAcctID", 98}, {"AcctName", "备用金"}}}, "未查找到 - '备用金' 记账科目，记账失败！"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.text);
        // Clears one configuration column for this refusal. The new engine is needed because the
        // old one may already have read its lists and would still know the account.
        if (r.unset) {
            Db().Execute(QStringLiteral("UPDATE T0100040 SET %1 = NULL").arg(QLatin1String(r.unset)));
            MakeEngine();
        }
        const std::string text = Post(r.bill);
        // Puts the number of the bill just refused in place of %1. Texts without %1 are compared
        // as they stand.
        EXPECT_EQ(text, QString::fromUtf8(r.text).replace(QStringLiteral("%1"), DocNum()).toStdString());
        EXPECT_EQ(HeadValue("JrnlID"), "");
        // Restores the whole row and makes a fresh engine, so the next refusal does not fail on
        // the column cleared here.
        if (r.unset) {
            Db().Execute(QStringLiteral("DELETE FROM T0100040"));
            Db().Execute(QStringLiteral(
                "INSERT INTO T0100040 (RowID, PurAdvance, SalAdvance, PurCashDiscount, SalCashDiscount, REDiffGain, "
                "REDiffLoss, PurPostingDifference, SalPostingDifference) VALUES (1, 13, 14, 15, 16, 17, 18, 19, 19)"));
            MakeEngine();
        }
    }
    // Counts over the whole run, so a voucher stored without a link from its bill is found too.
    EXPECT_EQ(Vouchers(), 0);
}

TEST_P(FinPostingTest, SourceCursorsStayWhereTheyStood)
{
    // Calls Store and PostDocument separately, because Post reopens the datasets and would lose
    // the cursor position this test sets.
    Store({2202,
           {{"DocAcctID", 10}, {"DocTotal", 300}, {"DocTotalFC", 300}},
           {Settled(11, 3303), Settled(11, 3303), Settled(11, 3303)}});
    // Places the cursor away from the first row, where a mere rewind after the loop would leave
    // it.
    lines.SetRecNo(3);
    engine->PostDocument(head, &lines, &fees);
    EXPECT_EQ(lines.RecNo(), 3);
    EXPECT_EQ(fees.RecNo(), -1);   // empty, not moved
    // The three lines of 100 are merged into one debit of 300, which shows that each was read once
    // wherever the cursor stood.
    EXPECT_EQ(Voucher(), (std::vector<std::string>{"2202 D 300 /300 >1002", "1002 C 300 /300 >2202"}));
    // A failing line leaves the cursor where it stood too.
    Store({2202, {{"DocAcctID", 10}, {"DocTotal", 200}, {"DocTotalFC", 200}}, {Settled(11, 3303), Settled(99, 3303)}});
    // The cursor stands on the first line while the second one fails, so a cursor left at the
    // point of failure would be noticed.
    lines.SetRecNo(1);
    EXPECT_THROW(engine->PostDocument(head, &lines, &fees), platform::Error);
    EXPECT_EQ(lines.RecNo(), 1);
    // A finance type outside the rules builds no lines.
    ClientDataSet h;
    // The header has ObjType and no other field, so the rule has to turn the type down before it
    // reads anything else.
    h.AddField(QStringLiteral("ObjType"), platform::FieldType::Integer);
    h.CreateDataSet();
    h.AppendRecord({Variant(2201)});
    // Calls the rule directly, without the engine's own posting steps, and watches the engine's
    // line dataset that the rule fills.
    TFinPosting rules(*engine);
    // Compares with the count before the call and not with 0, since the failed posting above may
    // have left rows there.
    const int before = engine->cdsVIt.RecordCount();
    rules.BuildVoucher(h, nullptr, nullptr);
    EXPECT_EQ(engine->cdsVIt.RecordCount(), before);
}

// Every stored column of the lines (pairs, explanations, the sides'
// currency amounts) of a purchase payment with a discount pair and a fee.
TEST_P(FinPostingTest, StoredLinesKeepEveryColumn)
{
    // Has to be the first bill of its test, because the expected columns contain the number 501.
    ASSERT_EQ(Post({2202,
                    {{"DocAcctID", 10}, {"DocTotal", 95}, {"DocTotalFC", 95}},
                    {Settled(11, 3303, {{"DiscSum", 2}, {"DiscSumFC", 2}})},
                    {{{"ExpnsID", 1}, {"LineTotal", 5}, {"LineTotalFC", 5}}}}),
              "");
    EXPECT_EQ(postingruletest::StoredLineColumns(Db(), env->shell->GetConnection(), 2202, lastEntry),
              (QStringList{
                  QStringLiteral("DocIt=1;ItNum=1;ItExplanation=摘要;ItExExplanation=摘要;ItAcctID=11;"
                                 "ItAcctCode=2202;ItAcctName=应付账款;ItDesc=应付账款;ItCur=RMB;ExchRate=1;"
                                 "ItDebit=100;ItDebitFC=100;ItTotalFC=100;ItGroupIndex=0;"
                                 "PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;AdjustRate=0;"
                                 "CarryForward=0;OffsettingDocIt=5;OffsettingAcctID=10;"
                                 "OffsettingItDesc=银行存款;Ref1=FB501;PeriodID=6;DocStatus=CG;DueTag=0;"
                                 "LevelCode=2202"),
                  QStringLiteral("DocIt=2;ItNum=2;ItExplanation=采购付款折扣;ItExExplanation=采购付款折扣;"
                                 "ItAcctID=11;ItAcctCode=2202;ItAcctName=应付账款;ItDesc=应付账款;ItCur=RMB;"
                                 "ExchRate=1;ItDebit=2;ItDebitFC=2;ItTotalFC=2;ItGroupIndex=0;"
                                 "PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;AdjustRate=0;"
                                 "CarryForward=0;OffsettingDocIt=4;OffsettingAcctID=15;"
                                 "OffsettingItDesc=采购折扣;Ref1=FB501;PeriodID=6;DocStatus=CG;DueTag=0;"
                                 "LevelCode=2202"),
                  QStringLiteral("DocIt=3;ItNum=3;ItExplanation=采购付款 - 运费;ItExExplanation=采购付款 - 运费;"
                                 "ItAcctID=21;ItAcctCode=6051;ItAcctName=其他业务收入;ItDesc=其他业务收入;ItCur=RMB;"
                                 "ExchRate=1;ItCredit=5;ItCreditFC=5;ItTotalFC=5;ItGroupIndex=0;"
                                 "PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;AdjustRate=0;"
                                 "CarryForward=0;OffsettingAcctID=10;RefEntry=501;RefObjType=2202;"
                                 "Ref1=FB501;PeriodID=6;DocStatus=CG;DueTag=0;LevelCode=6051"),
                  QStringLiteral("DocIt=4;ItNum=4;ItExplanation=采购付款折扣;ItExExplanation=采购付款折扣;"
                                 "ItAcctID=15;ItAcctCode=660301;ItAcctName=采购折扣;ItDesc=采购折扣;ItCur=RMB;"
                                 "ExchRate=1;ItCredit=2;ItCreditFC=2;ItTotalFC=2;ItGroupIndex=0;"
                                 "PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;AdjustRate=0;"
                                 "CarryForward=0;OffsettingDocIt=1;OffsettingAcctID=11;"
                                 "OffsettingItDesc=应付账款;Ref1=FB501;PeriodID=6;DocStatus=CG;DueTag=0;"
                                 "LevelCode=660301"),
                  QStringLiteral("DocIt=5;ItNum=5;ItExplanation=摘要;ItExExplanation=摘要;ItAcctID=10;"
                                 "ItAcctCode=1002;ItAcctName=银行存款;ItDesc=银行存款;ItCur=RMB;ExchRate=1;"
                                 "ItCredit=95;ItCreditFC=95;ItTotalFC=95;ItGroupIndex=0;"
                                 "PayDate=2026-06-15;PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;"
                                 "AdjustRate=0;CarryForward=0;OffsettingDocIt=1;"
                                 "OffsettingAcctID=11;OffsettingItDesc=应付账款;RefEntry=501;"
                                 "RefObjType=2202;Ref1=FB501;PeriodID=6;DocStatus=CG;DueTag=0;"
                                 "LevelCode=1002")}));
}

// Runs each test above once for every entry of Backends(), with GetParam() choosing the database
// in SetUp.
INSTANTIATE_TEST_SUITE_P(Backends, FinPostingTest, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) {
                             // The text becomes the last part of the test's name, so it must be
                             // unique and made of characters the test framework accepts in names.
                             return tallytest::BackendText(backendInfo.param);
                         });
