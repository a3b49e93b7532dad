// The check-item general ledger's batch on the seed ledger (ItemLedgerSeed.h,
// periods 2 and 3 posted and closed by the real runs, 4 current), run
// through a BatchRunner on an in-process session and read back through
// QX_FINGLItem as the form reads it: every row against the C++ reference.

#include "ledger/GLItemLedgerBatches.h"
#include "ledger/tests/ItemLedgerBookTest.h"
#include "ledger/tests/SessionRunner.h"

#include "ledger/tests/GLItemConditions.h"
#include "testing/ProviderReads.h"

#include <tuple>

using namespace ledgertest;

namespace {

// An item's code, name and level code as the name step shows them.
struct Shown {
    const char* code;
    const char* name;
    const char* level;
};

QString Amount(const Decimal& d) { return d.IsZero() ? QString() : d.Round(6).ToString(); }
QString Abs(const Decimal& d) { return Amount(d < Decimal() ? -d : d); }

class GLItemLedger : public ItemLedgerBookTest {
protected:
    void SetUp() override
    {
        ItemLedgerBookTest::SetUp();
        if (SetUpStopped())
            return;
        // The administrators' right on the book (the system data give it
        // with the book's form); a session that reads it.
        Db().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo) "
                                    "SELECT 0, 2066, '辅助核算项目总账', 1, '全部权限', 2066 WHERE NOT EXISTS "
                                    "(SELECT 1 FROM T0010021 WHERE UserGroup = 0 AND ObjType = 2066)"));
        session = Session();
    }

    struct Query {
        const char* type;
        const char* cur;   // a currency or ALLCUR
        int begin, end;
        bool dueTag = true;
    };

    static GLItemLedgerBatches::Conditions Conditions(const Query& q)
    {
        GLItemLedgerBatches::Conditions c;
        const int beginYear = q.begin <= 12 ? 2026 : 2027;
        c.periods = {q.begin, q.end, 4, kStart, 2026, beginYear, beginYear == 2026 ? kStart : 13};
        c.dueTag = q.dueTag;
        c.currCode = QLatin1String(q.cur);
        c.systemCurrency = QStringLiteral("RMB");
        return c;
    }

    // The batch for the query's item type (all items, or the fields given)
    // and the rows of QX_FINGLItem in the book's order, one text each.
    QStringList Load(const Query& q, std::initializer_list<std::pair<const char*, QString>> fields = {})
    {
        glitemtest::Conditions w;
        w.Types(QLatin1String(q.type), QStringLiteral("A")).Set({{"CurrCode", QLatin1String(q.cur)}}).Set(fields);
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        GLItemLedgerBatches::RunBatch(runner, w.Record(), Conditions(q));
        return Read();
    }

    QStringList Read()
    {
        const platform::DataPacket p = tallytest::Records(
            *session, QStringLiteral("QX_FINGLItem"), QStringLiteral("WHERE 1 = 1 ORDER BY ItemCode, GroupKey, PeriodID, DataType"));
        const auto text = [&](const platform::PacketRow& r, const char* f) {
            const int i = p.FieldIndex(QLatin1String(f));
            EXPECT_GE(i, 0) << f;
            const Variant& v = r.Value(size_t(i));
            return v.IsEmpty() || v.IsNull() ? QString() : v.ToString().trimmed();
        };
        const auto amount = [&](const platform::PacketRow& r, const char* f) {
            const QString t = text(r, f);
            return t.isEmpty() ? t : Amount(*Decimal::FromString(t));
        };
        QStringList out;
        for (const platform::PacketRow& r : p.rows) {
            QStringList amounts;
            for (const char* f : {"DebitQty", "Debit", "DebitFC", "CreditQty", "Credit", "CreditFC", "BalanceQty",
                                  "BalancePrice", "Balance", "BalanceFC"})
                amounts << amount(r, f);
            out << QStringList{text(r, "DataType"), text(r, "PeriodCode"), text(r, "ItemCode"), text(r, "ItemName"),
                               text(r, "ItemLevelCode"), text(r, "GroupKey"), text(r, "CurrCode"), amounts.join(u' '),
                               text(r, "DC")}
                       .join(u'|');
        }
        return out;
    }

    // The rows the book must show from the reference: per item its opening
    // at its first period shown (the begin period when it opens with a
    // balance or moves there, else its first period with movement), then
    // per period with movement the period row and the year-to-date row,
    // each with the closing; credit balances positive with C, zero ones E,
    // zero figures empty; unit prices from the foreign amounts (all
    // currencies: the amounts) over the quantities.
    QStringList Expected(const Query& q, const ItemKeyOf& key, const QString& refCur,
                         const std::function<Shown(const QString&)>& shown)
    {
        const bool all = QLatin1String(q.cur) == u"ALLCUR";
        const auto ref = ItemReference(key, q.end, refCur, [&q](int doc) { return q.dueTag || doc / 1000 <= 3; });
        using Sorted = std::tuple<QString, QString, int, int>;
        QMap<Sorted, QString> rows;
        const QString cur = all ? QStringLiteral("RMB") : QLatin1String(q.cur);
        for (auto it = ref.cbegin(); it != ref.cend(); ++it) {
            const Shown s = shown(it.key());
            const auto add = [&](int kind, int period, const Decimal* debit, const Decimal* credit, const Decimal* bal) {
                const Decimal price = bal[2].IsZero() || bal[all ? 0 : 1].IsZero()
                                          ? Decimal()
                                          : Decimal::Divide(bal[all ? 0 : 1], bal[2], 6);
                QStringList amounts;
                for (const Decimal* side : {debit, credit})
                    amounts << Amount(side ? side[2] : Decimal()) << Amount(side ? side[0] : Decimal())
                            << Amount(side ? side[1] : Decimal());
                amounts << Abs(bal[2]) << Abs(price) << Abs(bal[0]) << Abs(bal[1]);
                const QString dc = bal[0] < Decimal() ? QStringLiteral("C") : bal[0].IsZero() ? QStringLiteral("E")
                                                                                               : QStringLiteral("D");
                rows[{QString::fromUtf8(s.code), it.key(), period, kind}] =
                    QStringList{QString::number(kind), book->PeriodFrom(period).toString(QStringLiteral("yyyy-MM")),
                                QString::fromUtf8(s.code), QString::fromUtf8(s.name), QString::fromUtf8(s.level), it.key(),
                                cur, amounts.join(u' '), dc}
                        .join(u'|');
            };
            int first = 0;
            for (int period = q.begin; period <= q.end; ++period) {
                if (!it.value().contains(period))
                    continue;
                const ItemFigures& f = it.value()[period];
                const bool moved = !f.debit[0].IsZero() || !f.credit[0].IsZero();
                if (!first && (moved || (period == q.begin && !f.init[0].IsZero()))) {
                    first = period;
                    add(1, period, nullptr, nullptr, f.init);
                }
                if (moved) {
                    add(2, period, f.debit, f.credit, f.balance);
                    add(3, period, f.yearDebit, f.yearCredit, f.balance);
                }
            }
        }
        return rows.values();
    }

    static Shown Supplier(const QString& k)
    {
        return k == u"7" ? Shown{"S07", "甲供应商", ""} : Shown{"S08", "乙供应商", ""};
    }
    static Shown Warehouse(const QString& k)
    {
        return k.startsWith(u"F1") ? Shown{"W1", "一号库", ""} : Shown{"W1", "二厂一号库", ""};
    }
    static Shown SalesOffice(const QString& k)
    {
        return k == u"SO1" ? Shown{"D12", "上海办", "SO1"} : Shown{"D12", "杭州办", "SO2"};
    }
    static Shown Project(const QString& k)
    {
        return k == u"501" ? Shown{"PJ01", "新厂房", "501"} : Shown{"PJ02", "旧厂房", "502"};
    }
};

