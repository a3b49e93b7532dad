// The multi-column detailed ledger's batches on the test ledger and the
// layouts of CoteLedgerSeed.h, run through a BatchRunner on an in-process
// session and read back through QX_FINGLCoteDetailed: each column's
// opening and lines against the general ledger's reference, the split of
// the lines into columns, the netting by side, transfer marks and
// exclusions, the opening row and the provider's display fields.

#include "ledger/GLCoteDetailedBatches.h"
#include "ledger/tests/CoteLedgerSeed.h"
#include "ledger/tests/LedgerBookFixture.h"
#include "ledger/tests/SessionRunner.h"

#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"

#include <QSet>

using namespace ledgertest;
using namespace ledgertest::coteseed;

namespace {

// One row as the provider gives it: every field as text, NULL as "".
using CoteRow = QMap<QString, QString>;

// The order the form asks for, made unique by the voucher line.
const QString kOrder = QStringLiteral("WHERE 1 = 1 ORDER BY DocDate, DocSNum, DocIndex, DocEntry, DocIt");

Decimal Amount(const CoteRow& r, const QString& field)
{
    const QString v = r.value(field);
    return v.isEmpty() ? Decimal() : *Decimal::FromString(v);
}

// A field as shown: empty, a number in its shortest form, or the text.
QString Shown(const CoteRow& r, const char* field)
{
    const QString v = r.value(QLatin1String(field));
    const auto d = v.isEmpty() ? std::nullopt : Decimal::FromString(v);
    return d ? d->ToString() : v;
}

QString Col(const char* field, int k) { return QLatin1String(field) + QString::number(k); }

class GLCoteDetailedBatchesTest : public LedgerVouchersTest {
protected:
    void SetUp() override
    {
        LedgerVouchersTest::SetUp();
        if (IsSkipped())
            return;
        SeedCoteLayouts(Db());
        SeedCoteVouchers(*book);
    }

    QList<CoteRow> Load(const GLCoteDetailedBatches::Conditions& c)
    {
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        GLCoteDetailedBatches::RunBatch(runner, c);
        return Read();
    }

    QList<CoteRow> Read(const QString& commandText = kOrder)
    {
        int recsOut = 0;
        Variant params, owner;
        const platform::DataPacket p = session->AS_GetRecords(QStringLiteral("QX_FINGLCoteDetailed"), -1, recsOut,
                                                              platform::grMetaData, commandText, params, owner);
        QList<CoteRow> out;
        for (const auto& row : p.rows) {
            CoteRow r;
            for (qsizetype i = 0; i < p.fields.size(); ++i) {
                const Variant& v = row.Value(i);
                r.insert(p.fields[i].name, v.IsEmpty() || v.IsNull() ? QString() : v.ToString().trimmed());
            }
            out << r;
        }
        return out;
    }

    static const CoteRow* Find(const QList<CoteRow>& rows, const QString& rowID)
    {
        for (const CoteRow& r : rows)
            if (r.value(QStringLiteral("RowID")) == rowID)
                return &r;
        return nullptr;
    }

    // The RowIDs of the lines a layout must list for the range: lines of
    // vouchers not cancelled (posted only without unposted), on an account
    // some column covers, of no voucher touching an excluded account.
    QSet<QString> ExpectedLines(const CoteLayout& l, int from, int to, bool unposted)
    {
        QSet<int> excluded;
        for (const QString& code : GLCoteDetailedBatches::SplitCodes(QString::fromUtf8(l.excludeCodes)))
            for (const QList<Variant>& r :
                 Db().Rows(QStringLiteral("SELECT DISTINCT L.DocEntry FROM T0210120 L INNER JOIN T0102010 A ON A.AcctID = "
                                          "L.ItAcctID INNER JOIN T0102010 U ON U.AcctType = A.AcctType AND A.LevelCode LIKE "
                                          "U.LevelCode + '%' WHERE U.AcctCode = ?"),
                           {Variant(code)}))
                excluded.insert(r[0].ToInt());
        QSet<QString> ids;
        for (const QList<Variant>& r :
             Db().Rows(QStringLiteral("SELECT L.DocEntry, L.DocIt, L.ItAcctID FROM T0210120 L INNER JOIN T0210100 H ON "
                                      "H.DocEntry = L.DocEntry WHERE ISNULL(H.DocStatus, '') <> 'CA' AND H.PeriodID >= %1 AND "
                                      "H.PeriodID <= %2%3")
                           .arg(from)
                           .arg(to)
                           .arg(unposted ? QString() : QStringLiteral(" AND H.DueTag = 1"))))
            if (Column(l, r[2].ToInt()) > 0 && !excluded.contains(r[0].ToInt()))
                ids.insert(QStringLiteral("%1-%2").arg(r[0].ToInt()).arg(r[1].ToInt()));
        return ids;
    }

