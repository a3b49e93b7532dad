// Sales invoices, credit notes, deliveries, returns, consignment
// deliveries and retail sales posted by the engine on a temporary
// account set of the in-process server: the voucher each stores (lines in
// their final order, balanced to the fen), the accounts written back into
// the document, and the refusals with their texts.

#include "client/docvouchers/DocPostingDM.h"
#include "client/docvouchers/SalPosting.h"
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
using postingruletest::Insert;
using postingruletest::Merged;
using postingruletest::Values;

// Accounts of the test chart: id, code, name, check items, currency, bank.
struct Account {
    // The test documents name accounts by these bare ids, for example PayAcctID 10 or
    // BaseDebitAcctID 16, while the expected vouchers name them by code. CodeOf is the link
    // between the two, so an id changed here must change in the documents too.
    int id;
    const char* code;
    const char* name;
    // C:Y stands on 1122 and 2203 alone. The refusal test points DocAcctID at 12, which lacks it,
    // and expects the text that the account is not kept by customer.
    const char* format;
    // Account 22 is the one entry with SYSCUR. The currency test moves the revenue there and
    // expects a line in RMB on a USD document.
    const char* currency;
    bool bank;
};
// Ids 98 and 99 must stay out of this table: the refusal tests use them as accounts that are set
// but cannot be found. A new account also needs an id of its own, since CodeOf returns the first
// match.
constexpr Account Chart[] = {
    {10, "1002", "银行存款", "", "ALLCUR", true},      {11, "1122", "应收账款", "C:Y", "ALLCUR", false},
    {12, "6001", "主营业务收入", "", "ALLCUR", false}, {13, "22210102", "销项税额", "", "ALLCUR", false},
    {14, "6401", "主营业务成本", "", "ALLCUR", false}, {15, "1405", "库存商品", "", "ALLCUR", false},
    {16, "1406", "发出商品", "", "ALLCUR", false},     {17, "6051", "其他业务收入", "", "ALLCUR", false},
    {18, "6603", "财务费用", "", "ALLCUR", false},     {19, "6602", "销售折扣", "", "ALLCUR", false},
    {20, "2203", "预收账款", "C:Y", "ALLCUR", false},  {21, "2241", "其他应付款", "", "ALLCUR", false},
    {22, "6011", "外销收入", "", "SYSCUR", false},     {23, "1408", "分期收款发出商品", "", "ALLCUR", false},
    {24, "1321", "委托代销商品", "", "ALLCUR", false},
};

// Turns a stored account id into its code, so expectations read like a voucher: "11" gives "1122",
// an empty id gives "-", and an id outside the chart gives "?99", which shows up in a failed
// comparison instead of being lost. Voucher uses it for accounts and counter-accounts, Stored for
// single fields.
QString CodeOf(const QString& id)
{
    for (const Account& a : Chart)
        if (QString::number(a.id) == id)
            return QString::fromUtf8(a.code);
    return id.isEmpty() ? QStringLiteral("-") : QStringLiteral("?") + id;
}

// One document: its kind, header values over the defaults, lines, fees.
struct Doc {
    // The defaults for fees and the posted flag let a case stop after its lines, as in {8103,
    // total113, {Line()}}. A case that needs the flag but has no fees must still write {} in the
    // fees' place.
    Doc(int type, Values h, std::vector<Values> l, std::vector<Values> f = {}, bool posted = false)
        : objType(type), head(std::move(h)), lines(std::move(l)), fees(std::move(f)), stockPosted(posted)
    {
    }
    int objType = 8103;
    Values head;
    std::vector<Values> lines;
    std::vector<Values> fees;
    bool stockPosted = false;   // the first line's stock record is posted
};

// Declared ahead because Case is completed after the fixture. Check takes it by reference, and its
// body stands below the struct, where the members are known.
struct Case;

// A document the posting refuses, with the text (%1: its number).
struct Refusal {
    Doc doc;
    // ExpectRefused fills %1 with the number Store gave the document, which is not known when the
    // table is written. A text without %1 is compared as it stands.
    QString text;
};

