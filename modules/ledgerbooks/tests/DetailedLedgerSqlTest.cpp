// The detailed ledger's server side on SQLite and PostgreSQL: the voucher
// lines of QX_FINVoucherBaseList under the ledger's own condition (periods,
// account subtree, currency, posting, cancelled left out), the offsetting
// rows (every voucher's rows add up to the subtree's movement, shares exact
// to the fen), and the opening batch against figures worked out by hand for
// a small ledger: closed begin period, the current one, later ones with and
// without unposted vouchers, a later fiscal year, one currency and all.

#include "ledger/GLDetailedBatches.h"
#include "ledger/tests/LedgerBookFixture.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/Collation.h"
#include "testing/ProviderReads.h"
#include "testing/TestServer.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace tallytest;
using platform::Decimal;
using platform::Variant;

namespace {

Decimal D(const char* text)
{
    return *Decimal::FromString(QString::fromLatin1(text));
}

// On the test ledger's periods (1-12 of 2026, 13-24 of 2027), current GL
// period 3, a chart of its own: the subtree "1.91." holds 9101 and 9102
// (debit accounts under the parent 9100); 9200 and 9300 are credit
// accounts, 9400 a debit account in USD with quantities.
void SeedChart(AccountSetDb& db)
{
    db.Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 3 WHERE DefID = 1"));
    db.Execute(QString::fromUtf8(
        "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, Levels, LevelCode, IsNode) VALUES "
        "(9100, '9100', '测试资产', '测试资产', 'RMB', 'D', 1, 1, '1.91.', 0), "
        "(9101, '910001', '子一', '测试资产-子一', 'RMB', 'D', 1, 2, '1.91.01.', 1), "
        "(9102, '910002', '子''二', '测试资产-子''二', 'RMB', 'D', 1, 2, '1.91.02.', 1), "
        "(9200, '9200', '测试负债', '测试负债', 'RMB', 'C', 2, 1, '2.92.', 1), "
        "(9300, '9300', '测试收入', '测试收入', 'RMB', 'C', 5, 1, '5.93.', 1), "
        "(9400, '9400', '外币存货', '外币存货', 'USD', 'D', 1, 1, '1.94.', 1)"));
}

struct Line {
    int acct;
    const char* debit;
    const char* credit;
    const char* cur = "RMB";
    const char* fc = nullptr;   // line-currency amount (the base amount when null)
    const char* qty = nullptr;
};

void AddVoucher(AccountSetDb& db, int docEntry, int period, const char* date, const char* status, bool posted,
                const QList<Line>& lines)
{
    db.Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, NumDesc, DocNum, DocSNum, PeriodID, DocDate, "
                              "DocStatus, DueTag, DocIndex) VALUES (?, 2101, 1, '记', ?, ?, ?, '%1', ?, ?, ?)")
                   .arg(QString::fromLatin1(date)),
               {Variant(docEntry), Variant(QString::number(docEntry)), Variant(QStringLiteral("记-%1").arg(docEntry)),
                Variant(period), Variant(QString::fromLatin1(status)), Variant(posted ? 1 : 0), Variant(docEntry)});
    int it = 0;
    for (const Line& l : lines) {
        ++it;
        const bool debit = l.debit != nullptr;
        const QString amount = QString::fromLatin1(debit ? l.debit : l.credit);
        const QString fc = l.fc ? QString::fromLatin1(l.fc) : amount;
        const QString none = QStringLiteral("NULL");
        db.Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItCur, ItDebit, ItCredit, "
                                  "ItDebitFC, ItCreditFC, ItTotalFC, Qty, UMName, ItExExplanation, ItDesc) VALUES "
                                  "(%1, %2, %2, %3, '%4', %5, %6, %7, %8, %9, %10, '件', '摘要%1', '行%1-%2')")
                       .arg(docEntry)
                       .arg(it)
                       .arg(l.acct)
                       .arg(QString::fromLatin1(l.cur), debit ? amount : none, debit ? none : amount,
                            debit ? fc : none, debit ? none : fc, fc, l.qty ? QString::fromLatin1(l.qty) : none));
    }
}

class DetailedLedgerSql : public ledgertest::LedgerBookTest {
protected:
    void SetUp() override
    {
        LedgerBookTest::SetUp();
        if (!IsSkipped())
            SeedChart(Db());
    }

    // The rows the ledger reads for a condition record.
    platform::DataPacket Lines(const platform::ClientDataSet& where)
    {
        return Records(*session, QStringLiteral("QX_FINVoucherBaseList"),
                       QStringLiteral("WHERE (%1) AND (DocStatus <> 'CA') ORDER BY PeriodID, DocDate, DocSNum, DocIndex")
                           .arg(GLDetailedBatches::FilterWhere(where)));
    }

    BookBatch::BatchRunner Runner()
    {
        return BookBatch::BatchRunner(
            [this](const QString& batch) { Result(*session, QStringLiteral("ExecuteBatch"), {Variant(batch)}); },
            [this] { return Result(*session, QStringLiteral("GetLastErrorInfo")).ToString(); });
    }
};

