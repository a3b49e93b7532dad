// Inventory and production bills posted by the engine on a temporary
// account set of the in-process server, through the bills' own providers:
// the voucher each stores (every line's account, side, amount, amount in
// its currency, quantity, price and group, in the final order), the header
// totals, the accounts written back into the bill and the refusals.

#include "client/docvouchers/DocPostingDM.h"
#include "client/docvouchers/tests/PostingRuleTestUtil.h"
#include "client/docvouchers/tests/QtPrinters.h"
#include "client/docvouchers/InvPosting.h"
#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "testing/PluginFixture.h"
#include "testing/ProviderReads.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using tallytest::Backend;

namespace {

// Field values of one row, by name.
using Row = std::map<QString, Variant>;

// Field names are plain Latin-1 text. A name given twice keeps its last value, because each pair
// is assigned through the map's index operator.
Row R(std::initializer_list<std::pair<const char*, Variant>> values)
{
    Row row;
    for (const auto& [name, value] : values)
        row[QString::fromLatin1(name)] = value;
    return row;
}

// Works on its own copy of the row, so a shared row such as "to" or "noStock" stays as it was.
// Fields in "over" replace those of the same name and are added where the row has none.
Row With(Row row, const Row& over)
{
    for (const auto& [name, value] : over)
        row[name] = value;
    return row;
}

// The chart: id, code, name, check-item format, quantities recorded.
struct Account {
    // The tests put these ids straight into bills and account sets (36 as a document type's
    // account, 37 and 40 as allocation accounts), so renumbering a row here means changing them
    // there too.
    int id;
    const char* code;
    const char* name;
    const char* format;
    // Decides whether a voucher line is expected with a quantity and price: 1405 gives "q5 p20",
    // while 6602 gives neither.
    bool qty;
    // Accounts that leave this out take lines in the bill line's own currency. Account 40 replaces
    // it with "SYSCUR" and has its line booked in RMB instead.
    const char* currency = "ALLCUR";
};
constexpr Account Chart[] = {
    {30, "1405", "库存商品", "", true},        {31, "1406", "半成品", "", true},
    {32, "6301", "盘盈收益", "", false},       {33, "6711", "盘亏损失", "", false},
    {34, "5001", "生产成本", "", true},        {35, "5002", "生产领料", "", true},
    {36, "6602", "管理费用", "", false},       {37, "1901", "待分摊费用", "", false},
    {38, "1407", "分仓存货", "W:Y;P:Y", true}, {39, "1408", "场所存货", "FT:Y", false},
    {40, "6603", "财务费用", "", false, "SYSCUR"},
};

// Turns a stored account id into its chart code so that expected vouchers read as codes. An empty
// id gives "-", and an id outside the chart gives "?" and the number, such as "?999", so a wrong
// account shows up in the failure text.
QString CodeOf(const QString& id)
{
    for (const Account& a : Chart)
        if (QString::number(a.id) == id)
            return QString::fromUtf8(a.code);
    return id.isEmpty() ? QStringLiteral("-") : QStringLiteral("?") + id;
}

struct Kind {
    int objType;
    const char* provider;
};
// A bill type tested here needs a row in this table: SetUp grants the right for each type from it,
// and ProviderOf finds the provider name in it.
constexpr Kind Kinds[] = {{3503, "Movement"},  {3504, "StockCheck"},  {3505, "Builtup"},     {3506, "CostShare"},
                          {3511, "Into"},      {3516, "LineReturn"},  {3517, "ProductInto"}, {3521, "Out"},
                          {3526, "LineUse"}};

// Gives the header provider, for example "QX_INVDocOut" for 3521; callers append "It" for the
// lines. A type that is not in Kinds gives an empty name.
QString ProviderOf(int objType)
{
    for (const Kind& k : Kinds)
        if (k.objType == objType)
            return QStringLiteral("QX_INVDoc") + QLatin1String(k.provider);
    return QString();
}

// A test calls Store to insert and open a bill, Post to run the engine on it, then Voucher and
// StoredLines to read back what reached the database. These share "entry" and "type", which refer
// to the bill stored last, so results must be read before the next Store.
class InvPostingTest : public ::testing::TestWithParam<Backend> {
protected:
    // Builds the master data from the bottom up: chart, account sets, the classes and groups that
    // point to sets, items, warehouses and document types. An item reaches its accounts through
    // its class (AcctCase "C") or its group ("G"), which point to a set.
    void SetUp() override
    {
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        env->GrantRight(2101);
        for (const Kind& k : Kinds)
            env->GrantRight(k.objType);
        for (const Account& a : Chart)
            Put("T0102010", R({{"AcctID", a.id},
                               {"AcctCode", QString::fromUtf8(a.code)},
                               {"AcctName", QString::fromUtf8(a.name)},
                               {"FullName", QString::fromUtf8(a.name)},
                               {"AcctType", 1},
                               {"Levels", 1},
                               {"LevelCode", QString::fromUtf8(a.code)},
                               {"CurrCode", QString::fromLatin1(a.currency)},
                               {"QtyEnter", a.qty},
                               {"ACItemFormat", QString::fromUtf8(a.format)}}));
        // Sets: 1 complete, 2 a second stock account only, 3 the warehouse
        // stock account, 4 the site stock account, 5 no accounts.
        Put("T0102029", R({{"PartAcctID", 1}, {"Stock", 30}, {"Increasing", 32}, {"Decreasing", 33},
                           {"MBaseCost", 34}, {"MBaseOCost", 35}}));
        // Having a stock account and nothing else is what lets item 4 get past the stock check and
        // then be refused for its missing cost, gain or loss account.
        Put("T0102029", R({{"PartAcctID", 2}, {"Stock", 31}}));
        Put("T0102029", R({{"PartAcctID", 3}, {"Stock", 38}}));
        Put("T0102029", R({{"PartAcctID", 4}, {"Stock", 39}}));
        Put("T0102029", R({{"PartAcctID", 5}}));
        // The class decides the set: A01 leads to the complete set, A02 to stock account 1407 and
        // A03 to stock account 1408.
        for (const auto& [mcid, code, set] : {std::tuple{1, "A01", 1}, std::tuple{2, "A02", 3}, std::tuple{3, "A03", 4}})
            Put("T0101001", R({{"MCID", mcid}, {"GroupID", 10}, {"MCCode", QString::fromLatin1(code)},
                               {"MCName", QStringLiteral("分类") + QString::fromLatin1(code)},
                               {"LevelCode", QString::number(mcid)}, {"PartAcctID", set}}));
        // Group 5 leads to stock account 1406. Items 1, 2 and 5 belong to it too but are booked by
        // class, so 1406 appears for item 1 only when a transfer's destination asks for the group.
        Put("T0101000", R({{"MCa", 5}, {"MCaDesc", QStringLiteral("半成品组")}, {"PartAcctID", 2}}));
        Put("T0101000", R({{"MCa", 6}, {"MCaDesc", QStringLiteral("无科目组")}, {"PartAcctID", 5}}));
        // Items: 1 by class A01 (group 5 elsewhere), 2 by class A02, 3 by
        // group 6 (no accounts), 4 by group 5, 5 by class A03.
        for (const auto& [id, code, name, mcid, mca, acctCase] :
             {std::tuple{1, "P001", "螺丝", 1, 5, "C"}, std::tuple{2, "P002", "螺母", 2, 5, "C"},
              std::tuple{3, "P003", "螺栓", 1, 6, "G"}, std::tuple{4, "P004", "垫片", 1, 5, "G"},
              std::tuple{5, "P005", "铆钉", 3, 5, "C"}})
            Put("T0101010", R({{"PartID", id}, {"PartCode", QString::fromLatin1(code)}, {"PartDesc", QString::fromUtf8(name)},
                               {"MCID", mcid}, {"MCa", mca}, {"AcctCase", QString::fromLatin1(acctCase)}}));
        Put("T0100030", R({{"WHID", 1}, {"FTCode", QStringLiteral("FT01")}, {"WHCode", QStringLiteral("W1")},
                           {"WHName", QStringLiteral("原料库")}}));
        Put("T0100030", R({{"WHID", 2}, {"FTCode", QStringLiteral("FT02")}, {"WHCode", QStringLiteral("W2")},
                           {"WHName", QStringLiteral("成品库")}}));
        // Clears the document types of both bills first, so that the codes inserted below are the
        // only ones and their accounts are known.
        Db().Execute(QStringLiteral("DELETE FROM T0000051 WHERE ObjType IN (3511, 3521)"));
        // Each type has a usable code "01" and one that must be refused: "02" of 3511 has no
        // account, and "03" of 3521 points to id 999, which is not in the chart.
        for (const auto& [type, code, desc, acct] :
             {std::tuple{3511, "01", "盘盈入库", Variant(36)}, std::tuple{3511, "02", "无科目入库", Variant::Null()},
              std::tuple{3521, "01", "领用", Variant(36)}, std::tuple{3521, "03", "失效科目", Variant(999)}})
            Put("T0000051", R({{"ObjType", type}, {"DocType", QString::fromLatin1(code)},
                               {"DocDesc", QString::fromUtf8(desc)}, {"DocTypeAcctID", acct}}));
        // Cost case "A": stock bills are posted (cases "B" and "C" skip them).
        Db().Execute(QStringLiteral("UPDATE T0100000 SET CostCalCase = 'A'"));
        // Created last, once the chart, the sets and the cost case are in the database, so nothing
        // the engine may read from them can be out of date.
        engine = std::make_unique<TDocPosting>(*env->shell, env->shell->GetListData());
    }