// Each test gets its own account set, seeded by SetUp. The order of calls is Settings first,
// because it makes the engine, then Post, then Voucher and Stored, which read the last document
// posted. Many documents may be posted in one test; they share the account set and differ by entry
// number.
class SalPostingTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        env = std::make_unique<tallytest::PluginFixture>(ConnectionKind::Local, GetParam());
        // The seven types are the six document kinds the tests post and 2101, whose tables
        // T0210100 and T0210120 hold the vouchers.
        for (int type : {2101, 8102, 8103, 8104, 8106, 8107, 8109})
            env->GrantRight(type);
        auto& db = Db();
        // The code is stored as the level code too, and the name also as the full name. The
        // start-values test relies on the latter when it compares a line's ItAcctName with
        // FullName.
        for (const Account& a : Chart)
            db.Execute(
                QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, "
                               "LevelCode, CurrCode, IsBank, ACItemFormat) VALUES (?, ?, ?, ?, 1, 1, ?, ?, ?, ?)"),
                {Variant(a.id), Variant(QString::fromUtf8(a.code)), Variant(QString::fromUtf8(a.name)),
                 Variant(QString::fromUtf8(a.name)), Variant(QString::fromUtf8(a.code)),
                 Variant(QString::fromUtf8(a.currency)), Variant(a.bank), Variant(QString::fromUtf8(a.format))});
        // Tax 1 books to account 13, code 22210102, and is the default TaxID of the lines made by
        // Store. The tax amounts come from each line's TaxSum, so a case may give any sum beside
        // the rate of 13.
        db.Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxAcctID) "
                                  "VALUES (1, 'V13', '增值税13%', 13, 13)"));
        // This tax exists but has no account, which makes its refusal differ from that of TaxID 9,
        // for which there is no row at all.
        db.Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxAcctID) "
                                  "VALUES (2, 'V0', '零税率', 0, NULL)"));
        // Fee 1 has its revenue on account 17, so a fee of 20 appears in the vouchers as "6051 C
        // 20".
        db.Execute(QStringLiteral(
            "INSERT INTO T0100047 (ExpnsID, ExpnsCode, ExpnsName, Revenue) VALUES (1, 'F1', '运费', 17)"));
        // A fee without a revenue account, for the refusal that names 包装费.
        db.Execute(QStringLiteral(
            "INSERT INTO T0100047 (ExpnsID, ExpnsCode, ExpnsName, Revenue) VALUES (2, 'F2', '包装费', NULL)"));
        // The posting accounts of the goods: revenue 6001, cost of sales 6401, stock 1405,
        // instalment goods 1408 and consigned goods 1321. Later tests change single columns of
        // this row to break or redirect one kind of line.
        db.Execute(
            QStringLiteral("INSERT INTO T0102029 (PartAcctID, Revenue, Expenses, Stock, Instalment, Consign) "
                           "VALUES (1, 12, 14, 15, 23, 24)"));
        // The class is the step between a part and its posting accounts: the part holds MCID 1,
        // and the class holds PartAcctID 1. Without this row the line's accounts could not be
        // reached from the part.
        db.Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PartAcctID) "
                                  "VALUES (1, 10, 'A01', '标准件', '01', 1)"));
        db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, AcctCase) "
                                  "VALUES (1, 'P001', '螺丝', 1, 'C')"));
        db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, AcctCase) "
                                  "VALUES (2, 'P002', '螺母', 1, 'C')"));
        // The table is emptied first so that the row inserted next is the sole one, whatever the
        // account set was created with. The tests later update it without a WHERE clause.
        db.Execute(QStringLiteral("DELETE FROM T0100040"));
        // Rounding goes to account 18, code 6603, and the sales discount to 19, code 6602.
        db.Execute(QStringLiteral("INSERT INTO T0100040 (RowID, RoundingAccount, SalCashDiscount) VALUES (1, 18, 19)"));
        db.Execute(QStringLiteral("DELETE FROM T0001002"));
        // Settings changes CYSFL by UPDATE, which would do nothing on an empty table, so a row has
        // to exist from the start.
        db.Execute(QStringLiteral("INSERT INTO T0001002 (ValueID, CYSFL) VALUES (1, 0)"));
    }

    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }

    // Settings are read when an engine is made: set them first.
    void Settings(bool cysfl, const QString& costCase)
    {
        // There is no WHERE clause: the value is meant for the whole account set, not for one
        // document.
        Db().Execute(QStringLiteral("UPDATE T0001002 SET CYSFL = ?"), {Variant(cysfl)});
        Db().Execute(QStringLiteral("UPDATE T0100000 SET CostCalCase = ?"), {Variant(costCase)});
        // A second call replaces the engine, so what the old one had read is dropped with it. A
        // test that changes accounts between postings calls Settings again for that reason.
        engine = std::make_unique<TDocPosting>(*env->shell, env->shell->GetListData());
    }

    // Type 8103 with suffix 20 gives T0810320. The suffixes used here are 00 for the header, 20
    // for the lines and 30 for the fees.
    static QString Table(int objType, const char* suffix)
    {
        return QStringLiteral("T0%1%2").arg(objType).arg(QLatin1String(suffix));
    }


    // Stores the document and opens its three datasets through the
    // document's providers, as the document module holds them.
    void Store(const Doc& doc)
    {
        // The counter starts at 500 and is raised before use, so the first document of a test is
        // 501 with the number XS501. The full-column test has these numbers in its expected text,
        // so an extra Store call ahead of its postings would break it.
        const int entry = ++lastEntry;
        auto& db = Db();
        const int t = doc.objType;
        // The defaults describe an accepted invoice in RMB at rate 1 for customer 7, whose
        // receivable account is 11. The date in June 2026 is what the full-column test sees again
        // as PostDate=2026-06-15 and PeriodID=6.
        Values defaults{{QStringLiteral("DocEntry"), Variant(entry)},
                       {QStringLiteral("ObjType"), Variant(t)},
                       {QStringLiteral("DocNum"), Variant(QStringLiteral("XS%1").arg(entry))},
                       {QStringLiteral("DocDate"), Variant(platform::DateTime::FromDate(QDate(2026, 6, 15)))},
                       {QStringLiteral("DocStatus"), Variant(QStringLiteral("AC"))},
                       {QStringLiteral("CustomerID"), Variant(7)},
                       {QStringLiteral("CustCode"), Variant(QStringLiteral("C01"))},
                       {QStringLiteral("DocCustName"), Variant(QStringLiteral("甲公司"))},
                       {QStringLiteral("DocCur"), Variant(QStringLiteral("RMB"))},
                       {QStringLiteral("DocRate"), Variant(1)},
                       {QStringLiteral("DeciDigit"), Variant(2)},
                       {QStringLiteral("IncludeTax"), Variant(true)},
                       {QStringLiteral("CustAcctID"), Variant(11)},
                       {QStringLiteral("JrnlMemo"), Variant(QStringLiteral("销售"))}};
        // Erasing needs a valid position, and find_if returns the end when nothing matches.
        // CustAcctID must therefore stay in the list above as long as this branch removes it.
        if (t == 8104)   // a return keeps no receivable account
            defaults.erase(std::find_if(defaults.begin(), defaults.end(),
                                        [](const auto& p) { return p.first == QLatin1String("CustAcctID"); }));
        Insert(db, Table(t, "00"), Merged(defaults, doc.head));
        int it = 0;
        // Lines are numbered from 1, in the order of the case. That leaves 0 free for Stored,
        // which takes it to mean that no line is chosen.
        for (const Values& line : doc.lines) {
            ++it;
            Insert(db, Table(t, "20"),
                   Merged({{QStringLiteral("DocEntry"), Variant(entry)},
                           {QStringLiteral("DocIt"), Variant(it)},
                           {QStringLiteral("PartID"), Variant(1)},
                           {QStringLiteral("PartCode"), Variant(QStringLiteral("P001"))},
                           {QStringLiteral("ItDesc"), Variant(QStringLiteral("螺丝"))},
                           {QStringLiteral("UMCode"), Variant(QStringLiteral("个"))},
                           {QStringLiteral("ItCur"), Variant(QStringLiteral("RMB"))},
                           {QStringLiteral("ExchRate"), Variant(1)},
                           {QStringLiteral("DeciDigit"), Variant(2)},
                           {QStringLiteral("TaxID"), Variant(1)}},
                          line));
            if (it == 1)
                db.Execute(
                    QStringLiteral("INSERT INTO T0101059 (ObjType, DocEntry, DocIt, PostTag) VALUES (?, ?, 1, ?)"),
                    {Variant(t), Variant(entry), Variant(doc.stockPosted)});
        }
        int n = 0;
        // The fee rows are numbered from 1 by LineNum. For a document without fees the loop does
        // nothing, and the fee dataset opens empty later on.
        for (const Values& fee : doc.fees)
            Insert(
                db, Table(t, "30"),
                Merged({{QStringLiteral("DocEntry"), Variant(entry)}, {QStringLiteral("LineNum"), Variant(++n)}}, fee));
        // The kind is the middle of the provider names. Type 8103 leads to QX_SALDocInvoice for
        // the header, QX_SALDocInvoiceIt for the lines and QX_SALDocInvoiceExpns for the fees. Any
        // type not named here is read as Retail, so a new type needs its own branch.
        const QString kind = t == 8102   ? QStringLiteral("Delivery")
                             : t == 8103 ? QStringLiteral("Invoice")
                             : t == 8104 ? QStringLiteral("Return")
                             : t == 8106 ? QStringLiteral("Blanket")
                             : t == 8107 ? QStringLiteral("LoanNote")
                                         : QStringLiteral("Retail");
        const QString where = QStringLiteral("WHERE DocEntry = %1").arg(entry);
        hasFees = t != 8102 && t != 8106;   // deliveries keep no fee rows
        // The loop below skips the fees of a delivery or consignment. Closing them here keeps the
        // fee rows of a document stored earlier from staying open beside the new one.
        fees.Close();
        // The pairs hold pointers, so the loop opens the fixture's own members, not copies. Header
        // and lines are opened for every type.
        for (auto [ds, provider] : {std::pair{&head, QString()}, std::pair{&lines, QStringLiteral("It")},
                                    std::pair{&fees, QStringLiteral("Expns")}}) {
            if (ds == &fees && !hasFees)
                continue;
            // The three datasets are used again for each document of a test, so each is closed
            // before its provider and filter are replaced.
            ds->Close();
            ds->SetRemoteServer(&env->shell->GetConnection());
            ds->SetProviderName(QStringLiteral("QX_SALDoc") + kind + provider);
            ds->SetCommandText(where);
            ds->Open();
        }
    }

    // The stored voucher of the document: "code D|C amount" per line in
    // DocIt order (with detail also " x<Qty>" when the line has a quantity
    // and " /<counter-account code>"); checks that it balances to the fen.
    QStringList Voucher(int entry, bool detail = false)
    {
        auto& db = Db();
        // BaseEntry alone finds the voucher, without the document's type, because one counter
        // numbers the documents of all types within a test.
        const Variant v =
            db.Value(QStringLiteral("SELECT DocEntry FROM T0210100 WHERE BaseEntry = ?"), {Variant(entry)});
        // No voucher gives an empty list, so a case that expects lines fails at the comparison
        // with both lists printed.
        if (v.IsEmpty())
            return {};
        const QString jrnl = v.ToString();
        // The link is checked from both sides: the voucher names the document in BaseEntry, and
        // the document's header must name the voucher in JrnlID. The header table comes from the
        // member objType, which Post sets; a test that calls Store directly has to set it itself.
        EXPECT_EQ(db.Value(QStringLiteral("SELECT JrnlID FROM %1 WHERE DocEntry = ?").arg(Table(objType, "00")),
                           {Variant(entry)})
                      .ToString(),
                  jrnl);
        // The lines are read through a provider and come back as one text list per column. Entry i
        // of every list belongs to the same line.
        auto packet = tallytest::Records(env->shell->GetConnection(), QStringLiteral("QX_FINDocVoucherItPost"),
                                         QStringLiteral("WHERE DocEntry = ") + jrnl);
        const QStringList docIt = tallytest::Column(packet, QStringLiteral("DocIt"));
        const QStringList acct = tallytest::Column(packet, QStringLiteral("ItAcctID"));
        const QStringList debit = tallytest::Column(packet, QStringLiteral("ItDebit"));
        const QStringList credit = tallytest::Column(packet, QStringLiteral("ItCredit"));
        const QStringList qty = tallytest::Column(packet, QStringLiteral("Qty"));
        const QStringList offsetting = tallytest::Column(packet, QStringLiteral("OffsettingAcctID"));
        // Positions are sorted instead of the lists, since sorting one column alone would tear it
        // away from the other five.
        std::vector<int> order(std::size_t(docIt.size()));
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return docIt[a].toInt() < docIt[b].toInt(); });
        QStringList out;
        Decimal d, c;
        for (int i : order) {
            const Decimal di = Decimal::FromVariant(Variant(debit[i]));
            const Decimal ci = Decimal::FromVariant(Variant(credit[i]));
            d += di;
            c += ci;
            // A line is shown as C when its debit is zero and its credit is not. A zero amount
            // therefore prints as "D 0" on either side, which is why the cases expect "6051 D 0"
            // for a fee of 0 and "1405 D 0" for an inventory credit of 0.
            QString line = CodeOf(acct[i]) + (di.IsZero() && !ci.IsZero() ? QStringLiteral(" C ") + ci.ToString()
                                                                          : QStringLiteral(" D ") + di.ToString());
            if (detail) {
                if (!qty[i].isEmpty())
                    line += QStringLiteral(" x") + Decimal::FromVariant(Variant(qty[i])).ToString();
                // A counter-account stored as 0 and one stored as nothing are both shown as "/-".
                line += QStringLiteral(" /") + CodeOf(offsetting[i] == QLatin1String("0") ? QString() : offsetting[i]);
            }
            out << line;
        }
        // Both sums are rounded to two decimals here, while the two checks after it compare the
        // unrounded sums with the totals in the voucher header. A total written from the other
        // side, or from rounded lines, would fail there.
        EXPECT_EQ(d.Round(2), c.Round(2)) << "unbalanced voucher " << out.join(u", ").toStdString();
        EXPECT_EQ(d, Decimal::FromVariant(db.Value(QStringLiteral("SELECT DocDebit FROM T0210100 WHERE DocEntry = ?"),
                                                   {Variant(jrnl.toInt())})));
        EXPECT_EQ(c, Decimal::FromVariant(db.Value(QStringLiteral("SELECT DocCredit FROM T0210100 WHERE DocEntry = ?"),
                                                   {Variant(jrnl.toInt())})));
        return out;
    }

    // Posts the document; the failure text, empty on success.
    QString Post(const Doc& doc)
    {
        // Voucher and Stored take the table names from this member, so it must follow the document
        // at hand before anything is read back.
        objType = doc.objType;
        Store(doc);
        // Only the platform's own error becomes a text to compare. An exception of another kind
        // leaves this method and fails the test.
        try {
            // For a delivery or consignment the engine gets a null pointer in place of the fees,
            // because Store has opened no dataset for them.
            engine->PostDocument(head, &lines, hasFees ? &fees : nullptr);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    }

    // Reads one account field of the last stored document and gives its code. With docIt 0 the
    // query has no line condition, which suits the header table; with 1 it picks the first line.
    QString Stored(const char* suffix, const char* field, int docIt = 0)
    {
        // The first arg call fills %1 and %2 together and leaves %3 for the line number. The
        // question mark stays in the text for the bound entry number.
        const QString sql = docIt ? QStringLiteral("SELECT %1 FROM %2 WHERE DocEntry = ? AND DocIt = %3")
                                        .arg(QLatin1String(field), Table(objType, suffix))
                                        .arg(docIt)
                                  : QStringLiteral("SELECT %1 FROM %2 WHERE DocEntry = ?")
                                        .arg(QLatin1String(field), Table(objType, suffix));
        const Variant v = Db().Value(sql, {Variant(lastEntry)});
        // A field without a value gives an empty text here, not the "-" of CodeOf. The case of a
        // line without cost expects exactly that for its DebitAcctID.
        return v.IsEmpty() ? QString() : CodeOf(v.ToString());
    }

    // Posts a case's document under its settings and checks its voucher and
    // the header's DocAcctID afterwards.
    void Check(const Case& c);
    // Posts the document, expects the refusal's text and no voucher link.
    void ExpectRefused(const Refusal& r)
    {
        // The posting has to come first: it raises lastEntry, from which the expected number is
        // built in the next statement.
        const QString text = Post(r.doc);
        EXPECT_EQ(text, r.text.contains(u"%1") ? r.text.arg(QStringLiteral("XS%1").arg(lastEntry)) : r.text);
        // A refused document must keep an empty JrnlID. The refusal tests also count the vouchers
        // after their loops, which would show one stored without a link.
        EXPECT_TRUE(
            Db().Value(QStringLiteral("SELECT JrnlID FROM %1 WHERE DocEntry = ?").arg(Table(r.doc.objType, "00")),
                       {Variant(lastEntry)})
                .IsEmpty());
    }

    // Members are destroyed in reverse order, so the datasets and the engine go before the
    // environment whose connection and shell they were given. Moving this member below them would
    // turn that round.
    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<TDocPosting> engine;
    ClientDataSet head, lines, fees;
    // Names the last document stored, also after a refused posting, because Store has raised it by
    // then.
    int lastEntry = 500;
    int objType = 8103;
    bool hasFees = true;
};