// Every row against the reference, over the three cases, with and without
// unposted vouchers, across the year end (the year to date restarts with
// 2027-01), for items keyed by id and by code (two warehouses of one code in
// two plants, projects), two sales offices of one department apart although
// both show the department's code, and both currency modes.
TEST_P(GLItemLedger, RowsEqualTheReference)
{
    struct Case {
        const char* name;
        Query q;
        ItemKeyOf key;
        const char* refCur;
        Shown (*shown)(const QString&);
    };
    const Case cases[] = {
        {"suppliers from a closed period across the year end", {"S", "RMB", 3, 14}, itemkeys::Supplier, "RMB", Supplier},
        {"the same, posted vouchers only", {"S", "RMB", 3, 14, false}, itemkeys::Supplier, "RMB", Supplier},
        {"suppliers later in the current year, all currencies", {"S", "ALLCUR", 12, 14}, itemkeys::Supplier, "RMB",
         Supplier},
        {"the same, posted vouchers only", {"S", "ALLCUR", 12, 14, false}, itemkeys::Supplier, "RMB", Supplier},
        {"suppliers in the next year", {"S", "RMB", 14, 14}, itemkeys::Supplier, "RMB", Supplier},
        {"suppliers from the next year's first period, posted only", {"S", "RMB", 13, 14, false}, itemkeys::Supplier,
         "RMB", Supplier},
        {"warehouses in foreign currency", {"W", "USD", 2, 14}, itemkeys::Warehouse, "USD", Warehouse},
        {"warehouses, all currencies", {"W", "ALLCUR", 2, 3}, itemkeys::Warehouse, "USD", Warehouse},
        {"sales offices", {"SO", "RMB", 2, 14}, itemkeys::SalesOffice, "RMB", SalesOffice},
        {"projects", {"PJ", "RMB", 3, 14}, itemkeys::Project, "RMB", Project},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList want = Expected(c.q, c.key, QLatin1String(c.refCur), c.shown);
        ASSERT_FALSE(want.isEmpty());
        EXPECT_EQ(Load(c.q).join(u'\n').toStdString(), want.join(u'\n').toStdString());
    }
}