    // Goes directly to the account set's database, past the providers, both to prepare data and to
    // check what posting stored.
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }

    // Inserts one row. Names, marks and values are collected in one pass over the map, so each
    // value is bound to its own column; a row with just PartAcctID becomes "INSERT INTO T0102029
    // (PartAcctID) VALUES (?)". The row must have at least one field.
    void Put(const QString& table, const Row& row)
    {
        QStringList names, marks;
        QList<Variant> values;
        for (const auto& [name, value] : row) {
            names << name;
            marks << QStringLiteral("?");
            values << value;
        }
        Db().Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     values);
    }
    // Lets SetUp pass table names as plain literals; names built by Table() go to the overload
    // above.
    void Put(const char* table, const Row& row) { Put(QLatin1String(table), row); }

    // Table(3521, "20") gives "T0352120", the lines of that bill type; the suffix "00" gives its
    // header table.
    static QString Table(int objType, const char* suffix) { return QStringLiteral("T0%1%2").arg(objType).arg(suffix); }

    // Stores the bill and opens its header and lines through its providers.
    void Store(int objType, const Row& headOver, const std::vector<Row>& rows)
    {
        type = objType;
        // The number rises across all bill types within a test, so a voucher can be found by
        // BaseEntry alone. The first bill of a test is 701, with the document number KC701.
        entry = ++lastEntry;
        Put(Table(objType, "00"), With(R({{"DocEntry", entry},
                                          {"ObjType", objType},
                                          {"DocNum", QStringLiteral("KC%1").arg(entry)},
                                          {"DocDate", Variant(platform::DateTime::FromDate(QDate(2026, 6, 15)))},
                                          {"DocStatus", QStringLiteral("AC")},
                                          {"DocType", QStringLiteral("01")},
                                          {"FTCode", QStringLiteral("FT01")},
                                          {"JrnlMemo", QStringLiteral("库存")}}),
                                       headOver));
        // Numbers the lines from 1 in the order given. The defaults are consistent (5 at 20 is
        // 100), but nothing is recalculated: a row that overrides Qty alone keeps price 20 and
        // total 100.
        int it = 0;
        for (const Row& row : rows)
            Put(Table(objType, "20"), With(R({{"DocEntry", entry},
                                              {"DocIt", ++it},
                                              {"PartID", 1},
                                              {"PartCode", QStringLiteral("P001")},
                                              {"ItDesc", QStringLiteral("螺丝")},
                                              {"UMCode", QStringLiteral("PCS")},
                                              {"FTCode", QStringLiteral("FT01")},
                                              {"WHCode", QStringLiteral("W1")},
                                              {"ItCur", QStringLiteral("RMB")},
                                              {"ExchRate", 1},
                                              {"DeciDigit", 2},
                                              {"Qty", 5},
                                              {"PostPrice", 20},
                                              {"PostTotal", 100},
                                              {"PostTotalFC", 100}}),
                                           row));
        // The other issue's, other receipt's, transfer's, count's, form
        // conversion's, cost allocation's and production bills' lines keep
        // the item's class code as they took it.
        if (objType == 3521 || objType == 3511 || objType == 3503 || objType == 3504 || objType == 3505 || objType == 3506
            || objType == 3516 || objType == 3517 || objType == 3526) {
            const QString table = Table(objType, "20");
            // Runs before the datasets are opened, so the loaded lines already carry the code. It
            // is taken from the item's class whatever its AcctCase is: item 3 is booked by group
            // but still gets "A01".
            Db().Execute(QStringLiteral("UPDATE %1 SET MCCode = (SELECT C.MCCode FROM T0101010 I JOIN T0101001 C "
                                        "ON C.MCID = I.MCID WHERE I.PartID = %1.PartID) WHERE DocEntry = ?")
                             .arg(table),
                         {Variant(entry)});
        }
        const QString where = QStringLiteral("WHERE DocEntry = %1").arg(entry);
        // The header uses the plain provider name and the lines the name with "It". Both datasets
        // are reused for bill after bill, so they are closed before provider and command text
        // change.
        for (auto [ds, suffix] : {std::pair{&head, ""}, std::pair{&lines, "It"}}) {
            ds->Close();
            ds->SetRemoteServer(&env->shell->GetConnection());
            ds->SetProviderName(ProviderOf(objType) + QLatin1String(suffix));
            // Lines load in DocIt order, so record 3 in the cursor test is the third line stored.
            ds->SetCommandText(where + (*suffix ? QStringLiteral(" ORDER BY DocIt") : QString()));
            ds->Open();
        }
    }

    // Posts the stored bill; the failure text, empty on success.
    QString Post()
    {
        // Turns a refusal into its text so that tests can compare it. An exception of another type
        // is not caught here and fails the test.
        try {
            engine->PostDocument(head, &lines, nullptr);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    }

    // The stored voucher of the bill, one text per line in DocIt order:
    // "code D|C amount/ItTotalFC [qQty pPrice] gGroup"; checks that the
    // header totals equal both sides.
    QStringList Voucher(const char* extraField = nullptr)
    {
        // Finds the voucher through its link to the bill. An empty list therefore means that none
        // was stored, which the refusal and no-lines tests rely on.
        const Variant v = Db().Value(QStringLiteral("SELECT DocEntry FROM T0210100 WHERE BaseEntry = ?"), {Variant(entry)});
        if (v.IsEmpty())
            return {};
        const QString jrnl = v.ToString();
        auto packet = tallytest::Records(env->shell->GetConnection(), QStringLiteral("QX_FINDocVoucherItPost"),
                                         QStringLiteral("WHERE DocEntry = %1 ORDER BY DocIt").arg(jrnl));
        // Reads one column as a list of texts. The lists run parallel, so index i is the same
        // voucher line in each.
        const auto col = [&](const char* name) { return tallytest::Column(packet, QLatin1String(name)); };
        const QStringList acct = col("ItAcctID"), debit = col("ItDebit"), credit = col("ItCredit"),
                          fc = col("ItTotalFC"), qty = col("Qty"), price = col("Price"), group = col("ItGroupIndex");
        const QStringList extra = extraField ? col(extraField) : QStringList();
        // Compares amounts as decimals, not as raw column text. An empty text must count as zero,
        // since the sums below add both sides of a line although one of them is empty.
        const auto num = [](const QString& text) { return Decimal::FromVariant(Variant(text)); };
        QStringList out;
        Decimal d, c;
        for (int i = 0; i < acct.size(); ++i) {
            d += num(debit[i]);
            c += num(credit[i]);
            // The side follows from which column is filled, not from the sign. A production return
            // is thus shown as "5002 D -100", a negative debit, and not as a credit.
            const bool isDebit = !debit[i].isEmpty();
            QString line = CodeOf(acct[i]) + (isDebit ? QStringLiteral(" D ") + num(debit[i]).ToString()
                                                      : QStringLiteral(" C ") + num(credit[i]).ToString()) +
                           u'/' + num(fc[i]).ToString();
            // Tests for an empty quantity, not for zero: a cost allocation stores quantity 0 and
            // shows "q0".
            if (!qty[i].isEmpty())
                line += QStringLiteral(" q") + num(qty[i]).ToString() + QStringLiteral(" p") + num(price[i]).ToString();
            line += QStringLiteral(" g") + group[i];
            // The separating space is added even if the column is empty, so such a line ends in a
            // space; the warehouse check on account 1408 depends on this.
            if (extraField)
                line += u' ' + extra[i];
            out << line;
        }
        const auto total = [&](const char* field) {
            return num(Db().Value(QStringLiteral("SELECT %1 FROM T0210100 WHERE DocEntry = ?").arg(QLatin1String(field)),
                                  {Variant(jrnl.toInt())})
                           .ToString());
        };
        // These checks run on each call that finds a voucher, so every test reading one also
        // verifies its balance and header totals. A failure is recorded but the text is still
        // returned.
        EXPECT_EQ(d, c) << out.join(u", ").toStdString();
        EXPECT_EQ(total("DocDebit"), d);
        EXPECT_EQ(total("DocCredit"), c);
        // The link must hold in both directions: the voucher names the bill in BaseEntry, and the
        // bill's header has the voucher's number in JrnlID.
        EXPECT_EQ(Db().Value(QStringLiteral("SELECT JrnlID FROM %1 WHERE DocEntry = ?").arg(Table(type, "00")),
                             {Variant(entry)})
                      .ToString(),
                  jrnl);
        return out;
    }

    // A column of the stored lines (account ids as codes), in DocIt order.
    QStringList StoredLines(const char* field, bool account = true)
    {
        // Reads the lines again through the provider instead of looking at "lines", so the result
        // shows what was saved and not just what the open dataset holds.
        auto packet = tallytest::Records(env->shell->GetConnection(), ProviderOf(type) + QStringLiteral("It"),
                                         QStringLiteral("WHERE DocEntry = %1 ORDER BY DocIt").arg(entry));
        QStringList values = tallytest::Column(packet, QLatin1String(field));
        // Pass false for columns that are not accounts; otherwise a price would be looked up as an
        // account id and come back with a "?" in front.
        if (account)
            for (QString& v : values)
                v = CodeOf(v);
        return values;
    }

    // Declared before the engine and the datasets, so it is destroyed after them; they are set up
    // with its shell and connection.
    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<TDocPosting> engine;
    ClientDataSet head, lines;
    int lastEntry = 700;
    int entry = 0;
    int type = 0;
};