// One line of 10 at 100 with 13 tax; its goods cost 60; the given values
// over these.
Values Line(const Values& over)
{
    // The amounts fit together: 100 and 13 make the 113 used as DocTotal, and 10 pieces at 6 make
    // the cost of 60. A case that changes TaxSum or ItTotal has to change the document's total as
    // well, or the voucher will not balance.
    return Merged(
        Amounts({{"Qty", 10}, {"ItTotal", 100}, {"TaxSum", 13}, {"PostQty", 10}, {"PostPrice", 6}, {"PostTotal", 60}}),
        over);
}

// Takes plain name and number pairs, so a case can write Line({{"Qty", 5}}). Called without
// arguments it gives the unchanged line. Text values need the other overload.
Values Line(std::initializer_list<std::pair<const char*, double>> over = {})
{
    return Line(Amounts(over));
}

// The cases fill this struct by position, so a new member in the middle would shift every table
// below.
struct Case {
    const char* name;
    // Written to CYSFL by Check. With true an invoice shows the receivable gross and credits the
    // settled sum back; with false it shows what is still owed.
    bool cysfl;
    // Written to CostCalCase by Check. In these tables A lets a cost be booked and B leaves it
    // out.
    const char* costCase;
    Doc doc;
    QStringList voucher;
    const char* docAcct;   // the header's DocAcctID afterwards, as a code
};

} // namespace

// Runs one case from settings to header. A new engine is made for each case, so neither setting
// carries over from the case before.
void SalPostingTest::Check(const Case& c)
{
    SCOPED_TRACE(c.name);
    Settings(c.cysfl, QString::fromUtf8(c.costCase));
    // A failed posting leaves this method, as the voucher checks would have nothing to read. The
    // caller's loop goes on with the next case.
    ASSERT_EQ(Post(c.doc), QString());
    EXPECT_EQ(Voucher(lastEntry), c.voucher);
    // The document account is the receivable when there is one. In the case settled in full it is
    // the account that took the money, 1002.
    EXPECT_EQ(Stored("00", "DocAcctID"), QString::fromUtf8(c.docAcct));
}

// Covers how the total is split over the debit side. Net, an invoice of 113 with 50 paid gives
// bank 50 and receivable 63. Gross, it gives bank 50, a receivable credit of 50 and the receivable
// of 113, so both sides come to 163. Credit notes keep their lines on the same sides and turn the
// amounts negative.
TEST_P(SalPostingTest, InvoicesAndCreditNotesBookTheirVouchers)
{
    // 50 of the total is received on account 10, which leaves 63 of the 113 open.
    const Values paid50 = {{QStringLiteral("AcctGathering"), Variant(50)}, {QStringLiteral("PayAcctID"), Variant(10)}};
    // Takes the first list by value and appends to that copy, so total113 and paid50 stay usable
    // for the next cases.
    auto with = [](Values v, const Values& more) {
        v.insert(v.end(), more.begin(), more.end());
        return v;
    };
    const Values total113 = {{QStringLiteral("DocTotal"), Variant(113)}};
    // The totals are worked out from the lines. Four settlements of 10, 5, 8 and 20 leave 70 of
    // 113. With a rounding of -0.5 and a discount of 3 the receivable is 109.5, since 109.5 + 0.5
    // + 3 = 113. Without IncludeTax the line counts 100 and the fee 20 + 1.2, which makes 121.2.
    // Two like lines of 113 and 56.5 make 169.5.
    const std::vector<Case> cases = {
        {"net receivable of the whole total, whatever CYSFL says",
         true,
         "B",
         {8103, total113, {Line()}},
         {"1122 D 113", "22210102 C 13", "6001 C 100"},
         "1122"},
        {"net: the settlement and what is still owed",
         false,
         "B",
         {8103, with(total113, paid50), {Line()}},
         {"1002 D 50", "1122 D 63", "22210102 C 13", "6001 C 100"},
         "1122"},
        {"gross: the settled sum credited back in its group",
         true,
         "B",
         {8103, with(total113, paid50), {Line()}},
         {"1002 D 50", "1122 C 50", "1122 D 113", "22210102 C 13", "6001 C 100"},
         "1122"},
        {"NoYSAcct keeps the net form",
         true,
         "B",
         {8103, with(with(total113, paid50), {{QStringLiteral("NoYSAcct"), Variant(true)}}), {Line()}},
         {"1002 D 50", "1122 D 63", "22210102 C 13", "6001 C 100"},
         "1122"},
        {"settled in full: no receivable, the bank is the document account",
         false,
         "B",
         {8103,
          with(total113, {{QStringLiteral("AcctGathering"), Variant(113)}, {QStringLiteral("PayAcctID"), Variant(10)}}),
          {Line()}},
         {"1002 D 113", "22210102 C 13", "6001 C 100"},
         "1002"},
        {"four settlements",
         false,
         "B",
         {8103,
          with(total113, Amounts({{"AcctGathering", 10},
                                  {"PayAcctID", 10},
                                  {"DocCounteract", 5},
                                  {"CounteractAcctID", 21},
                                  {"DocLoanNote", 8},
                                  {"LoanNoteAcctID", 16},
                                  {"DocAdvance", 20},
                                  {"AdvanceAcctID", 20}})),
          {Line()}},
         {"1002 D 10", "2241 D 5", "1406 D 8", "2203 D 20", "1122 D 70", "22210102 C 13", "6001 C 100"},
         "1122"},
        {"two settlements on one account fold into one line; the receivable is what both leave",
         false,
         "B",
         {8103, with(total113, Amounts({{"AcctGathering", 30}, {"PayAcctID", 10}, {"DocAdvance", 20}, {"AdvanceAcctID", 10}})),
          {Line()}},
         {"1002 D 50", "1122 D 63", "22210102 C 13", "6001 C 100"},
         "1122"},
        {"rounding and discount",
         false,
         "B",
         {8103, Amounts({{"DocTotal", 109.5}, {"Rounding", -0.5}, {"DiscSum", 3}}), {Line()}},
         {"1122 D 109.5", "6603 D 0.5", "6602 D 3", "22210102 C 13", "6001 C 100"},
         "1122"},
        {"without IncludeTax the lines' tax is not booked, the fees' is",
         false,
         "B",
         {8103,
          Amounts({{"DocTotal", 121.2}, {"IncludeTax", 0}}),
          {Line()},
          {Amounts({{"ExpnsID", 1}, {"LineTotal", 20}, {"TaxSum", 1.2}, {"TaxID", 1}})}},
         {"1122 D 121.2", "22210102 C 1.2", "6001 C 100", "6051 C 20"},
         "1122"},
        {"a fee of 0 still books its revenue line",
         false,
         "B",
         {8103, total113, {Line()}, {Amounts({{"ExpnsID", 1}, {"LineTotal", 0}})}},
         {"1122 D 113", "22210102 C 13", "6001 C 100", "6051 D 0"},
         "1122"},
        {"cost with a posted stock record and case A",
         false,
         "A",
         {8103, total113, {Line()}, {}, true},
         {"1122 D 113", "22210102 C 13", "6001 C 100", "6401 D 60", "1405 C 60"},
         "1122"},
        {"no cost without case A",
         false,
         "B",
         {8103, total113, {Line()}, {}, true},
         {"1122 D 113", "22210102 C 13", "6001 C 100"},
         "1122"},
        {"no cost without a posted stock record",
         false,
         "A",
         {8103, total113, {Line()}, {}, false},
         {"1122 D 113", "22210102 C 13", "6001 C 100"},
         "1122"},
        {"re-booked cost of the base document",
         false,
         "A",
         {8103,
          total113,
          {Line({{"BaseRepost", 1}, {"BaseQty", 10}, {"BaseItPrice", 4}, {"BaseTotal", 40}, {"BaseDebitAcctID", 16}})}},
         {"1122 D 113", "22210102 C 13", "6001 C 100", "6401 D 40", "1406 C 40"},
         "1122"},
        {"like lines merge: two lines of one item",
         false,
         "B",
         {8103, Amounts({{"DocTotal", 169.5}}), {Line(), Line({{"Qty", 5}, {"ItTotal", 50}, {"TaxSum", 6.5}})}},
         {"1122 D 169.5", "22210102 C 19.5", "6001 C 150"},
         "1122"},
        {"credit note, net with an open balance",
         false,
         "B",
         {8107, Amounts({{"DocTotal", 113}, {"DocBalance", 113}}), {Line()}},
         {"1122 D -113", "22210102 C -13", "6001 C -100"},
         "1122"},
        {"credit note without an open balance has no receivable",
         false,
         "B",
         {8107, Amounts({{"DocTotal", 113}, {"DocBalance", 0}, {"AcctGathering", 113}, {"PayAcctID", 10}}), {Line()}},
         {"1002 D -113", "22210102 C -13", "6001 C -100"},
         "1002"},
        {"credit note, gross even with NoYSAcct",
         true,
         "B",
         {8107,
          Amounts({{"DocTotal", 113}, {"DocBalance", 63}, {"AcctGathering", 50}, {"PayAcctID", 10}, {"NoYSAcct", 1}}),
          {Line()}},
         {"1002 D -50", "1122 C -50", "1122 D -113", "22210102 C -13", "6001 C -100"},
         "1122"},
        {"credit note: rounding, discount, fees and cost negated",
         false,
         "A",
         {8107,
          Amounts({{"DocTotal", 129.5}, {"DocBalance", 129.5}, {"Rounding", -0.5}, {"DiscSum", 3}}),
          {Line()},
          {Amounts({{"ExpnsID", 1}, {"LineTotal", 20}})},
          true},
         {"1122 D -129.5", "6603 D -0.5", "6602 D -3", "22210102 C -13", "6001 C -100", "6051 C -20", "6401 D -60",
          "1405 C -60"},
         "1122"},
    };
    // All cases post into one account set, so earlier vouchers remain in the tables. Check looks
    // at the last document alone, which keeps the cases independent of their order.
    for (const Case& c : cases)
        Check(c);
}