    // The general ledger's closing of acct at period (all currencies,
    // sub-accounts included), debit positive.
    static Decimal Closing(const Table& ref, int period, int acct)
    {
        Decimal sum;
        const QString prefix = QStringLiteral("%1|%2|").arg(period).arg(acct);
        for (auto it = ref.lowerBound(prefix); it != ref.cend() && it.key().startsWith(prefix); ++it)
            sum += it.value()[16];
        return sum;
    }

    // Every check of one load: the opening row first, every expected line
    // once and nothing else, each line in its covering column only (on
    // the column's side, netted), and each column's opening plus lines =
    // the general ledger's closing of its account less the closings of the
    // column accounts nested in it.
    void CheckLoad(int layoutID, int from, int to, bool unposted)
    {
        SCOPED_TRACE(QStringLiteral("layout %1, %2..%3, unposted %4").arg(layoutID).arg(from).arg(to).arg(unposted).toStdString());
        const CoteLayout& l = Layout(layoutID);
        const QList<CoteRow> rows = Load(CoteWhere(layoutID, from, to, unposted));
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.front().value(QStringLiteral("RowID")), QStringLiteral("0"));
        const int n = int(l.columns.size());
        std::vector<Decimal> sums(size_t(n) + 1);
        QSet<QString> seen;
        for (const CoteRow& r : rows) {
            const QString id = r.value(QStringLiteral("RowID"));
            EXPECT_FALSE(seen.contains(id)) << id.toStdString();
            seen.insert(id);
            const int own = id == u"0" ? 0 : Column(l, r.value(QStringLiteral("ItAcctID")).toInt());
            const Decimal net = Amount(r, QStringLiteral("Debit")) - Amount(r, QStringLiteral("Credit"));
            for (int k = 1; k <= n; ++k) {
                const bool debit = QLatin1String(l.columns[k - 1].dc) == u"D";
                const Decimal d = Amount(r, Col("ItemDebit", k)), c = Amount(r, Col("ItemCredit", k));
                EXPECT_TRUE(debit ? c.IsZero() : d.IsZero()) << id.toStdString() << " column " << k;
                const Decimal shown = debit ? d : -c;   // debit positive
                if (id != u"0") {
                    EXPECT_EQ(shown, k == own ? net : Decimal()) << id.toStdString() << " column " << k;
                    if (k == own && net.IsZero()) {
                        EXPECT_TRUE(r.value(Col(debit ? "ItemDebit" : "ItemCredit", k)).isEmpty()) << id.toStdString();
                    }
                }
                sums[size_t(k)] += shown;
            }
        }
        seen.remove(QStringLiteral("0"));
        EXPECT_EQ(seen, ExpectedLines(l, from, to, unposted));
        if (*l.excludeCodes)
            return;
        const Table ref = book->Reference(to, unposted);
        for (int k = 1; k <= n; ++k) {
            const int acct = l.columns[k - 1].acct;
            Decimal expected = Closing(ref, to, acct);
            for (const CoteColumn& inner : l.columns)
                if (inner.acct != acct && Column(l, inner.acct) != k && Column(l, inner.acct) > 0 &&
                    LedgerBook::Find(inner.acct)->type == LedgerBook::Find(acct)->type &&
                    QLatin1String(LedgerBook::Find(inner.acct)->levelCode).startsWith(QLatin1String(LedgerBook::Find(acct)->levelCode)))
                    expected -= Closing(ref, to, inner.acct);
            EXPECT_EQ(sums[size_t(k)], expected) << "column " << k << " account " << acct;
        }
    }
};

// Ranges over open periods before any close, then over closed periods,
// across the year end and over open ones with and without unposted
// vouchers, for leaf, parent (nested) and transfer layouts.
TEST_P(GLCoteDetailedBatchesTest, EveryColumnClosesAtTheGeneralLedger)
{
    for (bool unposted : {true, false}) {
        CheckLoad(kLeafLayout, kStart, 5, unposted);
        CheckLoad(kParentLayout, 3, 14, unposted);
    }
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    ASSERT_EQ(LedgerBook::Post(*session, 13, QDate(2027, 1, 10)), 12);
    for (int layout : {kLeafLayout, kParentLayout, kTransferLayout, kTwoTransferLayout}) {
        CheckLoad(layout, 3, 10, true);
        for (bool unposted : {true, false}) {
            CheckLoad(layout, 10, 15, unposted);
            CheckLoad(layout, 13, 15, unposted);
            CheckLoad(layout, 14, 14, unposted);
        }
    }
    CheckLoad(kExcludeLayout, 13, 14, true);
}