// Returns only the overrides. Store supplies the rest, so Line() stands for 5 of item 1 at price
// 20, total 100.
Row Line(std::initializer_list<std::pair<const char*, Variant>> over = {})
{
    return R(over);
}

// One bill with its expected results. The account lists have one entry per bill line, "-" where
// posting leaves the field empty, while "voucher" has one text per booked line and may be shorter
// after merging.
struct Case {
    const char* name;
    int objType;
    Row head;
    std::vector<Row> rows;
    QStringList voucher;
    QStringList debitAccts;    // DebitAcctID of the stored lines
    QStringList creditAccts;   // CreditAcctID of the stored lines
};

} // namespace

TEST_P(InvPostingTest, EachBillBooksItsVoucher)
{
    // In the first case two lines merge: 100 + 66 = 166 for 5 + 3 = 8 pieces, so the price is 166
    // / 8 = 20.75. In the stock count, the loss of -30 for -3 pieces is booked as positive 30 with
    // the sides exchanged and in its own group 1, and the row of Qty 0 books nothing. In the
    // transfer, item 1 is credited to 1405 by its class and debited to 1406 by group 5.
    const std::vector<Case> cases = {
        {"other receipt: two lines of one item merged against the document type",
         3511,
         {},
         {Line(), Line({{"Qty", 3}, {"PostTotal", 66}, {"PostTotalFC", 66}, {"PostPrice", 22}})},
         {"1405 D 166/166 q8 p20.75 g0", "6602 C 166/166 g0"},
         {"1405", "1405"},
         {"6602", "6602"}},
        {"other issue", 3521, {}, {Line()}, {"6602 D 100/100 g0", "1405 C 100/100 q5 p20 g0"}, {"6602"}, {"1405"}},
        {"production return: cost and quantity negated",
         3516,
         {},
         {Line()},
         {"5002 D -100/-100 q-5 p20 g0", "1405 C -100/-100 q-5 p20 g0"},
         {"5002"},
         {"1405"}},
        {"product receipt", 3517, {}, {Line()}, {"1405 D 100/100 q5 p20 g0", "5001 C 100/100 q5 p20 g0"}, {"1405"}, {"5001"}},
        {"production issue", 3526, {}, {Line()}, {"5002 D 100/100 q5 p20 g0", "1405 C 100/100 q5 p20 g0"}, {"5002"}, {"1405"}},
        {"cost allocation: the line's currency amount, quantity 0, costs rounded first",
         3506,
         {},
         {Line({{"JrnlAcctID", 37}, {"ItCur", QStringLiteral("USD")}, {"ExchRate", 7}, {"PostPrice", 3.1234567},
                {"PostTotal", 70.004}, {"PostTotalFC", 10.0049}})},
         {"1405 D 70/10 q0 p3.123457 g0", "1901 C 70/10 g0"},
         {"1405"},
         {"1901"}},
        {"transfer across account cases: class at the source, group at the destination",
         3503,
         R({{"ToFTCode", QStringLiteral("FT02")}}),
         {Line({{"ToFTCode", QStringLiteral("FT02")}, {"ToWHCode", QStringLiteral("W2")}, {"ToFTAcctCase", QStringLiteral("G")}})},
         {"1406 D 100/100 q5 p20 g0", "1405 C 100/100 q5 p20 g0"},
         {"1406"},
         {"1405"}},
        {"transfer with an empty destination case: the row's own set on both sides",
         3503,
         R({{"ToFTCode", QStringLiteral("FT02")}}),
         {Line({{"ToFTCode", QStringLiteral("FT02")}, {"ToWHCode", QStringLiteral("W2")}})},
         {"1405 D 100/100 q5 p20 g0", "1405 C 100/100 q5 p20 g0"},
         {"1405"},
         {"1405"}},
        {"stock count: gain and loss rows of one item, a Qty 0 row between",
         3504,
         {},
         {Line({{"Qty", 2}, {"PostTotal", 50}, {"PostTotalFC", 50}, {"PostPrice", 25}}),
          Line({{"Qty", 0}, {"PostTotal", 0}, {"PostTotalFC", 0}}),
          Line({{"Qty", -3}, {"PostTotal", -30}, {"PostTotalFC", -30}, {"PostPrice", 10}})},
         {"1405 D 50/50 q2 p25 g0", "6301 C 50/50 g0", "6711 D 30/30 g1", "1405 C 30/30 q3 p10 g1"},
         {"1405", "-", "6711"},
         {"6301", "-", "1405"}},
        {"form conversion: a \"C\" row of Qty -2 and cost -50 is a credit of 50",
         3505,
         {},
         {Line({{"Builtup", QStringLiteral("C")}, {"Qty", -2}, {"PostTotal", -50}, {"PostTotalFC", -50}, {"PostPrice", 25}}),
          Line({{"Builtup", QStringLiteral("D")}, {"PartID", 2}, {"Qty", 1}, {"PostTotal", 50}, {"PostTotalFC", 50},
                {"PostPrice", 50}})},
         {"1407 D 50/50 q1 p50 g0", "1405 C 50/50 q-2 p25 g0"},
         {"-", "1407"},
         {"1405", "-"}},
    };
    // All cases run on one engine and one account set, so lines or totals left over from the
    // previous bill would show up in the next voucher.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.objType, c.head, c.rows);
        // Comparing with an empty text prints the refusal if there is one. The assertion ends the
        // whole test, so later cases do not run after an unexpected refusal.
        ASSERT_EQ(Post(), QString());
        // The comparison includes the order of the lines: debits come before credits within a
        // group, and groups follow in ascending number.
        EXPECT_EQ(Voucher(), c.voucher);
        EXPECT_EQ(StoredLines("DebitAcctID"), c.debitAccts);
        EXPECT_EQ(StoredLines("CreditAcctID"), c.creditAccts);
    }
}