// Follows the cost accounts that the posting leaves in the document's own line, for the document's
// own stock cost and for a cost taken from the base document.
TEST_P(SalPostingTest, CostAccountsAreWrittenIntoTheLines)
{
    Settings(false, QStringLiteral("A"));
    // The issued goods' cost writes both accounts.
    ASSERT_EQ(Post({8103, Amounts({{"DocTotal", 113}}), {Line()}, {}, true}), QString());
    // The debit is the goods' cost account 14 and the credit their stock account 15. The line held
    // neither before the posting.
    EXPECT_EQ(Stored("20", "DebitAcctID", 1), QStringLiteral("6401"));
    EXPECT_EQ(Stored("20", "CreditAcctID", 1), QStringLiteral("1405"));
    // A re-booked cost keeps an account the line already holds.
    ASSERT_EQ(Post({8103,
                    Amounts({{"DocTotal", 113}}),
                    {Line({{"BaseRepost", 1},
                           {"BaseQty", 10},
                           {"BaseItPrice", 4},
                           {"BaseTotal", 40},
                           {"BaseDebitAcctID", 16},
                           {"DebitAcctID", 15}})}}),
              QString());
    // The line came with DebitAcctID 15, so 1405 stays in the column. The credit was empty and
    // gets BaseDebitAcctID 16, code 1406.
    EXPECT_EQ(Stored("20", "DebitAcctID", 1), QStringLiteral("1405"));
    EXPECT_EQ(Stored("20", "CreditAcctID", 1), QStringLiteral("1406"));
    // The account kept in the line does not steer the booking: the voucher debits 6401 with the 40
    // although the line still says 1405.
    EXPECT_EQ(Voucher(lastEntry), (QStringList{"1122 D 113", "22210102 C 13", "6001 C 100", "6401 D 40", "1406 C 40"}));
}

TEST_P(SalPostingTest, LineCurrencyQuantityAndPrice)
{
    // Case B leaves the cost out, so the voucher has just the receivable, the tax and the revenue.
    Settings(false, QStringLiteral("B"));
    // A foreign-currency invoice: each line's amount in the currency is
    // the home amount divided by the rate, to the currency's decimals; a
    // line on an account kept in the home currency only is a home line.
    Db().Execute(QStringLiteral("UPDATE T0102029 SET Revenue = 22 WHERE PartAcctID = 1"));
    ASSERT_EQ(Post({8103,
                    {{QStringLiteral("DocTotal"), Variant(113)},
                     {QStringLiteral("DocCur"), Variant(QStringLiteral("USD"))},
                     {QStringLiteral("DocRate"), Variant(7.1234)}},
                    {Line()}}),
              QString());
    // Reads a field of the line on the given account without naming a voucher. That works while
    // this test has posted a single voucher; the second half has to look up the JrnlID, because
    // the same accounts then occur twice.
    const auto row = [&](const char* field, int acct) {
        return Db()
            .Value(QStringLiteral("SELECT %1 FROM T0210120 WHERE ItAcctID = ?").arg(QLatin1String(field)),
                   {Variant(acct)})
            .ToString();
    };
    EXPECT_EQ(row("ItCur", 11), QStringLiteral("USD"));
    // The receivable books the header's customer (its account keeps
    // customers) and is described by it; the revenue account keeps none.
    EXPECT_EQ(row("CustomerID", 11), QStringLiteral("7"));
    // The description joins the account's name and the customer's name from the document with a
    // slash.
    EXPECT_EQ(row("ItDesc", 11), QStringLiteral("应收账款/甲公司"));
    EXPECT_EQ(row("CustomerID", 22), QString());
    EXPECT_EQ(Decimal::FromVariant(Variant(row("ItTotalFC", 11))).ToString(),
              QStringLiteral("15.86"));   // 113 / 7.1234
    // The exact quotient is about 1.825 but lies just below it, at 1.82497, so two decimals give
    // 1.82.
    EXPECT_EQ(Decimal::FromVariant(Variant(row("ItTotalFC", 13))).ToString(), QStringLiteral("1.82"));   // 13 / 7.1234
    EXPECT_EQ(row("ItCur", 22), QStringLiteral("RMB"));
    // The home-currency line keeps its 100 undivided. Divided by the rate it would show 14.04.
    EXPECT_EQ(Decimal::FromVariant(Variant(row("ItTotalFC", 22))).ToString(), QStringLiteral("100"));

    // Halves round away from zero: a credit note of 0.25 at the rate 2.
    ASSERT_EQ(Post({8107,
                    {{QStringLiteral("DocTotal"), Variant(0.25)},
                     {QStringLiteral("DocBalance"), Variant(0.25)},
                     {QStringLiteral("DocCur"), Variant(QStringLiteral("USD"))},
                     {QStringLiteral("DocRate"), Variant(2)}},
                    {Line({{"ItTotal", 0.25}, {"TaxSum", 0}})}}),
              QString());
    const Variant jrnl = Db().Value(QStringLiteral("SELECT JrnlID FROM T0810700 WHERE DocEntry = ?"), {Variant(lastEntry)});
    // The negated amount is -0.25, and divided by 2 it is -0.125. Away from zero that gives -0.13;
    // rounding to even or towards zero would give -0.12.
    EXPECT_EQ(Decimal::FromVariant(
                  Db().Value(QStringLiteral("SELECT ItTotalFC FROM T0210120 WHERE DocEntry = ? AND ItAcctID = 11"), {jrnl}))
                  .ToString(),
              QStringLiteral("-0.13"));
}