// A condition record with the fields the ledger's server side reads.
std::unique_ptr<platform::ClientDataSet> Where(int begin, int end, const QString& levelCode, int acctType,
                                               const QString& currCode, bool dueTag, bool offsetting)
{
    auto where = std::make_unique<platform::ClientDataSet>();
    where->GetFieldDefs().Add(QStringLiteral("BeginPeriodID"), platform::FieldType::Integer);
    where->GetFieldDefs().Add(QStringLiteral("EndPeriodID"), platform::FieldType::Integer);
    where->GetFieldDefs().Add(QStringLiteral("BeginAcctType"), platform::FieldType::Integer);
    where->GetFieldDefs().Add(QStringLiteral("BeginLevelCode"), platform::FieldType::WideString, 50);
    where->GetFieldDefs().Add(QStringLiteral("CurrCode"), platform::FieldType::WideString, 8);
    where->GetFieldDefs().Add(QStringLiteral("DueTag"), platform::FieldType::Boolean);
    where->GetFieldDefs().Add(QStringLiteral("IsOffsetting"), platform::FieldType::Boolean);
    where->CreateDataSet();
    where->Append();
    where->FieldByName(QStringLiteral("BeginPeriodID")).SetAsInteger(begin);
    where->FieldByName(QStringLiteral("EndPeriodID")).SetAsInteger(end);
    where->FieldByName(QStringLiteral("BeginAcctType")).SetAsInteger(acctType);
    where->FieldByName(QStringLiteral("BeginLevelCode")).SetAsString(levelCode);
    where->FieldByName(QStringLiteral("CurrCode")).SetAsString(currCode);
    where->FieldByName(QStringLiteral("DueTag")).SetAsBoolean(dueTag);
    where->FieldByName(QStringLiteral("IsOffsetting")).SetAsBoolean(offsetting);
    where->Post();
    return where;
}

Decimal Cell(const platform::DataPacket& p, const platform::PacketRow& row, const char* field)
{
    return Decimal::FromVariant(row.Value(p.FieldIndex(QLatin1String(field))));
}

QString Text(const platform::DataPacket& p, const platform::PacketRow& row, const char* field)
{
    const Variant& v = row.Value(p.FieldIndex(QLatin1String(field)));
    return v.IsEmpty() ? QString() : v.ToString();
}

// The range the filter puts next to the LIKE keeps every code the LIKE
// matches (in any case or width) and ends before the next prefix.
TEST(DetailedLedgerCondition, TheLevelCodeRangeHoldsEveryCodeOfThePrefix)
{
    const QString prefix = QStringLiteral("1.9a.");
    const QString high = prefix + QChar(0xFFFF);
    for (const QString& code : {QStringLiteral("1.9a."), QStringLiteral("1.9A.01."), QStringLiteral("1.9a.~~."),
                                QStringLiteral("1.9a.zz."), QStringLiteral("1.9a.现金."), QStringLiteral("1.9ａ.01."),
                                QStringLiteral("1.9a.😀.")}) {
        EXPECT_GE(platform::sql::CompareText(code, prefix), 0) << qPrintable(code);
        EXPECT_LT(platform::sql::CompareText(code, high), 0) << qPrintable(code);
    }
    for (const QString& code : {QStringLiteral("1.9b."), QStringLiteral("1.9a"), QStringLiteral("1.91.")})
        EXPECT_TRUE(platform::sql::CompareText(code, prefix) < 0 || platform::sql::CompareText(code, high) >= 0)
            << qPrintable(code);
}

TEST(DetailedLedgerCondition, FilterAndPlaceholdersQuoteTheirTexts)
{
    auto w = Where(3, 6, QStringLiteral("1.9'1."), 1, QStringLiteral("U'S"), false, false);
    const QString high(QChar(0xFFFF));
    EXPECT_EQ(GLDetailedBatches::FilterWhere(*w),
              QStringLiteral("PeriodID >= 3 AND PeriodID <= 6 AND AcctType = 1 AND AcctLevelCode >= '1.9''1.' AND "
                             "AcctLevelCode < '1.9''1.%1' AND AcctLevelCode Like '1.9''1.%' AND ItCur = 'U''S' AND DueTag = 1")
                  .arg(high));
    auto o = Where(3, 6, QStringLiteral("1.91."), 1, QStringLiteral("ALLCUR_A"), true, true);
    EXPECT_EQ(GLDetailedBatches::FilterWhere(*o),
              QStringLiteral("PeriodID >= 3 AND PeriodID <= 6 AND OffsAcctType = 1 AND OffsLevelCode >= '1.91.' AND "
                             "OffsLevelCode < '1.91.%1' AND OffsLevelCode Like '1.91.%'")
                  .arg(high));
    const BookBatch::Params one = GLDetailedBatches::OpeningParams(*w, false);
    const BookBatch::Params expected{{QStringLiteral("@PeriodID"), QStringLiteral("3")},
                                    {QStringLiteral("@CurrCode"), QStringLiteral(" AND TB.CurrCode = 'U''S'")},
                                    {QStringLiteral("@ItCur"), QStringLiteral(" AND TB.ItCur = 'U''S'")},
                                    {QStringLiteral("@LevelCode"), QStringLiteral("TA.LevelCode Like '1.9''1.%'")},
                                    {QStringLiteral("@DueWhere"), QStringLiteral(" AND TD.DueTag = 1")}};
    EXPECT_EQ(one, expected);
    const BookBatch::Params all = GLDetailedBatches::OpeningParams(*o, true);
    EXPECT_EQ(all[1].second, QString());
    EXPECT_EQ(all[2].second, QString());
    EXPECT_EQ(all[4].second, QString());
}