// One item chosen: only its rows; a typed code that holds placeholder names
// reaches the server as typed (a warehouse "W@DocWhere" in plant F1).
TEST_P(GLItemLedger, ChosenItemsAndTypedTexts)
{
    Db().Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (3, 'F1', 'W@DocWhere', '三号库')"));
    book->AddVoucher({4601, 4, kWordJi, QString(), "CG",
                      {{1403, "USD", "35", "", "5", "", "2"}, {100202, "USD", "", "35", "", "5", ""}}});
    Db().Execute(QStringLiteral("UPDATE T0210120 SET FTCode = 'F1', WHCode = 'W@DocWhere' WHERE DocEntry = 4601 AND DocIt = 1"));
    const Query q{"W", "USD", 4, 4};
    EXPECT_EQ(Load(q, {{"ItemCode", QStringLiteral("W@DocWhere")}, {"ItemFTCode", QStringLiteral("F1")}}).join(u'\n').toStdString(),
              QStringLiteral("1|2026-04|W@DocWhere|三号库||F1#_#W@DocWhere|USD|         |E\n"
                             "2|2026-04|W@DocWhere|三号库||F1#_#W@DocWhere|USD|2 35 5    2 2.5 35 5|D\n"
                             "3|2026-04|W@DocWhere|三号库||F1#_#W@DocWhere|USD|2 35 5    2 2.5 35 5|D")
                  .toStdString());
    const QStringList one = Load({"S", "RMB", 3, 14}, {{"ItemID", QStringLiteral("8")}});
    ASSERT_FALSE(one.isEmpty());
    for (const QString& row : one)
        EXPECT_TRUE(row.contains(QStringLiteral("|S08|乙供应商||8|"))) << row.toStdString();
}

// The empty result the form starts with, the provider's display columns,
// the drop at the form's closing.
TEST_P(GLItemLedger, InitDataProviderColumnsAndDrop)
{
    BookBatch::BatchRunner runner = SessionRunner(session.get());
    runner.Run(GLItemLedgerBatches::InitDataText());
    platform::DataPacket p = tallytest::Records(*session, QStringLiteral("QX_FINGLItem"), QStringLiteral("WHERE 1 = 1"));
    EXPECT_TRUE(p.rows.empty());
    for (const char* f : {"RowID", "DataType", "PeriodID", "ItemCode", "GroupKey", "DocSNum", "NULLStr", "No", "PeriodCode",
                          "DeciDigit", "FormatStr"})
        EXPECT_GE(p.FieldIndex(QLatin1String(f)), 0) << f;
    Load({"W", "USD", 2, 3});
    p = tallytest::Records(*session, QStringLiteral("QX_FINGLItem"), QStringLiteral("WHERE DataType = 1 ORDER BY RowID"));
    ASSERT_FALSE(p.rows.empty());
    EXPECT_EQ(tallytest::Column(p, QStringLiteral("No")).first(), QStringLiteral("2"));
    EXPECT_EQ(tallytest::Column(p, QStringLiteral("DeciDigit")).first(), QStringLiteral("2"));
    Db().Execute(QStringLiteral("UPDATE T0100035 SET FormatStr = ',0.00' WHERE CurrCode = 'USD'"));
    p = tallytest::Records(*session, QStringLiteral("QX_FINGLItem"), QStringLiteral("WHERE DataType = 1 ORDER BY RowID"));
    EXPECT_EQ(tallytest::Column(p, QStringLiteral("FormatStr")).first(), QStringLiteral(",0.00"));
    runner.Run(GLItemLedgerBatches::DropResultText());
    EXPECT_THROW(tallytest::Records(*session, QStringLiteral("QX_FINGLItem")), platform::Error);
}

// The batch runs under the book's right: a reader of 2066 gets the rows, a
// user without it the server's refusal, raised with its text.
TEST_P(GLItemLedger, RightsOfTheBook)
{
    AddReaders(2066, "辅助核算项目总账");
    AsEachReader([&](bool reader) {
        if (reader)
            EXPECT_FALSE(Load({"S", "RMB", 3, 4}).isEmpty());
        else
            ExpectTheServersText(session.get(), [&] { Load({"S", "RMB", 3, 4}); });
    });
}

INSTANTIATE_TEST_SUITE_P(Backends, GLItemLedger, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