TEST_P(SalPostingTest, EveryStoredLineCarriesTheVoucherStartValues)
{
    Settings(false, QStringLiteral("B"));
    // Three lines: their output tax folds into the first tax line and their
    // revenue into the first revenue line (the accounts keep no items); the
    // receivable is a header line. Every line that is stored carries the
    // values a voucher line starts with (account code and name, dates,
    // status, flags, the document's reference), whichever way it was made.
    ASSERT_EQ(Post({8103, {{QStringLiteral("DocTotal"), Variant(339)}}, {Line(), Line(), Line()}}), QString());
    const Variant jrnl = Db().Value(QStringLiteral("SELECT JrnlID FROM T0810300 WHERE DocEntry = ?"), {Variant(lastEntry)});
    const QString entry = QString::number(lastEntry);
    auto& db = Db();
    const Variant lines = db.Value(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = ?"), {jrnl});
    // Without folding there would be seven lines: one receivable, three of tax and three of
    // revenue.
    EXPECT_EQ(lines.ToInt(), 3);   // receivable, tax, revenue
    // The query counts the lines that meet every condition at once. A missing value makes its
    // comparison fail in SQL, so a line with an empty field drops out of the count as surely as
    // one with a wrong value.
    const QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM T0210120 L JOIN T0102010 A ON A.AcctID = L.ItAcctID WHERE L.DocEntry = ? "
        "AND L.ItAcctCode = A.AcctCode AND L.ItAcctName = A.FullName AND L.ItStatus = '1' AND L.AdjustRate = 0 "
        "AND L.CarryForward = 0 AND L.RefEntry = ? AND L.RefObjType = 8103 AND L.Ref1 = ? "
        "AND L.ItExplanation = '销售' AND L.PostDate = L.TaxDate AND L.PostDate IS NOT NULL AND L.DueDate IS NULL");
    // Comparing with the number of all lines turns the count into a statement about each of them.
    EXPECT_EQ(db.Value(sql, {jrnl, Variant(lastEntry), Variant(QStringLiteral("XS") + entry)}).ToInt(), lines.ToInt());
    // Three distinct numbers between 1 and 3, on a voucher of three lines, mean that the lines are
    // numbered 1, 2, 3 without a gap or a repeat.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT COUNT(DISTINCT DocIt) FROM T0210120 WHERE DocEntry = ? AND DocIt BETWEEN 1 AND 3"),
                       {jrnl})
                  .ToInt(),
              3);
}

TEST_P(SalPostingTest, RevenueLineWithoutQuantitiesHasNoPrice)
{
    Settings(false, QStringLiteral("B"));
    // QtyEnter makes the revenue account keep quantities. Without it the line would have no Qty
    // for a reason that has nothing to do with the zero, and the checks below would prove nothing.
    Db().Execute(QStringLiteral("UPDATE T0102010 SET QtyEnter = 1 WHERE AcctID = 12"));
    // A quantity of 0 leaves nothing to divide the revenue of 100 by. The posting must still go
    // through and book the full amounts.
    ASSERT_EQ(Post({8103, Amounts({{"DocTotal", 113}}), {Line({{"Qty", 0}})}}), QString());
    EXPECT_EQ(Voucher(lastEntry), (QStringList{"1122 D 113", "22210102 C 13", "6001 C 100"}));
    EXPECT_TRUE(Db().Value(QStringLiteral("SELECT Qty FROM T0210120 WHERE ItAcctID = 12")).IsEmpty());
    // Both fields are expected empty, not 0. The query needs no voucher condition yet, as this is
    // the first posting of the test.
    EXPECT_TRUE(Db().Value(QStringLiteral("SELECT Price FROM T0210120 WHERE ItAcctID = 12")).IsEmpty());
    // With quantities (10 + 2 free + 0.5 wastage) the price is the revenue
    // over all of them, to 6 decimals.
    ASSERT_EQ(Post({8103, Amounts({{"DocTotal", 113}}), {Line({{"FreeQty", 2}, {"WastageQty", 0.5}})}}), QString());
    // From here on two vouchers have a line on account 12, so the reads below name the voucher.
    const Variant jrnl =
        Db().Value(QStringLiteral("SELECT JrnlID FROM T0810300 WHERE DocEntry = ?"), {Variant(lastEntry)});
    EXPECT_EQ(Decimal::FromVariant(
                  Db().Value(QStringLiteral("SELECT Qty FROM T0210120 WHERE DocEntry = ? AND ItAcctID = 12"), {jrnl})),
              Decimal::FromDouble(12.5));
    // 100 divided by 12.5 is 8. Counting the 10 sold pieces alone would give 10.
    EXPECT_EQ(Decimal::FromVariant(Db().Value(
                  QStringLiteral("SELECT Price FROM T0210120 WHERE DocEntry = ? AND ItAcctID = 12"), {jrnl})),
              Decimal::FromDouble(8));
}

// Each document fails for one reason and is otherwise complete. The texts tell apart an account
// not set, with id 0, from one set but not found, with id 99, and a credit note names a paying
// account where an invoice names a receiving one.
TEST_P(SalPostingTest, RefusalsNameTheDocumentAndStoreNothing)
{
    // For the unbalanced pair the debit is the receivable of 110 and the credit is 13 + 100 = 113.
    // In the credit note nothing stands on the debit side, so it reports 0 against -113.
    const std::vector<Refusal> refusals = {
        {{8103, Amounts({{"DocTotal", 113}, {"AcctGathering", 10}, {"PayAcctID", 0}}), {Line()}},
         QStringLiteral("未设定凭证 - '%1' 的收款科目，记账失败！")},
        {{8103, Amounts({{"DocTotal", 113}, {"DocLoanNote", 10}, {"LoanNoteAcctID", 0}}), {Line()}},
         QStringLiteral("科目表中未查找到凭证 - '%1' 的贷项抵扣科目，记账失败！")},
        {{8107, Amounts({{"DocTotal", 113}, {"AcctGathering", 10}, {"PayAcctID", 99}}), {Line()}},
         QStringLiteral("科目表中未查找到凭证 - '%1' 的付款科目，记账失败！")},
        {{8103, Amounts({{"DocTotal", 113}, {"CustAcctID", 0}}), {Line()}},
         QStringLiteral("未设定客户 - '甲公司' 的应收科目，记账失败！")},
        {{8103, Amounts({{"DocTotal", 113}, {"DocAcctID", 12}}), {Line()}},
         QStringLiteral("应收科目 - '主营业务收入' 没有指定为按客户核算，无法记账！")},
        {{8103, Amounts({{"DocTotal", 113}}), {Line({{"TaxID", 9}})}},
         QStringLiteral("未查找到税ID为 '9' 的销售税种，记账失败！")},
        {{8103, Amounts({{"DocTotal", 113}}), {Line({{"TaxID", 2}})}},
         QStringLiteral("未设置税目 - '零税率' 的记账科目，记账失败！")},
        {{8103, Amounts({{"DocTotal", 113}}), {Line()}, {Amounts({{"ExpnsID", 2}, {"LineTotal", 5}})}},
         QStringLiteral("未查找到费用 - '包装费' 项的收入科目信息，记账失败！")},
        {{8103,
          Amounts({{"DocTotal", 113}}),
          {Line()},
          {Amounts({{"ExpnsID", 1}, {"LineTotal", 5}, {"TaxSum", 1}, {"TaxID", 9}})}},
         QStringLiteral("未查找到税ID为 '9' 的税种，记账失败！")},
        {{8103, Amounts({{"DocTotal", 113}, {"Rounding", 1}}), {Line()}},
         QStringLiteral("未查找到舍入科目的记账科目设置，记账失败！")},
        // The document's total does not match its lines: one side's sum is
        // never written into both totals.
        {{8103, Amounts({{"DocTotal", 110}}), {Line()}},
         QStringLiteral("单据 '%1' 生成的记账凭证借贷不平衡（借方 110，贷方 113），记账失败！")},
        // A credit note without an open balance books no receivable; with
        // nothing settled on it its voucher cannot balance.
        {{8107, Amounts({{"DocTotal", 113}, {"DocBalance", 0}}), {Line()}},
         QStringLiteral("单据 '%1' 生成的记账凭证借贷不平衡（借方 0，贷方 -113），记账失败！")},
    };
    Settings(false, QStringLiteral("A"));
    // Needed for the document with a rounding of 1. The others carry no rounding, so the missing
    // account does not disturb them, and one engine can serve the whole list.
    Db().Execute(QStringLiteral("UPDATE T0100040 SET RoundingAccount = NULL"));
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.text.toStdString());
        ExpectRefused(r);
    }
    // Counts the vouchers of the whole account set, so one that was stored but not linked to its
    // document would be found too.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0210100")).ToInt(), 0);
    // The line's revenue account missing from the posting-account set (a
    // new engine: the lists are read at an engine's first posting).
    Db().Execute(QStringLiteral("UPDATE T0102029 SET Revenue = NULL"));
    // The new engine has to be made after the update, because the old one has posted already and
    // works from the lists it read then.
    Settings(false, QStringLiteral("A"));
    EXPECT_EQ(Post({8103, Amounts({{"DocTotal", 113}}), {Line()}}),
              QStringLiteral("未设置存货 - '螺丝' 的销售收入科目，记账失败！"));
}