// The batch print's split: a row goes to every listed subtree whose code
// begins its code (as the single ledger's LIKE, so also in another case)
// under the same account type; the range of the joint read runs from the
// smallest code to past the largest subtree, which need not be the one of
// the largest code.
TEST(DetailedLedgerCondition, RangeReadAndItsSplitBySubtree)
{
    const QList<GLDetailedBatches::Subtree> subtrees = {
        {1, QStringLiteral("1.03.")}, {1, QStringLiteral("1.03.01.")}, {1, QStringLiteral("1.03.02.")},
        {1, QStringLiteral("1.02.")}, {2, QStringLiteral("2.01.")}};
    struct Row {
        int type;
        const char* code;
        QList<int> in;
    };
    const Row rows[] = {
        {1, "1.03.01.01.", {0, 1}},   // a leaf under two listed ancestors
        {1, "1.03.02.", {0, 2}},      // a listed account and its parent
        {1, "1.03.", {0}},
        {1, "1.031.", {}},            // a code that only starts like a sibling
        {1, "1.03", {}},              // shorter than every subtree
        {2, "1.03.01.", {}},          // another account type
        {1, "1.02.AB.", {3}},
        {2, "2.01.x.", {4}},
    };
    QList<int> types;
    QList<QString> codes;
    for (const Row& r : rows) {
        types << r.type;
        codes << QString::fromLatin1(r.code);
    }
    const QList<QList<int>> split = GLDetailedBatches::SplitBySubtree(subtrees, types, codes);
    ASSERT_EQ(split.size(), subtrees.size());
    for (int i = 0; i < subtrees.size(); ++i) {
        QList<int> expected;
        for (int r = 0; r < int(std::size(rows)); ++r)
            if (rows[r].in.contains(i))
                expected << r;
        EXPECT_EQ(split[i], expected) << qPrintable(subtrees[i].levelCode);
    }
    // A code in another case belongs where the LIKE puts it.
    const QList<QList<int>> upper =
        GLDetailedBatches::SplitBySubtree({{1, QStringLiteral("1.9a.")}}, {1, 1}, {QStringLiteral("1.9A.01."), QStringLiteral("1.9b.")});
    EXPECT_EQ(upper[0], QList<int>{0});

    // The same split read from the rows of a read, visited in an order of
    // its own (each account's pair looked up once): rows of the read, in
    // that order; the rows appended twice, the second copy in the reverse.
    platform::ClientDataSet read;
    read.GetFieldDefs().Add(QStringLiteral("AcctType"), platform::FieldType::Integer);
    read.GetFieldDefs().Add(QStringLiteral("AcctLevelCode"), platform::FieldType::String, 40);
    read.CreateDataSet();
    const int n = int(std::size(rows));
    for (int copy = 0; copy < 2; ++copy)
        for (const Row& r : rows)
            read.AppendRecord({r.type, QString::fromLatin1(r.code)});
    std::vector<int> order;
    for (int r = 0; r < n; ++r)
        order.push_back(r);
    for (int r = 2 * n - 1; r >= n; --r)
        order.push_back(r);
    const QList<QList<int>> fromRead = GLDetailedBatches::SplitRowsBySubtree(
        subtrees, read, read.FindField(QStringLiteral("AcctType")), read.FindField(QStringLiteral("AcctLevelCode")), order);
    ASSERT_EQ(fromRead.size(), subtrees.size());
    for (int i = 0; i < subtrees.size(); ++i) {
        QList<int> expected;
        for (const int r : order)
            if (rows[r % n].in.contains(i))
                expected << r;
        EXPECT_EQ(fromRead[i], expected) << qPrintable(subtrees[i].levelCode);
    }

    const QString high(QChar(0xFFFF));
    auto w = Where(3, 6, QStringLiteral(""), 0, QStringLiteral("RMB"), false, false);
    EXPECT_EQ(GLDetailedBatches::RangeFilterWhere(*w, subtrees),
              QStringLiteral("PeriodID >= 3 AND PeriodID <= 6 AND AcctType IN (1,2) AND AcctLevelCode >= '1.02.' AND "
                             "AcctLevelCode < '2.01.%1' AND ItCur = 'RMB' AND DueTag = 1")
                  .arg(high));
    auto o = Where(3, 6, QStringLiteral(""), 0, QStringLiteral("ALLCUR"), true, true);
    EXPECT_EQ(GLDetailedBatches::RangeFilterWhere(*o, {{1, QStringLiteral("1.03.")}, {1, QStringLiteral("1.03.02.")}}),
              QStringLiteral("PeriodID >= 3 AND PeriodID <= 6 AND OffsAcctType = 1 AND OffsLevelCode >= '1.03.' AND "
                             "OffsLevelCode < '1.03.%1'")
                  .arg(high));
    const BookBatch::Params params = GLDetailedBatches::RangeOpeningParams(*w, false, {1002, 112201});
    ASSERT_EQ(params.size(), 5);
    EXPECT_EQ(params.last(), (QPair<QString, QString>{QStringLiteral("@AcctIDs"), QStringLiteral("1002,112201")}));
}

// Vouchers of the line view: 201 closed and posted, 202 posted, 203
// unposted, 204 cancelled (period 3), 206 and 209 (USD) unposted in 4, 205
// in 5, 207 and 208 in the next fiscal year.
void SeedVouchers(AccountSetDb& db)
{
    AddVoucher(db, 201, 2, "2026-02-10", "AC", true, {{9101, "100", nullptr}, {9200, nullptr, "100"}});
    AddVoucher(db, 202, 3, "2026-03-05", "AC", true,
               {{9101, "300", nullptr, "RMB", nullptr, "3"}, {9300, nullptr, "300"}});
    AddVoucher(db, 203, 3, "2026-03-06", "CG", false, {{9102, "50", nullptr}, {9200, nullptr, "50"}});
    AddVoucher(db, 204, 3, "2026-03-06", "CA", false, {{9101, "1000", nullptr}, {9200, nullptr, "1000"}});
    AddVoucher(db, 206, 4, "2026-04-02", "CG", false,
               {{9101, "40", nullptr, "RMB", nullptr, "2"}, {9200, nullptr, "40"}});
    AddVoucher(db, 209, 4, "2026-04-03", "CG", false,
               {{9101, "70", nullptr, "USD", "10"}, {9200, nullptr, "70"}});
    AddVoucher(db, 205, 5, "2026-05-01", "CG", false, {{9200, "100", nullptr}, {9101, nullptr, "100"}});
    AddVoucher(db, 207, 13, "2027-01-04", "CG", false, {{9101, "20", nullptr}, {9300, nullptr, "20"}});
    AddVoucher(db, 208, 14, "2027-02-04", "CG", false, {{9200, "5", nullptr}, {9101, nullptr, "5"}});
}