// The rows of the leaf layout as shown: the opening row first with every
// column's opening on its side, a debit line on the credit column and a
// credit line on the debit column as negative amounts, a line whose debit
// equals its credit listed with an empty column, quantities on the side
// whose amount is not 0, the display fields of the voucher and period.
TEST_P(GLCoteDetailedBatchesTest, OpeningRowNettingAndDisplayFields)
{
    const QList<CoteRow> rows = Load(CoteWhere(kLeafLayout, kStart, 15, true));
    ASSERT_FALSE(rows.isEmpty());
    const CoteRow& open = rows.front();
    EXPECT_EQ(open.value(QStringLiteral("RowID")), QStringLiteral("0"));
    EXPECT_EQ(open.value(QStringLiteral("DocEntry")), QStringLiteral("0"));
    EXPECT_EQ(open.value(QStringLiteral("Explanation")), QStringLiteral("期初余额"));
    EXPECT_EQ(open.value(QStringLiteral("CurrCode")), QStringLiteral("RMB"));
    EXPECT_EQ(open.value(QStringLiteral("DC")), QStringLiteral("D"));
    EXPECT_EQ(Amount(open, QStringLiteral("Balance")), D("-9000"));   // 1000 + 5000 + 1400 − 16400
    EXPECT_EQ(Amount(open, QStringLiteral("BalanceQty")), D("10"));
    EXPECT_EQ(open.value(QStringLiteral("DeciDigit")), QStringLiteral("2"));
    struct Cell {
        const char* field;
        const char* value;
    };
    for (const Cell& c : {Cell{"ItemDebit1", "1000"}, Cell{"ItemDebit2", "5000"}, Cell{"ItemDebit3", "1400"},
                          Cell{"ItemDebitFC3", "200"}, Cell{"ItemCredit4", "16400"}, Cell{"ItemCredit1", ""},
                          Cell{"ItemDebit4", ""}, Cell{"ItemCur1", "RMB"}, Cell{"ItemCur4", "RMB"}, Cell{"ItemDC1", ""}})
        EXPECT_EQ(Shown(open, c.field), QLatin1String(c.value)) << c.field;

    struct Line {
        const char* rowID;
        const char* field;     // the column field that holds the amount
        const char* amount;    // "" empty
    };
    for (const Line& l : {Line{"14002-1", "ItemCredit4", "-50"}, Line{"15001-1", "ItemCredit4", "-1000"},
                          Line{"15001-2", "ItemDebit1", "-1000"}, Line{"3002-1", "ItemDebit3", "140"},
                          Line{"3002-1", "ItemDebitFC3", "20"}, Line{"14701-1", "ItemDebit1", ""},
                          Line{"14701-1", "ItemCredit1", ""}, Line{"2002-2", "ItemCredit4", "500"}}) {
        const CoteRow* r = Find(rows, QLatin1String(l.rowID));
        ASSERT_NE(r, nullptr) << l.rowID;
        EXPECT_EQ(Shown(*r, l.field), QLatin1String(l.amount)) << l.rowID << " " << l.field;
    }
    const CoteRow* qty = Find(rows, QStringLiteral("3002-1"));
    EXPECT_EQ(Amount(*qty, QStringLiteral("DebitQty")), D("1"));
    EXPECT_TRUE(qty->value(QStringLiteral("CreditQty")).isEmpty());
    EXPECT_EQ(qty->value(QStringLiteral("CurrCode")), QStringLiteral("USD"));
    const CoteRow* shou = Find(rows, QStringLiteral("13100-1"));
    ASSERT_NE(shou, nullptr);
    EXPECT_EQ(shou->value(QStringLiteral("DocMonth")), QStringLiteral("1"));
    EXPECT_EQ(shou->value(QStringLiteral("DocDay")), QStringLiteral("3"));
    EXPECT_EQ(shou->value(QStringLiteral("PeriodID")), QStringLiteral("13"));
    EXPECT_EQ(shou->value(QStringLiteral("PeriodNo")), QStringLiteral("1"));
    EXPECT_EQ(shou->value(QStringLiteral("PeriodName")), QStringLiteral("2027年第1期"));
    EXPECT_EQ(shou->value(QStringLiteral("FormatStr")),
              Db().Value(QStringLiteral("SELECT FormatStr FROM T0100035 WHERE CurrCode = 'RMB'")).ToString().trimmed());
    // Amounts are decimals on both backends, whatever the first row holds.
    int recsOut = 0;
    Variant params, owner;
    const platform::DataPacket p = session->AS_GetRecords(QStringLiteral("QX_FINGLCoteDetailed"), -1, recsOut,
                                                          platform::grMetaData, kOrder, params, owner);
    const auto type = [&](const char* f) {
        const int i = p.FieldIndex(QLatin1String(f));
        return i < 0 ? platform::FieldType::Unknown : p.fields[i].type;
    };
    for (const char* f : {"Debit", "Balance", "ItemDebit1", "ItemCreditFC4", "ItemBalance2", "BalanceQty"})
        EXPECT_TRUE(type(f) == platform::FieldType::BCD || type(f) == platform::FieldType::FMTBcd) << f;
    for (const char* f : {"DocMonth", "DocDay", "DocEntry", "PeriodNo"})
        EXPECT_EQ(type(f), platform::FieldType::Integer) << f;
    // Lines in voucher order, those of one voucher by line.
    QStringList order;
    for (const CoteRow& r : rows)
        if (r.value(QStringLiteral("DocEntry")).toInt() / 1000 == 15)
            order << r.value(QStringLiteral("RowID"));
    EXPECT_EQ(order, QStringList({QStringLiteral("15001-1"), QStringLiteral("15001-2"), QStringLiteral("15002-1"),
                                  QStringLiteral("15002-2")}));
}