TEST_P(SalPostingTest, DocumentCursorsStayWhereTheyStood)
{
    Settings(false, QStringLiteral("B"));
    // Store is called directly here, so the member that Post would set is set by hand for the
    // later call of Voucher.
    objType = 8103;
    Store({8103, Amounts({{"DocTotal", 339}}), {Line(), Line(), Line()}});
    // Places the cursor on the last line before the posting. The engine has to go through all
    // three lines to reach the sums below, and must then return to this one.
    lines.SetRecNo(3);
    // Called without the catch in Post, because the datasets must not be opened again between
    // setting the cursor and posting.
    engine->PostDocument(head, &lines, &fees);
    EXPECT_EQ(lines.RecNo(), 3);
    EXPECT_EQ(fees.RecNo(), -1);   // empty, not moved
    // Shows that the lines before the cursor were booked as well: three times 100 and three times
    // 13 make 339.
    EXPECT_EQ(Voucher(lastEntry), (QStringList{"1122 D 339", "22210102 C 39", "6001 C 300"}));
}

TEST_P(SalPostingTest, OtherSalesTypesBuildNothing)
{
    Settings(false, QStringLiteral("A"));
    // A dataset in memory with two fields takes the place of a stored document, so the test also
    // shows that the rules get by without any other header field for this type.
    ClientDataSet h;
    h.AddField(QStringLiteral("ObjType"), platform::FieldType::Integer);
    h.AddField(QStringLiteral("DocNum"), platform::FieldType::String, 20);
    h.CreateDataSet();
    h.AppendRecord({Variant(8101), Variant(QStringLiteral("DD1"))});   // an order
    // The rules object is made on the engine and called directly, past PostDocument. Its voucher
    // lines would land in the engine's cdsVIt, which is what gets checked.
    TSalPosting rules(*engine);
    // The same dataset serves as header and as lines, and the fees are null. For a type without
    // booking rules that is enough.
    EXPECT_NO_THROW(rules.BuildVoucher(h, &h, nullptr));
    // The engine has posted nothing yet, so cdsVIt may still be closed. Asking for its state first
    // avoids counting records of a closed dataset.
    EXPECT_FALSE(engine->cdsVIt.Active() && engine->cdsVIt.RecordCount() > 0);
}

namespace {

// A stock move (delivery, return, consignment) and what it books: the
// voucher with quantities and counter-accounts, the accounts written into
// its first line.
struct MoveCase {
    const char* name;
    Doc doc;
    QStringList voucher;
    const char* debitAcct;
    const char* creditAcct;
};

// A part of the cost that stands on the base document's account. Base(3, 18) moves 18 for 3 pieces
// to 1406, a price of 6 like the line's own. The third argument lets a refusal name an account
// outside the chart.
Values Base(double qty, double total, double account = 16)
{
    return Amounts({{"BaseRepost", 1}, {"BaseQty", qty}, {"BaseTotal", total}, {"BaseDebitAcctID", account}});
}

// Works on its own copy of the first list, so open20 can be used in several cases. The lists
// joined here have no field in common.
Values With(Values base, const Values& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

} // namespace

// The credit to 1405 takes the whole cost, and the debits share it in a fixed order. For 60 and 10
// pieces, 20 for 4 go to instalment goods, 18 for 3 to the base account, and the rest of 22 for 3
// to cost of sales. A return keeps the sides and negates amounts and quantities.
TEST_P(SalPostingTest, DeliveriesReturnsAndConsignmentsMoveTheCost)
{
    const Values instalment = Amounts({{"Instalment", 1}});
    const Values open20 = Amounts({{"PostOpen", 20}, {"PostOpenQty", 4}});
    const std::vector<MoveCase> cases = {
        {"delivery: all on cost of sales", {8102, {}, {Line()}}, {"6401 D 60 x10 /1405", "1405 C 60 x10 /6401"}, "6401", "1405"},
        {"delivery on instalment terms: the open part first",
         {8102, instalment, {Line(open20)}},
         {"1408 D 20 x4 /1405", "6401 D 40 x6 /1405", "1405 C 60 x10 /6401"},
         "6401",
         "1405"},
        {"instalment part equal to the whole cost: no cost of sales",
         {8102, instalment, {Line({{"PostOpen", 60}, {"PostOpenQty", 10}})}},
         {"1408 D 60 x10 /1405", "1405 C 60 x10 /1408"},
         "1408",
         "1405"},
        {"without the header's Instalment PostOpen is ignored",
         {8102, {}, {Line(open20)}},
         {"6401 D 60 x10 /1405", "1405 C 60 x10 /6401"},
         "6401",
         "1405"},
        {"base document part",
         {8102, {}, {Line((Base(3, 18)))}},
         {"1406 D 18 x3 /1405", "6401 D 42 x7 /1405", "1405 C 60 x10 /6401"},
         "6401",
         "1405"},
        {"instalment and base part: cost of sales gets what remains",
         {8102, instalment, {Line(With(open20, Base(3, 18)))}},
         {"1408 D 20 x4 /1405", "1406 D 18 x3 /1405", "6401 D 22 x3 /1405", "1405 C 60 x10 /6401"},
         "6401",
         "1405"},
        // Its counter-account is the last debit account of an earlier line
        // (none on the first line); a later one joins the like credit.
        {"a line without cost books only an inventory credit of 0",
         {8102, {}, {Line({{"PostQty", 5}, {"PostPrice", 0}, {"PostTotal", 0}}), Line(), Line({{"PostQty", 2}, {"PostTotal", 0}})}},
         {"6401 D 60 x10 /1405", "1405 D 0 x5 /-", "1405 C 60 x12 /6401"},
         "",
         "1405"},
        {"costs round to the fen before they are booked",
         {8102, {}, {Line({{"PostPrice", 6.0049}, {"PostTotal", 60.049}})}},
         {"6401 D 60.05 x10 /1405", "1405 C 60.05 x10 /6401"},
         "6401",
         "1405"},
        {"two lines of one item merge", {8102, {}, {Line(), Line()}}, {"6401 D 120 x20 /1405", "1405 C 120 x20 /6401"}, "6401", "1405"},
        {"return: the delivery negated", {8104, {}, {Line()}}, {"6401 D -60 x-10 /1405", "1405 C -60 x-10 /6401"}, "6401", "1405"},
        {"return with a base part",
         {8104, {}, {Line((Base(3, 18)))}},
         {"1406 D -18 x-3 /1405", "6401 D -42 x-7 /1405", "1405 C -60 x-10 /6401"},
         "6401",
         "1405"},
        {"return with BaseRepost but BaseTotal 0: all on cost of sales",
         {8104, {}, {Line((Base(3, 0)))}},
         {"6401 D -60 x-10 /1405", "1405 C -60 x-10 /6401"},
         "6401",
         "1405"},
        {"consignment", {8106, {}, {Line()}}, {"1321 D 60 x10 /1405", "1405 C 60 x10 /1321"}, "1321", "1405"},
        {"consignment books both lines also for a cost of 0 (their quantities join the like lines)",
         {8106, {}, {Line(), Line({{"PostQty", 2}, {"PostPrice", 0}, {"PostTotal", 0}})}},
         {"1321 D 60 x12 /1405", "1405 C 60 x12 /1321"},
         "1321",
         "1405"},
    };
    Settings(false, QStringLiteral("A"));
    // These accounts must keep quantities, or the "x10" parts would be missing from the vouchers.
    // The update comes before the first posting, when the engine has not yet read its lists.
    Db().Execute(QStringLiteral("UPDATE T0102010 SET QtyEnter = 1 WHERE AcctID IN (14, 15, 16, 23, 24)"));
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Post(c.doc), QString());
        // Asks for the detailed form, which also compares the quantity and the counter-account of
        // each line.
        EXPECT_EQ(Voucher(lastEntry, true), c.voucher);
        EXPECT_EQ(Stored("20", "DebitAcctID", 1), QString::fromUtf8(c.debitAcct));
        EXPECT_EQ(Stored("20", "CreditAcctID", 1), QString::fromUtf8(c.creditAcct));
    }
}