// Balance rows: 9101 opens 2026 with 1 000 (period 1), posts 100 in 2 and
// 300 (quantity 3) in 3; 9400's USD row in 3 (700, USD 100).
void SeedBalances(AccountSetDb& db)
{
    db.Execute(QStringLiteral(
        "INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, "
        "DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, "
        "YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC) VALUES "
        "(2, 9101, 0, 'RMB', NULL, 1000, 1000, NULL, 100, 100, NULL, NULL, NULL, NULL, 100, 100, NULL, NULL, NULL, NULL, 1100, 1100), "
        "(3, 9101, 0, 'RMB', NULL, 1100, 1100, 3, 300, 300, NULL, NULL, NULL, 3, 400, 400, NULL, NULL, NULL, 3, 1400, 1400), "
        "(3, 9101, 0, 'USD', NULL, 700, 100, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 700, 100), "
        "(3, 9200, 0, 'RMB', NULL, -100, -100, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 100, 100, NULL, -100, -100)"));
}

TEST_P(DetailedLedgerSql, LinesOfASubtreeUnderTheLedgersCondition)
{
    SeedVouchers(Db());
    // Periods 3 to 6, every currency, unposted vouchers included: the
    // cancelled 204 and the accounts outside the subtree are left out.
    auto all = Where(3, 6, QStringLiteral("1.91."), 1, QStringLiteral("ALLCUR"), true, false);
    const platform::DataPacket rows = Lines(*all);
    EXPECT_EQ(Column(rows, QStringLiteral("RowID")),
              (QStringList{"202.1", "203.1", "206.1", "209.1", "205.2"}));
    EXPECT_EQ(Column(rows, QStringLiteral("PeriodNo")), (QStringList{"3", "3", "4", "4", "5"}));
    EXPECT_EQ(Column(rows, QStringLiteral("DocSNum")), (QStringList{"记-202", "记-203", "记-206", "记-209", "记-205"}));
    EXPECT_EQ(Column(rows, QStringLiteral("AcctCode")), (QStringList{"910001", "910002", "910001", "910001", "910001"}));
    EXPECT_EQ(Column(rows, QStringLiteral("DocDay")), (QStringList{"5", "6", "2", "3", "1"}));
    EXPECT_EQ(Column(rows, QStringLiteral("DocMonth")), (QStringList{"3", "3", "4", "4", "5"}));
    EXPECT_EQ(Column(rows, QStringLiteral("OffsAcctType")), (QStringList{"", "", "", "", ""}));
    ASSERT_EQ(rows.rows.size(), 5u);
    // Quantities on the side of the amount; the credit line of 205.
    EXPECT_EQ(Cell(rows, rows.rows[0], "DebitQty"), D("3"));
    EXPECT_EQ(Text(rows, rows.rows[0], "CreditQty"), QString());
    EXPECT_EQ(Text(rows, rows.rows[0], "DebitUMName"), QStringLiteral("件"));
    EXPECT_EQ(Cell(rows, rows.rows[4], "ItCredit"), D("100"));
    EXPECT_EQ(Text(rows, rows.rows[4], "ItDebit"), QString());
    EXPECT_EQ(Text(rows, rows.rows[3], "ItCur"), QStringLiteral("USD"));
    EXPECT_EQ(Cell(rows, rows.rows[3], "ItDebitFC"), D("10"));
    EXPECT_EQ(Text(rows, rows.rows[0], "PeriodCode"), QStringLiteral("2026-03"));
    for (const char* field : {"ObjType", "DocEntry", "BaseType", "BaseEntry", "PeriodName", "FullName", "ItExExplanation",
                              "CurrName", "ExchRate", "ItTotalFC", "Price", "DebitPrice", "CreditPrice", "BalancePrice",
                              "ItBalance", "ItBalanceFC", "DeciDigit", "FormatStr", "PrintAcctName", "PrintAcctCode",
                              "PrintGroup", "TaxDate", "ItDesc", "PayDate", "PayMthDesc", "PayNum", "OffsettingAcctCode",
                              "OffsettingFullName", "OffsettingItDesc", "BaseRef", "Handler", "Ratifier", "Checker",
                              "PurseBearer", "Maker", "MakeDate", "AcctLevelCode", "OffsLevelCode", "DueTag", "DocIndex",
                              "AcctDC", "AcctName", "ItNum", "UMName", "DocDate", "PeriodID"})
        EXPECT_GE(rows.FieldIndex(QLatin1String(field)), 0) << field;

    // Posted only, USD only, a single period, a quoted level code.
    auto posted = Where(3, 6, QStringLiteral("1.91."), 1, QStringLiteral("ALLCUR"), false, false);
    EXPECT_EQ(Column(Lines(*posted), QStringLiteral("RowID")), QStringList{"202.1"});
    auto usd = Where(3, 6, QStringLiteral("1.91."), 1, QStringLiteral("USD"), true, false);
    EXPECT_EQ(Column(Lines(*usd), QStringLiteral("RowID")), QStringList{"209.1"});
    auto leaf = Where(3, 3, QStringLiteral("1.91.02."), 1, QStringLiteral("RMB"), true, false);
    EXPECT_EQ(Column(Lines(*leaf), QStringLiteral("RowID")), QStringList{"203.1"});
    auto quoted = Where(1, 14, QStringLiteral("1.9'1."), 1, QStringLiteral("RMB"), true, false);
    EXPECT_TRUE(Lines(*quoted).rows.empty());
    // The next fiscal year.
    auto next = Where(13, 14, QStringLiteral("1.91."), 1, QStringLiteral("RMB"), true, false);
    EXPECT_EQ(Column(Lines(*next), QStringLiteral("RowID")), (QStringList{"207.1", "208.2"}));
}