// Parent columns take their sub-accounts' lines, a nested column takes
// its own subtree out of the outer one.
TEST_P(GLCoteDetailedBatchesTest, ParentAndNestedColumns)
{
    const QList<CoteRow> rows = Load(CoteWhere(kParentLayout, kStart, 15, true));
    struct Line {
        const char* rowID;
        int column;
    };
    for (const Line& l : {Line{"3001-1", 1}, Line{"3002-2", 1}, Line{"2001-2", 1}, Line{"5001-1", 2},
                          Line{"2002-1", 3}, Line{"14002-2", 3}}) {
        const CoteRow* r = Find(rows, QLatin1String(l.rowID));
        ASSERT_NE(r, nullptr) << l.rowID;
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(r->value(Col("ItemDebit", k)).isEmpty(), k != l.column) << l.rowID << " column " << k;
    }
    const CoteRow& open = rows.front();
    EXPECT_EQ(Amount(open, QStringLiteral("ItemDebit1")), D("5700"));   // 100201 5000 + 100202 700
    EXPECT_TRUE(open.value(QStringLiteral("ItemDebit2")).isEmpty());   // 1122 less 112201: nothing
    EXPECT_EQ(Amount(open, QStringLiteral("ItemDebit3")), D("300"));
    EXPECT_EQ(Amount(open, QStringLiteral("Balance")), D("6000"));
}

// Transfer codes mark every line of a voucher that touches the code's
// subtree (several codes are alternatives); an excluded code leaves such
// vouchers out; codes are quoted literals.
TEST_P(GLCoteDetailedBatchesTest, TransferMarksExclusionsAndQuotedCodes)
{
    const auto marked = [](const QList<CoteRow>& rows) {
        QStringList ids;
        for (const CoteRow& r : rows)
            if (const QString t = r.value(QStringLiteral("SumTag")); t == u"1" || t.compare(u"true", Qt::CaseInsensitive) == 0)
                ids << r.value(QStringLiteral("RowID"));
        ids.sort();
        return ids;
    };
    EXPECT_EQ(marked(Load(CoteWhere(kTransferLayout, kStart, 13, true))),
              QStringList({QStringLiteral("13100-1"), QStringLiteral("2002-2"), QStringLiteral("3701-1"),
                           QStringLiteral("5001-2")}));
    EXPECT_EQ(marked(Load(CoteWhere(kTwoTransferLayout, kStart, 13, true))),
              QStringList({QStringLiteral("13701-2"), QStringLiteral("3001-2")}));
    EXPECT_TRUE(marked(Load(CoteWhere(kLeafLayout, kStart, 13, true))).isEmpty());

    const QList<CoteRow> excluded = Load(CoteWhere(kExcludeLayout, 13, 13, true));
    EXPECT_EQ(Find(excluded, QStringLiteral("13701-2")), nullptr);
    EXPECT_NE(Find(excluded, QStringLiteral("13001-1")), nullptr);

    GLCoteDetailedBatches::Conditions c = CoteWhere(kExcludeLayout, 13, 13, true);
    c.excludeCodes = QStringList{QStringLiteral("1403' OR '1' = '1"), QStringLiteral("x'y")};
    c.sumCodes = QStringList{QStringLiteral("1001') OR ('1' = '1")};
    const QList<CoteRow> quoted = Load(c);
    EXPECT_NE(Find(quoted, QStringLiteral("13701-2")), nullptr);
    EXPECT_TRUE(marked(quoted).isEmpty());
}