TEST_P(SalPostingTest, RetailSalesBookTheReceipt)
{
    // A retail sale has its receipt account in the header from the start. DocAcctID 10 takes the
    // total, where an invoice would debit a receivable.
    const Values receipt = Amounts({{"DocAcctID", 10}, {"DocTotal", 113}});
    const Values withCosts = Amounts({{"DocAcctID", 10}, {"DocTotal", 226}});
    // The last case balances with the rounding on the credit side: 129.6 + 3 = 132.6 against 13 +
    // 100 + 20 - 0.4 = 132.6. An invoice books a negative rounding as a positive debit instead.
    const std::vector<Case> cases = {
        {"receipt, tax, revenue and the cost under case A",
         false,
         "A",
         {8109, receipt, {Line()}},
         {"1002 D 113", "22210102 C 13", "6001 C 100", "6401 D 60", "1405 C 60"},
         "1002"},
        {"no stock record is needed for the cost",
         false,
         "A",
         {8109, withCosts, {Line(), Line()}, {}, false},
         {"1002 D 226", "22210102 C 26", "6001 C 200", "6401 D 120", "1405 C 120"},
         "1002"},
        {"no cost without case A", false, "B", {8109, receipt, {Line()}}, {"1002 D 113", "22210102 C 13", "6001 C 100"}, "1002"},
        {"without IncludeTax the line's tax is not booked",
         false,
         "B",
         {8109, Amounts({{"DocAcctID", 10}, {"DocTotal", 100}, {"IncludeTax", 0}}), {Line()}},
         {"1002 D 100", "6001 C 100"},
         "1002"},
        {"discount after the receipt, fees, then a negative rounding credit",
         false,
         "B",
         {8109,
          Amounts({{"DocAcctID", 10}, {"DocTotal", 129.6}, {"DiscSum", 3}, {"Rounding", -0.4}}),
          {Line()},
          {Amounts({{"ExpnsID", 1}, {"LineTotal", 20}})}},
         {"1002 D 129.6", "6602 D 3", "22210102 C 13", "6001 C 100", "6051 C 20", "6603 C -0.4"},
         "1002"},
    };
    // After each case the query counts the credits whose counter-account is not 10 and expects
    // none. It tests for NULL separately, because a comparison with NULL would let such a line
    // pass unseen. Account 15 is left out, since the stock credit has the cost of sales as its
    // counterpart.
    for (const Case& c : cases) {
        Check(c);
        // The receipt account (the header's, unchanged) is the
        // counter-account of the sale's credits.
        EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0210120 V JOIN T0810900 H ON H.JrnlID = V.DocEntry "
                                            "WHERE H.DocEntry = ? AND V.ItCredit IS NOT NULL AND V.ItAcctID <> 15 "
                                            "AND (V.OffsettingAcctID IS NULL OR V.OffsettingAcctID <> 10)"),
                             {Variant(lastEntry)})
                      .ToInt(),
                  0);
    }
    // The last case ran under B, where no cost is booked. Case A is needed again for the line to
    // receive its cost accounts.
    Settings(false, QStringLiteral("A"));
    ASSERT_EQ(Post({8109, receipt, {Line()}}), QString());
    EXPECT_EQ(Stored("20", "DebitAcctID", 1), QStringLiteral("6401"));
    EXPECT_EQ(Stored("20", "CreditAcctID", 1), QStringLiteral("1405"));
}

TEST_P(SalPostingTest, StockMoveAndRetailRefusals)
{
    // The retail sale with the discount is balanced on purpose, as 110 + 3 = 113, so that the
    // missing discount account is the reason for its refusal. The delivery on instalment terms has
    // a first line without an open part, which gets booked before the second one fails.
    const std::vector<Refusal> refusals = {
        {{8109, Amounts({{"DocAcctID", 0}, {"DocTotal", 113}}), {Line()}},
         QStringLiteral("未设定凭证 - '%1' 的收款科目，记账失败！")},
        {{8109, Amounts({{"DocAcctID", 99}, {"DocTotal", 113}}), {Line()}},
         QStringLiteral("科目表中未查找到凭证 - '%1' 的收款科目，记账失败！")},
        {{8109, Amounts({{"DocAcctID", 10}, {"DocTotal", 110}, {"DiscSum", 3}}), {Line()}},
         QStringLiteral("未设置销售折扣支出记账科目，记账失败！")},
        {{8102, {}, {Line((Base(3, 18, 99)))}}, QStringLiteral("未设置存货 - '螺丝' 的基于凭证记账科目，记账失败！")},
        // The second line fails after the first was booked: nothing is stored.
        {{8102, Amounts({{"Instalment", 1}}), {Line(), Line({{"PostOpen", 20}, {"PostOpenQty", 4}})}},
         QStringLiteral("未设置存货 - '螺丝' 的分期收款发货科目，记账失败！")},
        {{8106, {}, {Line()}}, QStringLiteral("未设置存货 - '螺丝' 的委托代销科目，记账失败！")},
        {{8104, {}, {Line()}}, QStringLiteral("未设置存货 - '螺丝' 的存货资产科目，记账失败！")},
    };
    // Stays in force for the whole loop. The one document that carries a discount is the one meant
    // to fail on it.
    Db().Execute(QStringLiteral("UPDATE T0100040 SET SalCashDiscount = NULL"));
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.text.toStdString());
        // Each refusal's account is missing from a fresh engine's lists.
        Db().Execute(QStringLiteral("UPDATE T0102029 SET Instalment = 23, Consign = 24, Stock = 15"));
        // The refusal's own text decides which account is taken away. Each of the three phrases
        // occurs in one text of the list, so a reworded or added text has to keep them apart.
        if (r.text.contains(u"分期收款"))
            Db().Execute(QStringLiteral("UPDATE T0102029 SET Instalment = NULL"));
        if (r.text.contains(u"委托代销"))
            Db().Execute(QStringLiteral("UPDATE T0102029 SET Consign = NULL"));
        // The account is set to an id outside the chart instead of NULL, which covers a setting
        // that points to no account.
        if (r.text.contains(u"存货资产"))
            Db().Execute(QStringLiteral("UPDATE T0102029 SET Stock = 98"));
        // Must follow the updates: the new engine reads the accounts as they are for this refusal.
        Settings(false, QStringLiteral("A"));
        ExpectRefused(r);
    }
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0210100")).ToInt(), 0);
}

// A tax line whose inputs are those of the tax line before it joins that
// line's fold with its amounts only: every stored column is the one of the
// invoice whose lines are all made in full. The lines change one input at
// a time (the project, the tax code on the same account, a tax account of
// the home currency only), a tax of the other sign, and the document's
// currency and rate.
TEST_P(SalPostingTest, JoinedTaxLinesStoreWhatLinesMadeInFullStore)
{
    // Case B keeps the cost out, so differences between the two runs can come from the receivable,
    // tax and revenue lines alone.
    Settings(false, QStringLiteral("B"));
    // A second tax code on account 13. Lines of code 1 and code 3 share the account but must not
    // fold together.
    Db().Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxAcctID) "
                                "VALUES (3, 'V13B', '增值税13%乙', 13, 13)"));
    // This tax books to account 22, which is kept in the home currency, so in the USD run its line
    // differs in currency from the other tax lines.
    Db().Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxAcctID) "
                                "VALUES (4, 'V13H', '本币税', 13, 22)"));
    // Like Line, but with values of any type, which the project needs because it is a text.
    const auto with = [](std::initializer_list<std::pair<const char*, Variant>> over) {
        Values v;
        for (const auto& [name, value] : over)
            v.emplace_back(QString::fromLatin1(name), value);
        return Line(v);
    };
    // The order matters: a line is compared with the tax line before it, so repeats stand next to
    // lines that change one input. The ten revenues make 1000 and the taxes 74.613, which together
    // are the 1074.613 of the headers below.
    const std::vector<Values> lines{Line(),
                                    Line({{"TaxSum", 7.77}}),
                                    with({{"Project", Variant(QStringLiteral("2"))}}),
                                    Line({{"TaxSum", 1.01}}),
                                    Line({{"TaxSum", -2.5}}),
                                    with({{"TaxID", Variant(3)}}),
                                    Line(),
                                    with({{"TaxID", Variant(4)}}),
                                    with({{"TaxID", Variant(4)}, {"TaxSum", Variant(3.333)}}),
                                    Line({{"TaxSum", 0}})};
    // The same total in RMB at rate 1 and in USD at 6.5. The second run makes the currency amounts
    // of folded lines differ from the home amounts.
    const Values currencies[] = {Amounts({{"DocTotal", 1074.613}}),
                                 Merged(Amounts({{"DocTotal", 1074.613}, {"DocRate", 6.5}}),
                                        {{QStringLiteral("DocCur"), Variant(QStringLiteral("USD"))}})};
    for (const Values& head : currencies) {
        // Indexed by the join flag: entry 0 holds the lines made in full, entry 1 the joined ones.
        QStringList made[2];
        for (const bool join : {false, true}) {
            // Switches the engine between the two ways of making tax lines. The engine stays the
            // same for all four postings, so the setting is written before each.
            engine->JoinLikeLines = join;
            ASSERT_EQ(Post({8103, head, lines}), QString());
            // Called for its inner checks; the returned list is not used.
            Voucher(lastEntry);   // balanced, the header's totals its sums
            // The two runs are different documents, say 501 and 502, and the stored lines carry
            // that number in Ref1 and RefEntry. Cutting it out leaves columns that must agree
            // exactly. The lines are joined and split again so that the replacement reaches all of
            // them.
            made[join] = postingruletest::StoredLineColumns(Db(), env->shell->GetConnection(), 8103, lastEntry)
                             .join(u'\n')
                             .replace(QStringLiteral("XS%1").arg(lastEntry), QStringLiteral("XS"))
                             .replace(QStringLiteral("RefEntry=%1").arg(lastEntry), QStringLiteral("RefEntry="))
                             .split(u'\n');
        }
        // Compares the complete stored lines, so a column that joining fails to carry over shows
        // up even if the amounts are right.
        EXPECT_EQ(made[true], made[false]);
        // Receivable, three tax lines of account 13 (tax code 1 without and
        // with the project, code 3), one of account 22, revenue without and
        // with the project.
        EXPECT_EQ(made[true].size(), 7);
    }
}