TEST_P(InvPostingTest, TheDocumentTypeAccountIsWrittenIntoTheHeader)
{
    // The default document type "01" of an other issue has account id 36, which is 6602 in the
    // chart. The bill is stored without DocAcctID, so the value found below comes from posting.
    Store(3521, {}, {Line()});
    ASSERT_EQ(Post(), QString());
    EXPECT_EQ(CodeOf(Db().Value(QStringLiteral("SELECT DocAcctID FROM T0352100 WHERE DocEntry = ?"), {Variant(entry)})
                         .ToString()),
              QStringLiteral("6602"));
}

TEST_P(InvPostingTest, CostsAreRoundedAlsoOnCountRowsWithoutLines)
{
    // The second row has Qty 0 and books nothing, but its costs have more decimals than are kept,
    // so its stored values show whether rounding reached it.
    Store(3504, {}, {Line({{"Qty", 1}}), Line({{"Qty", 0}, {"PostPrice", 1.23456789}, {"PostTotal", 12.345}, {"PostTotalFC", 6.789}})});
    ASSERT_EQ(Post(), QString());
    // Just the gain row is booked, as one debit and one credit.
    EXPECT_EQ(Voucher().size(), 2);
    const QStringList price = StoredLines("PostPrice", false), total = StoredLines("PostTotal", false),
                      totalFC = StoredLines("PostTotalFC", false);
    // Index 1 is the row of Qty 0. Prices are kept to six decimals: 1.23456789 becomes 1.234568.
    EXPECT_EQ(Decimal::FromVariant(Variant(price[1])).ToString(), QStringLiteral("1.234568"));
    // Totals are kept to two decimals and a half goes up: 12.345 becomes 12.35, where rounding
    // half to even would give 12.34.
    EXPECT_EQ(Decimal::FromVariant(Variant(total[1])).ToString(), QStringLiteral("12.35"));
    EXPECT_EQ(Decimal::FromVariant(Variant(totalFC[1])).ToString(), QStringLiteral("6.79"));
}