// One voucher per case in period 6: its lines, the subtree whose
// offsetting rows are read, and the rows expected (B's account code with
// the share on B's side: credit when A's line is a debit).
struct OffsetCase {
    const char* name;
    QList<Line> lines;
    const char* levelCode;
    QList<std::pair<QString, const char*>> rows;   // RowID, share on B's side
};

QList<OffsetCase> OffsetCases()
{
    return {
        {"one to one", {{9101, "100", nullptr}, {9200, nullptr, "100"}}, "1.91.", {{"1.2", "100"}}},
        {"one to many",
         {{9101, "100", nullptr}, {9200, nullptr, "33.33"}, {9300, nullptr, "66.67"}},
         "1.91.",
         {{"1.2", "33.33"}, {"1.3", "66.67"}}},
        {"thirds, the remainder on the last",
         {{9101, "100", nullptr}, {9400, "200", nullptr}, {9200, nullptr, "100"}, {9300, nullptr, "100"},
          {9200, nullptr, "100"}},
         "1.91.",
         {{"1.3", "33.33"}, {"1.4", "33.34"}, {"1.5", "33.33"}}},
        {"a fen over three",
         {{9101, "0.01", nullptr}, {9200, nullptr, "1"}, {9300, nullptr, "1"}, {9200, nullptr, "1"}},
         "1.91.",
         {{"1.2", "0"}, {"1.3", "0.01"}, {"1.4", "0"}}},
        {"many to many",
         {{9101, "60", nullptr}, {9102, "40", nullptr}, {9200, nullptr, "70"}, {9300, nullptr, "30"}},
         "1.91.",
         {{"1.3", "42"}, {"1.4", "18"}, {"2.3", "28"}, {"2.4", "12"}}},
        {"every line in the subtree",
         {{9101, "100", nullptr}, {9102, nullptr, "100"}},
         "1.91.",
         {{"1.2", "100"}, {"2.1", "100"}}},
        {"red lines without another side",
         {{9101, "50", nullptr}, {9300, "-50", nullptr}},
         "1.91.",
         {{"1.1", "50"}}},
        {"a credit line against two debits",
         {{9200, "10", nullptr}, {9400, "20.005", nullptr}, {9101, nullptr, "30.005"}},
         "1.91.",
         {{"3.1", "10"}, {"3.2", "20.005"}}},
    };
}

// The rows read without the ORDER BY and ordered on the client come in the
// order of the ordered read, in both views: one day's vouchers whose
// numbers differ in case and trailing blanks (equal under the collation),
// are empty or null, whose indices tie, and several lines of
// one voucher on one account (then the voucher and line decide; in the
// offsetting view the other side's line too).
TEST_P(DetailedLedgerSql, RowsOrderedOnTheClientComeAsTheOrderedRead)
{
    const struct {
        int doc;
        const char* sNum;   // nullptr: NULL
        const char* index;
    } docs[] = {{401, "b-1", "7"}, {402, "A-1", "7"}, {403, "a-1 ", "7"}, {404, nullptr, "9"},
                {405, "", "7"}, {406, "a-1", "3"}, {407, "A-1", "5"}, {408, nullptr, "2"}};
    for (const auto& d : docs) {
        AddVoucher(Db(), d.doc, 6, "2026-06-10", "AC", false,
                   {{9101, "10", nullptr}, {9102, nullptr, "4"}, {9101, "2", nullptr}, {9200, nullptr, "5"},
                    {9300, nullptr, "3"}});
        Db().Execute(QStringLiteral("UPDATE T0210100 SET DocSNum = %1, DocIndex = %2 WHERE DocEntry = %3")
                         .arg(d.sNum ? QStringLiteral("'%1'").arg(QString::fromLatin1(d.sNum)) : QStringLiteral("NULL"),
                              QString::fromLatin1(d.index))
                         .arg(d.doc));
    }
    // A voucher of the day before, one of the next period.
    AddVoucher(Db(), 409, 6, "2026-06-09", "AC", false, {{9101, "1", nullptr}, {9200, nullptr, "1"}});
    AddVoucher(Db(), 410, 7, "2026-07-01", "AC", false, {{9102, "1", nullptr}, {9200, nullptr, "1"}});
    for (const bool offsetting : {false, true}) {
        SCOPED_TRACE(offsetting ? "offsetting view" : "line view");
        auto where = Where(6, 7, QStringLiteral("1.91."), 1, QStringLiteral("ALLCUR"), true, offsetting);
        const QString condition =
            QStringLiteral("WHERE (%1) AND (DocStatus <> 'CA')").arg(GLDetailedBatches::FilterWhere(*where));
        const QStringList ordered =
            Column(Records(*session, QStringLiteral("QX_FINVoucherBaseList"),
                           condition + QStringLiteral(" ORDER BY ") + GLDetailedBatches::OrderText() +
                               QStringLiteral(", DocEntry, DocIt, RowID")),
                   QStringLiteral("RowID"));
        platform::ClientDataSet rows;
        rows.SetData(Records(*session, QStringLiteral("QX_FINVoucherBaseList"), condition));
        const std::vector<int> order = GLDetailedBatches::OrderRows(rows);
        const platform::Field& rowID = rows.FieldByName(QStringLiteral("RowID"));
        QStringList client;
        for (int r : order)
            client << rows.ValueAt(r, rowID.Index()).ToString();
        EXPECT_EQ(client, ordered);
        EXPECT_EQ(ordered.size(), offsetting ? 66 : 26);
        // The vouchers: the day before; then by number (nulls, the empty
        // one, the "a-1"s by index, then by voucher), the
        // next period last. Within one, by line (and the other side's).
        QStringList vouchers;
        for (const QString& id : ordered)
            if (vouchers.isEmpty() || vouchers.last() != id.section(u'.', 0, 0))
                vouchers << id.section(u'.', 0, 0);
        EXPECT_EQ(vouchers, (QStringList{"409", "408", "404", "405", "406", "407", "402", "403", "401", "410"}));
        EXPECT_EQ(ordered.mid(1, 4), offsetting ? QStringList({"408.1.2", "408.1.4", "408.1.5", "408.2.1"})
                                                : QStringList({"408.1", "408.2", "408.3", "404.1"}));
    }
}