// A layout without columns gives the opening row alone; the empty table
// of the first open reads as no rows with the base fields.
TEST_P(GLCoteDetailedBatchesTest, EmptyLayoutAndTheFirstEmptyTable)
{
    const QList<CoteRow> rows = Load(CoteWhere(kEmptyLayout, kStart, 15, true));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().value(QStringLiteral("RowID")), QStringLiteral("0"));
    EXPECT_FALSE(rows.front().contains(QStringLiteral("ItemDebit1")));

    BookBatch::BatchRunner runner = SessionRunner(session.get());
    runner.Run(GLCoteDetailedBatches::InitDataText());
    int recsOut = 0;
    Variant params, owner;
    const platform::DataPacket p = session->AS_GetRecords(QStringLiteral("QX_FINGLCoteDetailed"), -1, recsOut,
                                                          platform::grMetaData, kOrder, params, owner);
    EXPECT_TRUE(p.rows.empty());
    EXPECT_GE(p.FieldIndex(QStringLiteral("BalanceFC")), 0);
    EXPECT_GE(p.FieldIndex(QStringLiteral("FormatStr")), 0);
    EXPECT_LT(p.FieldIndex(QStringLiteral("ItemCur1")), 0);
    runner.Run(GLCoteDetailedBatches::DropResultText());
    runner.Run(GLCoteDetailedBatches::ClearTableText());
}

TEST(GLCoteDetailedTexts, SplitCodesAndGeneratedTexts)
{
    EXPECT_EQ(GLCoteDetailedBatches::SplitCodes(QStringLiteral(" 1001;; 1002 ,,6601, ")),
              QStringList({QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("6601")}));
    EXPECT_TRUE(GLCoteDetailedBatches::SplitCodes(QStringLiteral(" ; , ")).isEmpty());
    EXPECT_EQ(GLCoteDetailedBatches::ColumnNulls(2).count(QStringLiteral("NULL")), 16);
    EXPECT_TRUE(GLCoteDetailedBatches::ColumnNulls(0).isEmpty());
    const QString defs = GLCoteDetailedBatches::ColumnFieldDefs(2);
    EXPECT_TRUE(defs.startsWith(QStringLiteral(", CAST(NULL AS nvarchar(128)) AS ItemCur1, CAST(NULL AS numeric(19, 6)) AS "
                                               "ItemDebit1")));
    EXPECT_TRUE(defs.endsWith(QStringLiteral("AS ItemBalanceFC2")));
}

// A failing batch raises the server's text; the next load succeeds.
TEST_P(GLCoteDetailedBatchesTest, AFailingBatchRaisesTheServersText)
{
    Db().Execute(QStringLiteral("ALTER TABLE T0210120 DROP COLUMN ItExExplanation"));
    Db().Execute(QStringLiteral("ALTER TABLE T0210120 DROP COLUMN ItExplanation"));
    BookBatch::BatchRunner runner = SessionRunner(session.get());
    ExpectTheServersText(session.get(), [&] { GLCoteDetailedBatches::RunBatch(runner, CoteWhere(kLeafLayout, kStart, 6, true)); });
    Db().Execute(QStringLiteral("ALTER TABLE T0210120 ADD ItExplanation nvarchar(256) NULL"));
    EXPECT_GT(Load(CoteWhere(kLeafLayout, kStart, 6, true)).size(), 1);
}

// A group that may only read the ledger runs its batches and reads the
// rows; a group without the right gets nothing.
TEST_P(GLCoteDetailedBatchesTest, AReaderOfTheLedgerRunsItsBatches)
{
    ASSERT_EQ(book->PostAndClose(*session, 3), 4);
    AddReaders(2063, "多栏式明细账");
    AsEachReader([&](bool reader) {
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        if (reader) {
            GLCoteDetailedBatches::RunBatch(runner, CoteWhere(kLeafLayout, 3, 6, true));
            const QList<CoteRow> rows = Read();
            EXPECT_NE(Find(rows, QStringLiteral("5001-2")), nullptr);
            EXPECT_EQ(Amount(rows.front(), QStringLiteral("ItemDebit1")), D("1200"));
        } else {
            try {
                GLCoteDetailedBatches::RunBatch(runner, CoteWhere(kLeafLayout, 3, 6, true));
            } catch (const platform::Error&) {
            }
            EXPECT_TRUE(Read().isEmpty());
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Backends, GLCoteDetailedBatchesTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