TEST_P(InvPostingTest, WarehouseAndSiteCheckItemsFollowTheTransfer)
{
    // Both lines go from warehouse W1 at FT01, the defaults, to W2 at FT02. No destination account
    // case is given, so each item uses its own stock account on both sides.
    const Row to = R({{"ToFTCode", QStringLiteral("FT02")}, {"ToWHCode", QStringLiteral("W2")}});
    // Item 2's stock account lists "W:" and "P:"; item 5's lists "FT:".
    Store(3503, R({{"ToFTCode", QStringLiteral("FT02")}}),
          {With(Line({{"PartID", 2}, {"PartCode", QStringLiteral("P002")}, {"ItDesc", QStringLiteral("螺母")}}), to),
           With(Line({{"PartID", 5}, {"PartCode", QStringLiteral("P005")}, {"ItDesc", QStringLiteral("铆钉")}}), to)});
    ASSERT_EQ(Post(), QString());
    // The account's format decides what is appended to its name: 1407 lists warehouse and item,
    // 1408 only the site. Debits show the destination FT02 and credits the source FT01. Lines of
    // 1408 have no quantity because that account does not record one.
    EXPECT_EQ(Voucher("ItDesc"),
              QStringList({"1407 D 100/100 q5 p20 g0 1407 - 分仓存货/FT02 - W2 - 成品库/P002 - 螺母",
                           "1408 D 100/100 g0 1408 - 场所存货/FT02",
                           "1407 C 100/100 q5 p20 g0 1407 - 分仓存货/FT01 - W1 - 原料库/P002 - 螺母",
                           "1408 C 100/100 g0 1408 - 场所存货/FT01"}));
    const QStringList sites = Voucher("FTCode"), stores = Voucher("WHCode");
    EXPECT_TRUE(sites[0].endsWith(QStringLiteral(" FT02")) && stores[0].endsWith(QStringLiteral(" W2")));
    // Account 1408 has no warehouse item, so its WHCode stays empty and the text ends in the
    // separating space, although the bill line names W2.
    EXPECT_TRUE(sites[1].endsWith(QStringLiteral(" FT02")) && stores[1].endsWith(QStringLiteral(" ")));
    EXPECT_TRUE(sites[2].endsWith(QStringLiteral(" FT01")) && stores[2].endsWith(QStringLiteral(" W1")));
}