TEST_P(DetailedLedgerSql, OffsettingRowsAddUpToTheSubtreesMovement)
{
    const QList<OffsetCase> cases = OffsetCases();
    for (int i = 0; i < cases.size(); ++i)
        AddVoucher(Db(), 300 + i, 6, "2026-06-10", "AC", false, cases[i].lines);
    // Line-currency amounts and quantities are shared the same way.
    AddVoucher(Db(), 399, 7, "2026-07-01", "AC", false,
               {{9400, "70", nullptr, "USD", "10", "3"}, {9200, nullptr, "35"}, {9300, nullptr, "35"}});
    for (int i = 0; i < cases.size(); ++i) {
        const OffsetCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const int doc = 300 + i;
        auto offs = Where(6, 6, QString::fromLatin1(c.levelCode), 1, QStringLiteral("ALLCUR"), true, true);
        platform::DataPacket rows = Records(
            *session, QStringLiteral("QX_FINVoucherBaseList"),
            QStringLiteral("WHERE (%1 AND DocEntry = %2) AND (DocStatus <> 'CA') ORDER BY RowID")
                .arg(GLDetailedBatches::FilterWhere(*offs))
                .arg(doc));
        auto normal = Where(6, 6, QString::fromLatin1(c.levelCode), 1, QStringLiteral("ALLCUR"), true, false);
        const platform::DataPacket own = Records(
            *session, QStringLiteral("QX_FINVoucherBaseList"),
            QStringLiteral("WHERE (%1 AND DocEntry = %2) AND (DocStatus <> 'CA')").arg(GLDetailedBatches::FilterWhere(*normal)).arg(doc));
        ASSERT_EQ(rows.rows.size(), static_cast<size_t>(c.rows.size()));
        Decimal debit, credit, ownDebit, ownCredit;
        for (qsizetype r = 0; r < c.rows.size(); ++r) {
            const platform::PacketRow& row = rows.rows[static_cast<size_t>(r)];
            EXPECT_EQ(Text(rows, row, "RowID"), QStringLiteral("%1.").arg(doc) + c.rows[r].first);
            const Decimal d = Cell(rows, row, "ItDebit");
            const Decimal k = Cell(rows, row, "ItCredit");
            EXPECT_TRUE(d.IsZero() || k.IsZero());
            EXPECT_EQ(d + k, D(c.rows[r].second)) << Text(rows, row, "RowID").toStdString();
            EXPECT_EQ(Text(rows, row, "AcctType"), QString());
            debit += d;
            credit += k;
        }
        for (const platform::PacketRow& row : own.rows) {
            ownDebit += Cell(own, row, "ItDebit");
            ownCredit += Cell(own, row, "ItCredit");
        }
        // Turned to A's side, the rows are A's movement.
        EXPECT_EQ(credit, ownDebit);
        EXPECT_EQ(debit, ownCredit);
    }

    auto foreign = Where(7, 7, QStringLiteral("1.94."), 1, QStringLiteral("USD"), true, true);
    const platform::DataPacket rows = Lines(*foreign);
    ASSERT_EQ(rows.rows.size(), 2u);
    for (const platform::PacketRow& row : rows.rows) {
        EXPECT_EQ(Cell(rows, row, "ItCredit"), D("35"));
        EXPECT_EQ(Cell(rows, row, "ItCreditFC"), D("5"));
        EXPECT_EQ(Cell(rows, row, "CreditQty"), D("1.5"));
        EXPECT_EQ(Text(rows, row, "DebitQty"), QString());
        EXPECT_EQ(Text(rows, row, "ItCur"), QStringLiteral("USD"));
        EXPECT_EQ(Text(rows, row, "OffsettingAcctCode"), QStringLiteral("9400"));
        EXPECT_EQ(Text(rows, row, "OffsLevelCode"), QStringLiteral("1.94."));
    }
    // B's account and texts (the two rows come in no fixed order).
    const auto sorted = [&](const char* field) {
        QStringList values = Column(rows, QLatin1String(field));
        values.sort();
        return values;
    };
    EXPECT_EQ(sorted("AcctCode"), (QStringList{"9200", "9300"}));
    EXPECT_EQ(sorted("ItExExplanation"), (QStringList{"摘要399", "摘要399"}));
    EXPECT_EQ(sorted("ItDesc"), (QStringList{"行399-2", "行399-3"}));
    // The line view of 9200 does not see the offsetting rows.
    auto payable = Where(7, 7, QStringLiteral("2.92."), 2, QStringLiteral("ALLCUR"), true, false);
    EXPECT_EQ(Column(Lines(*payable), QStringLiteral("RowID")), QStringList{"399.2"});
}

struct OpeningCase {
    const char* name;
    int begin;
    const char* curr;
    bool dueTag;
    const char* value;
    const char* valueFC;
    const char* qty;
    const char* yearDebit;
    const char* yearDebitQty;
    const char* yearCredit;
};