// Every stored column of the lines (pairs, explanations filled down, the
// sides' currency amounts, merged quantities and prices): an invoice in gross
// form (the settled sum credited back in its group) and a delivery on
// instalment terms with a base part.
TEST_P(SalPostingTest, StoredLinesKeepEveryColumn)
{
    Settings(true, QStringLiteral("B"));
    // Two lines of 113 make 226, of which 50 is received on account 10.
    const Values settled = {{QStringLiteral("DocTotal"), Variant(226)},
                            {QStringLiteral("AcctGathering"), Variant(50)},
                            {QStringLiteral("PayAcctID"), Variant(10)}};
    ASSERT_EQ(Post({8103, settled, {Line(), Line()}}), QString());
    // Group 0 holds the 50 on the bank and its receivable credit, group 1 the sale itself. The tax
    // line carries BaseAmount=200, the revenue of both lines that fold into it. PayDate stands on
    // the bank line alone, and the customer on the two receivable lines.
    EXPECT_EQ(postingruletest::StoredLineColumns(Db(), env->shell->GetConnection(), 8103, lastEntry),
              (QStringList{
                  QStringLiteral("DocIt=1;ItNum=1;ItExplanation=销售;ItExExplanation=销售;ItAcctID=10;"
                                 "ItAcctCode=1002;ItAcctName=银行存款;ItDesc=银行存款;ItCur=RMB;ExchRate=1;"
                                 "ItDebit=50;ItDebitFC=50;ItTotalFC=50;ItGroupIndex=0;"
                                 "PayDate=2026-06-15;PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;"
                                 "AdjustRate=0;CarryForward=0;RefEntry=501;RefObjType=8103;"
                                 "Ref1=XS501;PeriodID=6;DocStatus=CG;DueTag=0;LevelCode=1002"),
                  QStringLiteral("DocIt=2;ItNum=2;ItExplanation=销售;ItExExplanation=销售;ItAcctID=11;"
                                 "ItAcctCode=1122;ItAcctName=应收账款;ItDesc=应收账款/甲公司;ItCur=RMB;ExchRate=1;"
                                 "ItCredit=50;ItCreditFC=50;ItTotalFC=50;ItGroupIndex=0;CustomerID=7;"
                                 "PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;AdjustRate=0;"
                                 "CarryForward=0;RefEntry=501;RefObjType=8103;Ref1=XS501;PeriodID=6;"
                                 "DocStatus=CG;DueTag=0;LevelCode=1122"),
                  QStringLiteral("DocIt=3;ItNum=3;ItExplanation=销售;ItExExplanation=销售;ItAcctID=11;"
                                 "ItAcctCode=1122;ItAcctName=应收账款;ItDesc=应收账款/甲公司;ItCur=RMB;ExchRate=1;"
                                 "ItDebit=226;ItDebitFC=226;ItTotalFC=226;ItGroupIndex=1;CustomerID=7;"
                                 "PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;AdjustRate=0;"
                                 "CarryForward=0;OffsettingDocIt=5;OffsettingAcctID=12;"
                                 "OffsettingItDesc=主营业务收入;RefEntry=501;RefObjType=8103;Ref1=XS501;"
                                 "PeriodID=6;DocStatus=CG;DueTag=0;LevelCode=1122"),
                  QStringLiteral("DocIt=4;ItNum=4;ItExplanation=销售;ItExExplanation=销售;ItAcctID=13;"
                                 "ItAcctCode=22210102;ItAcctName=销项税额;ItDesc=销项税额;ItCur=RMB;ExchRate=1;"
                                 "ItCredit=26;ItCreditFC=26;ItTotalFC=26;ItGroupIndex=1;"
                                 "PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;AdjustRate=0;"
                                 "CarryForward=0;OffsettingDocIt=3;OffsettingAcctID=11;"
                                 "OffsettingItDesc=应收账款/甲公司;RefEntry=501;RefObjType=8103;Ref1=XS501;"
                                 "TaxID=1;BaseAmount=200;PeriodID=6;DocStatus=CG;DueTag=0;"
                                 "LevelCode=22210102"),
                  QStringLiteral("DocIt=5;ItNum=5;ItExplanation=销售;ItExExplanation=销售;ItAcctID=12;"
                                 "ItAcctCode=6001;ItAcctName=主营业务收入;ItDesc=主营业务收入;ItCur=RMB;ExchRate=1;"
                                 "ItCredit=200;ItCreditFC=200;ItTotalFC=200;ItGroupIndex=1;"
                                 "PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;AdjustRate=0;"
                                 "CarryForward=0;OffsettingDocIt=3;OffsettingAcctID=11;"
                                 "OffsettingItDesc=应收账款/甲公司;RefEntry=501;RefObjType=8103;Ref1=XS501;"
                                 "PeriodID=6;DocStatus=CG;DueTag=0;LevelCode=6001")}));
    // A new engine, so that the quantity flags set next are read for the delivery.
    Settings(false, QStringLiteral("A"));
    Db().Execute(QStringLiteral("UPDATE T0102010 SET QtyEnter = 1 WHERE AcctID IN (14, 15, 16, 23, 24)"));
    ASSERT_EQ(Post({8102, Amounts({{"Instalment", 1}}),
                    {Line(With(Amounts({{"PostOpen", 20}, {"PostOpenQty", 4}}), Base(3, 18))), Line()}}),
              QString());
    EXPECT_EQ(postingruletest::StoredLineColumns(Db(), env->shell->GetConnection(), 8102, lastEntry),
              (QStringList{
                  QStringLiteral("DocIt=1;ItNum=1;ItExplanation=销售;ItExExplanation=销售;ItAcctID=23;"
                                 "ItAcctCode=1408;ItAcctName=分期收款发出商品;ItDesc=分期收款发出商品;UMCode=个;"
                                 "ItCur=RMB;ExchRate=1;ItDebit=20;ItDebitFC=20;ItTotalFC=20;Qty=4;"
                                 "Price=5;ItGroupIndex=0;PostDate=2026-06-15;TaxDate=2026-06-15;"
                                 "ItStatus=1;AdjustRate=0;CarryForward=0;OffsettingDocIt=4;"
                                 "OffsettingAcctID=15;OffsettingItDesc=库存商品;RefEntry=502;"
                                 "RefObjType=8102;Ref1=XS502;PeriodID=6;DocStatus=CG;DueTag=0;"
                                 "LevelCode=1408"),
                  QStringLiteral("DocIt=2;ItNum=2;ItExplanation=销售;ItExExplanation=销售;ItAcctID=16;"
                                 "ItAcctCode=1406;ItAcctName=发出商品;ItDesc=发出商品;UMCode=个;ItCur=RMB;"
                                 "ExchRate=1;ItDebit=18;ItDebitFC=18;ItTotalFC=18;Qty=3;Price=6;"
                                 "ItGroupIndex=0;PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;"
                                 "AdjustRate=0;CarryForward=0;OffsettingDocIt=4;"
                                 "OffsettingAcctID=15;OffsettingItDesc=库存商品;RefEntry=502;"
                                 "RefObjType=8102;Ref1=XS502;PeriodID=6;DocStatus=CG;DueTag=0;"
                                 "LevelCode=1406"),
                  QStringLiteral("DocIt=3;ItNum=3;ItExplanation=销售;ItExExplanation=销售;ItAcctID=14;"
                                 "ItAcctCode=6401;ItAcctName=主营业务成本;ItDesc=主营业务成本;UMCode=个;ItCur=RMB;"
                                 "ExchRate=1;ItDebit=82;ItDebitFC=82;ItTotalFC=82;Qty=13;Price=6.31;"
                                 "ItGroupIndex=0;PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;"
                                 "AdjustRate=0;CarryForward=0;OffsettingDocIt=4;"
                                 "OffsettingAcctID=15;OffsettingItDesc=库存商品;RefEntry=502;"
                                 "RefObjType=8102;Ref1=XS502;PeriodID=6;DocStatus=CG;DueTag=0;"
                                 "LevelCode=6401"),
                  QStringLiteral("DocIt=4;ItNum=4;ItExplanation=销售;ItExExplanation=销售;ItAcctID=15;"
                                 "ItAcctCode=1405;ItAcctName=库存商品;ItDesc=库存商品;UMCode=个;ItCur=RMB;"
                                 "ExchRate=1;ItCredit=120;ItCreditFC=120;ItTotalFC=120;Qty=20;Price=6;"
                                 "ItGroupIndex=0;PostDate=2026-06-15;TaxDate=2026-06-15;ItStatus=1;"
                                 "AdjustRate=0;CarryForward=0;OffsettingDocIt=3;"
                                 "OffsettingAcctID=14;OffsettingItDesc=主营业务成本;RefEntry=502;"
                                 "RefObjType=8102;Ref1=XS502;PeriodID=6;DocStatus=CG;DueTag=0;"
                                 "LevelCode=1405")}));
}

// Runs every test once for each database backend in the list, so an expectation that holds on one
// backend only fails visibly on the other.
INSTANTIATE_TEST_SUITE_P(Backends, SalPostingTest, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) {
                             // The text becomes part of the test's name, where GoogleTest accepts
                             // letters, digits and underscores and needs a different name for each
                             // parameter.
                             return tallytest::BackendText(backendInfo.param);
                         });