TEST_P(InvPostingTest, RefusalsComeWithTheirTextsAndStoreNothing)
{
    struct Refusal {
        const char* name;
        int objType;
        Row head;
        Row line;
        const char* message;
        bool untouched;   // the header and the lines are left as loaded
    };
    // Item 3 is booked by group 6, whose set has no accounts, although its class A01 leads to the
    // complete set.
    const Row noStock = R({{"PartID", 3}, {"ItDesc", QStringLiteral("螺栓")}});
    // Item 4 is booked by group 5, whose set has a stock account only, so it fails on the second
    // account a bill needs.
    const Row group5 = R({{"PartID", 4}, {"ItDesc", QStringLiteral("垫片")}});
    const std::vector<Refusal> refusals = {
        {"document type without account", 3511, R({{"DocType", QStringLiteral("02")}}), {},
         "未设定入库单凭证类别 - '无科目入库' 的记账科目，记账失败！", true},
        {"document type account not in the chart", 3521, R({{"DocType", QStringLiteral("03")}}), {},
         "未查找到出库单凭证类别 - '失效科目' 的记账科目，记账失败！", true},
        {"other issue, item without stock account", 3521, {}, noStock, "未设置存货 - '螺栓' 的存货记账科目，记账失败！", false},
        {"production return without the material cost account", 3516, {}, group5,
         "未设置存货 - '垫片' 的存货生产成本科目，记账失败！", false},
        {"product receipt without the production cost account", 3517, {}, group5,
         "未设置存货 - '垫片' 的存货生产成本科目，记账失败！", false},
        {"cost allocation without its account", 3506, {}, R({{"JrnlAcctID", 0}}), "未设置存货 - '螺丝' 的分摊科目，记账失败！",
         false},
        {"cost allocation without stock account", 3506, {}, With(noStock, R({{"JrnlAcctID", 37}})),
         "未设置存货 - '螺栓' 的存货资产科目，记账失败！", false},
        {"count gain without gain account", 3504, {}, group5, "未设置存货 - '垫片' 的盘点收益科目，记账失败！", false},
        {"count loss without loss account", 3504, {}, With(group5, R({{"Qty", -1}})),
         "未设置存货 - '垫片' 的盘点损失科目，记账失败！", false},
        {"conversion without stock account", 3505, {}, noStock, "未设置存货 - '螺栓' 的存货记账科目，记账失败！", false},
        {"transfer to a site of unknown case", 3503, {}, R({{"ToFTCode", QStringLiteral("FT09")}, {"ToFTAcctCase", QStringLiteral("X")}}),
         "未设置存货 - '螺丝' 所在场所 - 'FT09' 的总账方式，记账失败！", false},
        {"transfer of an item without stock account", 3503, {}, noStock,
         "未设置存货 - '螺栓' 的存货记账科目，记账失败！", false},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // The failing line comes second, after one that can be posted, so the refusals caused by a
        // line also cover a bill already partly worked through. A cost allocation needs account 37
        // on its first line, or that line would be refused first.
        Store(r.objType, r.head, {r.objType == 3506 ? R({{"JrnlAcctID", 37}}) : Line(), r.line});
        EXPECT_EQ(Post(), QString::fromUtf8(r.message));
        // Neither a voucher nor a link to one may remain, even though the first line by itself
        // could have been booked.
        EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE BaseEntry = ?"), {Variant(entry)}).ToInt(), 0);
        EXPECT_TRUE(Db().Value(QStringLiteral("SELECT JrnlID FROM %1 WHERE DocEntry = ?").arg(Table(r.objType, "00")),
                               {Variant(entry)})
                        .IsEmpty());
        // The document type's account is checked before anything is written to the datasets, so
        // these refusals leave no edit open and no pending changes. For the other refusals the
        // state is not checked.
        if (r.untouched) {
            EXPECT_EQ(head.State(), platform::dsBrowse);
            EXPECT_EQ(head.ChangeCount(), 0);
            EXPECT_EQ(lines.ChangeCount(), 0);
        }
    }
    // The next bill starts from an empty voucher.
    Store(3517, {}, {Line()});
    ASSERT_EQ(Post(), QString());
    // A product receipt of one line books two voucher lines; more would mean that lines of a
    // refused bill had been carried over.
    EXPECT_EQ(Voucher().size(), 2);
}