TEST_P(DetailedLedgerSql, OpeningBatchBeforeTheFirstPeriod)
{
    SeedVouchers(Db());
    SeedBalances(Db());
    const OpeningCase cases[] = {
        // Closed: the stored row of the period.
        {"closed begin period", 2, "RMB", true, "1000", "1000", "0", "0", "0", "0"},
        // The current period: its row's opening and year part before it.
        {"begin is the current period", 3, "RMB", true, "1100", "1100", "0", "100", "0", "0"},
        {"the current period, USD", 3, "USD", true, "700", "100", "0", "0", "0", "0"},
        // Later: the current row plus 202, 203, 206 (3 and 4).
        {"after the current period", 5, "RMB", true, "1490", "1490", "5", "490", "5", "0"},
        {"after the current period, posted only", 5, "RMB", false, "1400", "1400", "3", "400", "3", "0"},
        // All currencies: the USD row and line 209 added (FC summed as is).
        {"after the current period, all currencies", 5, "ALLCUR", true, "2260", "1600", "5", "560", "5", "0"},
        // A fiscal year that starts after the current period: its year part
        // is its own vouchers only (207 in 13), the opening carries 205's credit.
        {"the next fiscal year's first period", 13, "RMB", true, "1390", "1390", "5", "0", "0", "0"},
        {"the next fiscal year's second period", 14, "RMB", true, "1410", "1410", "5", "20", "0", "0"},
    };
    BookBatch::BatchRunner runner = Runner();
    platform::ClientDataSet initBalance;
    initBalance.SetRemoteServer(session.get());
    initBalance.SetProviderName(QStringLiteral("QX_FINAcctCBalance"));
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto where = Where(c.begin, c.begin, QStringLiteral("1.91."), 1, QString::fromLatin1(c.curr), c.dueTag, false);
        const GLDetailedBatches::Opening o =
            GLDetailedBatches::FetchOpening(runner, initBalance, GLDetailedBatches::OpeningParams(*where, c.dueTag));
        EXPECT_TRUE(o.found);
        EXPECT_EQ(o.value, D(c.value));
        EXPECT_EQ(o.valueFC, D(c.valueFC));
        EXPECT_EQ(o.qty, D(c.qty));
        EXPECT_EQ(o.yearDebit, D(c.yearDebit));
        EXPECT_EQ(o.yearDebitQty, D(c.yearDebitQty));
        EXPECT_EQ(o.yearCredit, D(c.yearCredit));
        // The table is gone after the read.
        Result(*session, QStringLiteral("ExecuteBatch"), {Variant(QStringLiteral("SELECT COUNT(*) FROM #TAcctCBalance"))});
        EXPECT_NE(Result(*session, QStringLiteral("GetLastErrorInfo")).ToString(), QString());
    }
    // The credit side of the year: 205 credits 100 in 5.
    auto six = Where(6, 6, QStringLiteral("1.91."), 1, QStringLiteral("RMB"), true, false);
    const GLDetailedBatches::Opening o6 = GLDetailedBatches::FetchOpening(runner, initBalance, GLDetailedBatches::OpeningParams(*six, true));
    EXPECT_EQ(o6.yearCredit, D("100"));
    EXPECT_EQ(o6.value, D("1390"));
}

TEST_P(DetailedLedgerSql, AnErrorOfTheOpeningBatchIsRaisedAndTheTableDropped)
{
    BookBatch::BatchRunner runner = Runner();
    platform::ClientDataSet initBalance;
    initBalance.SetRemoteServer(session.get());
    initBalance.SetProviderName(QStringLiteral("QX_FINAcctCBalance"));
    auto where = Where(3, 3, QStringLiteral("1.91."), 1, QStringLiteral("RMB"), true, false);
    BookBatch::Params params = GLDetailedBatches::OpeningParams(*where, true);
    params[3].second = QStringLiteral("TA.NoSuchColumn = 1");
    EXPECT_THROW(GLDetailedBatches::FetchOpening(runner, initBalance, params), std::exception);
    EXPECT_FALSE(initBalance.Active());
    Result(*session, QStringLiteral("ExecuteBatch"), {Variant(QStringLiteral("SELECT COUNT(*) FROM #TAcctCBalance"))});
    EXPECT_NE(Result(*session, QStringLiteral("GetLastErrorInfo")).ToString(), QString());
    // The next fetch starts clean.
    EXPECT_TRUE(GLDetailedBatches::FetchOpening(runner, initBalance, GLDetailedBatches::OpeningParams(*where, true)).found);
}

// On the test ledger posted and closed by the posting and close runs: the
// opening figures of a subtree equal the opening and the year's movement
// before the period that posting and closing the counted vouchers write
// (glref's reference), for a closed begin period, the current one (partly
// posted) and later ones, with and without unposted vouchers, per currency
// and over all currencies.
class DetailedLedgerOpening : public ledgertest::LedgerBookTest {};