TEST_P(InvPostingTest, CursorsAndBillsWithoutLines)
{
    Store(3526, {}, {Line(), Line(), Line()});
    // Puts the cursor on the last line. Posting has to go through all lines, and the caller must
    // find the cursor where it was.
    lines.SetRecNo(3);
    ASSERT_EQ(Post(), QString());
    EXPECT_EQ(lines.RecNo(), 3);
    // An other receipt without lines: its document type account is still
    // checked and taken into the header; no voucher.
    Store(3511, {}, {});
    ASSERT_EQ(Post(), QString());
    // Posting succeeds without lines but stores no voucher, so an empty failure text does not
    // prove that one exists.
    EXPECT_TRUE(Voucher().isEmpty());
    // Reads the open header dataset, not the database: the account is visible to the caller as
    // soon as posting returns.
    EXPECT_EQ(head.FieldByName(QStringLiteral("DocAcctID")).AsInteger(), 36);
    Store(3511, R({{"DocType", QStringLiteral("02")}}), {});
    EXPECT_EQ(Post(), QStringLiteral("未设定入库单凭证类别 - '无科目入库' 的记账科目，记账失败！"));
}

TEST_P(InvPostingTest, AnAccountKeptInTheHomeCurrencyTakesItsOwnCurrency)
{
    // The allocation account takes only the home currency: its line is
    // booked in RMB, its amount in the line's currency still copied as is.
    Store(3506, {}, {Line({{"JrnlAcctID", 40}, {"ItCur", QStringLiteral("USD")}, {"ExchRate", 7}, {"PostTotal", 70},
                           {"PostTotalFC", 10}})});
    // The bill line is 10 USD at rate 7, which makes 70 in RMB.
    ASSERT_EQ(Post(), QString());
    // Only the credit line changes its currency to RMB. Its ItTotalFC remains 10, the USD amount,
    // so this field need not be in the line's own currency.
    EXPECT_EQ(Voucher("ItCur"), QStringList({"1405 D 70/10 q0 p20 g0 USD", "6603 C 70/10 g0 RMB"}));
}