TEST_P(DetailedLedgerOpening, EqualsWhatPostingAndClosingWrite)
{
    book->SeedVouchers();
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    ledgertest::LedgerBook::Post(*session, 13, QDate(2027, 1, 10));
    BookBatch::BatchRunner runner(
        [this](const QString& batch) { Result(*session, QStringLiteral("ExecuteBatch"), {Variant(batch)}); },
        [this] { return Result(*session, QStringLiteral("GetLastErrorInfo")).ToString(); });
    platform::ClientDataSet initBalance;
    initBalance.SetRemoteServer(session.get());
    initBalance.SetProviderName(QStringLiteral("QX_FINAcctCBalance"));
    struct Subtree {
        int acct;
        const char* levelCode;
        int type;
    };
    const Subtree subtrees[] = {{1002, "1.02.", 1}, {1122, "1.03.", 1}, {1403, "1.04.", 1}, {2202, "2.01.", 2}};
    for (bool unposted : {true, false}) {
        const glref::Table reference = book->Reference(16, unposted);
        for (int begin : {3, 12, 13, 14, 15, 16})
            for (const Subtree& t : subtrees)
                for (const char* cur : {"RMB", "USD", "ALLCUR"}) {
                    SCOPED_TRACE(QStringLiteral("begin %1, %2, %3, %4")
                                     .arg(begin)
                                     .arg(t.acct)
                                     .arg(QLatin1String(cur), unposted ? QStringLiteral("unposted too")
                                                                       : QStringLiteral("posted only"))
                                     .toStdString());
                    // All currencies: the rows of both added up.
                    glref::Row r{};
                    for (const char* c : {"RMB", "USD"}) {
                        if (QLatin1String(cur) != u"ALLCUR" && QLatin1String(cur) != QLatin1String(c))
                            continue;
                        const glref::Row one =
                            reference.value(QStringLiteral("%1|%2|%3").arg(begin).arg(t.acct).arg(QLatin1String(c)));
                        for (size_t i = 0; i < r.size(); ++i)
                            r[i] += one[i];
                    }
                    auto where = Where(begin, begin, QLatin1String(t.levelCode), t.type, QLatin1String(cur), unposted, false);
                    const GLDetailedBatches::Opening o =
                        GLDetailedBatches::FetchOpening(runner, initBalance, GLDetailedBatches::OpeningParams(*where, unposted));
                    // Row: 0-2 opening (qty, local, foreign), 3-8 movement,
                    // 9-14 year debit and credit (with the period's own).
                    EXPECT_EQ(o.qty, r[0]);
                    EXPECT_EQ(o.value, r[1]);
                    EXPECT_EQ(o.valueFC, r[2]);
                    EXPECT_EQ(o.yearDebitQty, r[9] - r[3]);
                    EXPECT_EQ(o.yearDebit, r[10] - r[4]);
                    EXPECT_EQ(o.yearDebitFC, r[11] - r[5]);
                    EXPECT_EQ(o.yearCreditQty, r[12] - r[6]);
                    EXPECT_EQ(o.yearCredit, r[13] - r[7]);
                    EXPECT_EQ(o.yearCreditFC, r[14] - r[8]);
                }
    }
}

// The opening batch of an account list gives every account the figures of
// its own batch: inner accounts with their children, another currency and
// another type in one list, for closed, current and later begin periods,
// with and without unposted vouchers; an account without balance rows or
// lines gets its three rows too.
TEST_P(DetailedLedgerOpening, RangeBatchGivesEveryAccountItsOwnFigures)
{
    book->SeedVouchers();
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    ledgertest::LedgerBook::Post(*session, 13, QDate(2027, 1, 10));
    BookBatch::BatchRunner runner(
        [this](const QString& batch) { Result(*session, QStringLiteral("ExecuteBatch"), {Variant(batch)}); },
        [this] { return Result(*session, QStringLiteral("GetLastErrorInfo")).ToString(); });
    platform::ClientDataSet initBalance;
    initBalance.SetRemoteServer(session.get());
    initBalance.SetProviderName(QStringLiteral("QX_FINAcctCBalance"));
    const QList<int> ids = {1002, 100201, 100202, 1122, 112201, 11220101, 11220102, 112202, 1403, 1601, 2202};
    auto same = [](const GLDetailedBatches::Opening& a, const GLDetailedBatches::Opening& b) {
        return a.found == b.found && a.value == b.value && a.valueFC == b.valueFC && a.qty == b.qty &&
               a.yearDebit == b.yearDebit && a.yearDebitFC == b.yearDebitFC && a.yearDebitQty == b.yearDebitQty &&
               a.yearCredit == b.yearCredit && a.yearCreditFC == b.yearCreditFC && a.yearCreditQty == b.yearCreditQty;
    };
    for (bool unposted : {true, false})
        for (int begin : {3, 13, 14, 16})
            for (const char* cur : {"RMB", "USD", "ALLCUR"}) {
                SCOPED_TRACE(QStringLiteral("begin %1, %2, %3")
                                 .arg(begin)
                                 .arg(QLatin1String(cur), unposted ? QStringLiteral("unposted too")
                                                                   : QStringLiteral("posted only"))
                                 .toStdString());
                auto where = Where(begin, begin, QString(), 0, QLatin1String(cur), unposted, false);
                const QHash<int, GLDetailedBatches::Opening> all = GLDetailedBatches::FetchOpenings(
                    runner, initBalance, GLDetailedBatches::RangeOpeningParams(*where, unposted, ids));
                EXPECT_EQ(all.size(), ids.size());
                for (int id : ids) {
                    const ledgertest::Account* a = ledgertest::LedgerBook::Find(id);
                    auto own = Where(begin, begin, QLatin1String(a->levelCode), a->type, QLatin1String(cur), unposted, false);
                    const GLDetailedBatches::Opening o =
                        GLDetailedBatches::FetchOpening(runner, initBalance, GLDetailedBatches::OpeningParams(*own, unposted));
                    EXPECT_TRUE(same(all.value(id), o)) << id << ": " << qPrintable(all.value(id).value.ToString())
                                                        << " / " << qPrintable(o.value.ToString());
                }
            }
    // The helper tables are gone with the batch, the read table after the read.
    for (const char* table : {"#TAcctCBalance", "#TGLDRangeBalance", "#TGLDRangeMoves"}) {
        Result(*session, QStringLiteral("ExecuteBatch"),
               {Variant(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))});
        EXPECT_NE(Result(*session, QStringLiteral("GetLastErrorInfo")).ToString(), QString()) << table;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DetailedLedgerOpening, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

INSTANTIATE_TEST_SUITE_P(Backends, DetailedLedgerSql, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