TEST_P(InvPostingTest, UnbalancedConversionIsRefused)
{
    // The "C" row of -50 becomes a credit of 50 and the "D" row a debit of 40, so the sides differ
    // by 10 and the bill must be refused.
    Store(3505, {},
          {Line({{"Builtup", QStringLiteral("C")}, {"PostTotal", -50}}), Line({{"Builtup", QStringLiteral("D")}, {"PostTotal", 40}})});
    const QString message = Post();
    // Only parts of the text are checked: the words for unequal sides and the bill's own document
    // number.
    EXPECT_TRUE(message.contains(QStringLiteral("借贷不平衡"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("KC%1").arg(entry))) << message.toStdString();
    EXPECT_TRUE(Voucher().isEmpty());
}

// Every stored column of the lines (pairs, explanations, the sides'
// currency amounts, merged quantities and prices) of an other receipt whose
// two lines of one item merge.
TEST_P(InvPostingTest, StoredLinesKeepEveryColumn)
{
    // This must remain the first bill of the test: RefEntry=701 and Ref1=KC701 below are the
    // numbers Store gives to the first one.
    Store(3511, {}, {Line(), Line({{"Qty", 3}, {"PostTotal", 66}, {"PostTotalFC", 66}, {"PostPrice", 22}})});
    ASSERT_EQ(Post(), QString());
    // The two lines name each other as offset by DocIt, account and description. Only the debit
    // line has a unit, quantity and price, since 6602 records no quantities; its price is again
    // 166 / 8 = 20.75.
    EXPECT_EQ(postingruletest::StoredLineColumns(Db(), env->shell->GetConnection(), 3511, entry),
              (QStringList{
                  QStringLiteral("DocIt=1;ItNum=1;ItExplanation=库存;ItExExplanation=库存;ItAcctID=30;"
                                 "ItAcctCode=1405;ItAcctName=库存商品;ItDesc=1405 - 库存商品;UMCode=PCS;"
                                 "ItCur=RMB;ExchRate=1;ItDebit=166;ItDebitFC=166;ItTotalFC=166;Qty=8;"
                                 "Price=20.75;ItGroupIndex=0;PostDate=2026-06-15;TaxDate=2026-06-15;"
                                 "ItStatus=1;AdjustRate=0;CarryForward=0;OffsettingDocIt=2;"
                                 "OffsettingAcctID=36;OffsettingItDesc=6602 - 管理费用;RefEntry=701;"
                                 "RefObjType=3511;Ref1=KC701;PeriodID=6;DocStatus=CG;DueTag=0;"
                                 "LevelCode=1405"),
                  QStringLiteral("DocIt=2;ItNum=2;ItExplanation=库存;ItExExplanation=库存;ItAcctID=36;"
                                 "ItAcctCode=6602;ItAcctName=管理费用;ItDesc=6602 - 管理费用;ItCur=RMB;"
                                 "ExchRate=1;ItCredit=166;ItCreditFC=166;ItTotalFC=166;ItGroupIndex=0;"
                                 "PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;AdjustRate=0;"
                                 "CarryForward=0;OffsettingDocIt=1;OffsettingAcctID=30;"
                                 "OffsettingItDesc=1405 - 库存商品;RefEntry=701;RefObjType=3511;Ref1=KC701;"
                                 "PeriodID=6;DocStatus=CG;DueTag=0;LevelCode=6602")}));
}

INSTANTIATE_TEST_SUITE_P(Backends, InvPostingTest, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) {
                             // The backend's text becomes part of the test name, so it must be
                             // unique and consist of letters, digits and underscores, as
                             // GoogleTest requires.
                             return tallytest::BackendText(backendInfo.param);
                         });
