// The account balance table's and the trial balance's batches on the test
// ledger, run through a BatchRunner on an in-process session and read back
// through QX_FINAcctBalance: every account row against what posting and
// closing write (the fixture's reference) and against the general ledger
// of the same conditions; parents, type rows and the total against the
// rows they sum; the trial balance's gross splits and its check.

#include "ledger/BalanceBatches.h"
#include "ledger/GLLedgerBatches.h"
#include "ledger/tests/LedgerBookFixture.h"
#include "ledger/tests/SessionRunner.h"
#include "testing/ProviderReads.h"

#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"

#include <QSet>

using namespace ledgertest;

namespace {

using BalanceBatches::Table;

// One row of the provider: every field as text, amounts normalised,
// NULL as "".
using Fields = QMap<QString, QString>;

QString Text(const Decimal& d) { return d.IsZero() ? QString() : d.ToString(); }
Decimal Dec(const QString& s) { return s.isEmpty() ? Decimal() : *Decimal::FromString(s); }
Decimal Abs(const Decimal& d) { return d < Decimal() ? -d : d; }

// The signed value of an absolute amount with its direction.
Decimal Signed(const Fields& r, const char* amount, const char* dc)
{
    const Decimal v = Dec(r.value(QLatin1String(amount)));
    return r.value(QLatin1String(dc)) == u"C" ? -v : v;
}

// Opening, debit, credit, year debit, year credit, closing (local amount)
// and the closing quantity, signed, of a result row.
struct Figures {
    std::array<Decimal, 7> v{};
    bool operator==(const Figures&) const = default;
};

Figures Of(const Fields& r)
{
    Figures f;
    f.v[0] = Signed(r, "InitBalance", "InitDC");
    f.v[1] = Dec(r.value(QStringLiteral("Debit")));
    f.v[2] = Dec(r.value(QStringLiteral("Credit")));
    f.v[3] = Dec(r.value(QStringLiteral("YearDebit")));
    f.v[4] = Dec(r.value(QStringLiteral("YearCredit")));
    f.v[5] = Signed(r, "Balance", "DC");
    f.v[6] = Signed(r, "BalanceQty", "DC");
    return f;
}

QString Show(const Figures& f)
{
    QStringList s;
    for (const Decimal& d : f.v)
        s << d.ToString();
    return s.join(u'/');
}

enum class Hide { None, Movement, BalanceAndMovement };

struct Case {
    const char* name;
    int from, to;
    bool unposted;
};

class BalanceBatchesTest : public LedgerVouchersTest {
protected:
    static BalanceBatches::Conditions Where(int from, int to, const char* cur = "ALLCUR", bool unposted = true,
                                         Hide hide = Hide::None)
    {
        BalanceBatches::Conditions c = BatchWhere(from, to, cur, unposted, kStart);
        c.beingTag = hide == Hide::Movement;
        c.beingBalanceTag = hide == Hide::BalanceAndMovement;
        return c;
    }

    // One load as the form runs it (the drop first, unchecked), read back.
    QMap<QString, Fields> Load(const BalanceBatches::Conditions& c, Table table = Table::Balance)
    {
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        runner.Run(BalanceBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        BalanceBatches::RunBatch(runner, c, table);
        return Read();
    }

    // The rows by RowID in the list's order; a RowID met twice fails.
    QMap<QString, Fields> Read()
    {
        int recsOut = 0;
        Variant params, owner;
        const platform::DataPacket p =
            session->AS_GetRecords(QStringLiteral("QX_FINAcctBalance"), -1, recsOut, platform::grMetaData,
                                   QStringLiteral("WHERE 1 = 1 ORDER BY AcctType, LevelCode"), params, owner);
        QMap<QString, Fields> out;
        for (const platform::PacketRow& row : p.rows) {
            Fields f;
            for (int i = 0; i < p.fields.size(); ++i) {
                const Variant& v = row.Value(i);
                QString s = v.IsEmpty() || v.IsNull() ? QString() : v.ToString().trimmed();
                const QString& name = p.fields[i].name;
                const auto d = Decimal::FromString(s);
                // Numbers normalised ("50.000000" as "50"), a stored 0 kept.
                if (!s.isEmpty() && d && name != u"RowID" && name != u"LevelCode" && name != u"AcctCode")
                    s = d->IsZero() ? QStringLiteral("0") : d->ToString();
                f.insert(name, s);
            }
            const QString id = f.value(QStringLiteral("RowID"));
            EXPECT_FALSE(out.contains(id)) << "RowID twice: " << id.toStdString();
            out.insert(id, f);
        }
        return out;
    }

    static int Acct(const Fields& r) { return r.value(QStringLiteral("AcctID")).toInt(); }

    // What the table must show for an account from the reference rows of
    // the range: the periods the hide option keeps, the opening of the
    // first, the movements summed; year values and closing of the end
    // period; nothing when no period is kept.
    static std::optional<Figures> Expected(const glref::Table& ref, int acct, const QString& cur, int from, int to,
                                           Hide hide)
    {
        QList<Row> kept;
        for (int p = from; p <= to; ++p) {
            const Row r = ref.value(QStringLiteral("%1|%2|%3").arg(p).arg(acct).arg(cur), Row{});
            const bool moved = !r[4].IsZero() || !r[7].IsZero();
            if (hide == Hide::Movement && !moved)
                continue;
            if (hide == Hide::BalanceAndMovement && !moved && r[16].IsZero())
                continue;
            kept << r;
        }
        if (kept.isEmpty())
            return std::nullopt;
        Figures f;
        f.v[0] = kept.first()[1];
        for (const Row& r : kept)
            f.v[1] += r[4], f.v[2] += r[7];
        const Row end = ref.value(QStringLiteral("%1|%2|%3").arg(to).arg(acct).arg(cur), Row{});
        f.v[3] = end[10];
        f.v[4] = end[13];
        f.v[5] = end[16];
        f.v[6] = end[15];
        return f;
    }

    glref::Table Ref(int to, bool unposted, const QString& cur)
    {
        const glref::Table r = book->Reference(to, unposted);
        return cur.isEmpty() ? LedgerBook::AllCurrencies(r) : r;
    }

    // Every account row against the reference, every account with figures
    // in the range listed, closing = opening + debit − credit, the sides
    // and splits of the balance table, zero as NULL. The differences.
    static QString CompareAccounts(const QMap<QString, Fields>& rows, const glref::Table& ref, const QString& cur,
                                   int from, int to, Hide hide)
    {
        QStringList diff;
        QSet<int> listed;
        for (const Fields& r : rows) {
            const int acct = Acct(r);
            if (acct <= 0)
                continue;
            listed.insert(acct);
            const Figures got = Of(r);
            const Figures want = Expected(ref, acct, cur, from, to, hide).value_or(Figures{});
            if (!(got == want))
                diff << QStringLiteral("%1: got %2 want %3").arg(acct).arg(Show(got), Show(want));
            if (got.v[5] != got.v[0] + got.v[1] - got.v[2])
                diff << QStringLiteral("%1: closing is not opening + debit - credit").arg(acct);
            for (const char* dc : {"InitDC", "DC"}) {
                const QString side = r.value(QLatin1String(dc));
                const bool isInit = QLatin1String(dc) == u"InitDC";
                const QString amount = r.value(isInit ? QStringLiteral("InitBalance") : QStringLiteral("Balance"));
                const QString debit = r.value(isInit ? QStringLiteral("InitDebit") : QStringLiteral("BalanceDebit"));
                const QString credit = r.value(isInit ? QStringLiteral("InitCredit") : QStringLiteral("BalanceCredit"));
                if (amount.isEmpty() ? side != u"E" : side != u"D" && side != u"C")
                    diff << QStringLiteral("%1: side %2 of %3").arg(acct).arg(side, amount);
                if (debit != (side == u"D" ? amount : QString()) || credit != (side == u"C" ? amount : QString()))
                    diff << QStringLiteral("%1: %2 split %3/%4 of %5").arg(acct).arg(QLatin1String(dc), debit, credit,
                                                                                  amount);
            }
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                if (it.value() == u"0" && it.key() != u"IsNode" && it.key() != u"Frozen" && it.key() != u"QtyEnter" &&
                    it.key() != u"IsCashFlow" && it.key() != u"DeciDigit")
                    diff << QStringLiteral("%1: %2 is 0, not NULL").arg(acct).arg(it.key());
        }
        for (auto it = ref.cbegin(); it != ref.cend(); ++it) {
            const QStringList k = it.key().split(u'|');
            const int acct = k[1].toInt();
            if (k[2] == cur && k[0].toInt() >= from && k[0].toInt() <= to && !listed.contains(acct) &&
                Expected(ref, acct, cur, from, to, hide).value_or(Figures{}) != Figures{})
                diff << QStringLiteral("missing %1").arg(acct);
        }
        return diff.join(u'\n');
    }

    // Parents equal the sum of their leaf descendants; type rows and the
    // total the sums of the top-level accounts (per currency row).
    static QString CompareSums(const QMap<QString, Fields>& rows)
    {
        QStringList diff;
        QMap<int, Figures> types;
        Figures total;
        const auto add = [](Figures& to, const Figures& f) {
            for (size_t i = 0; i < f.v.size(); ++i)
                to.v[i] += f.v[i];
        };
        // The type and total rows also sum the accounts' splits and
        // signed foreign amounts (a parent's split is that of its net, not
        // its leaves' splits; the trial balance's total takes the gross
        // splits of the posting rows, so it is left to its own test).
        static const char* splits[] = {"InitDebit", "InitDebitFC", "InitCredit", "InitCreditFC",
                                       "BalanceDebit", "BalanceDebitFC", "BalanceCredit", "BalanceCreditFC"};
        using Splits = std::array<Decimal, 10>;
        const auto splitsOf = [](const Fields& r) {
            Splits v{};
            for (size_t i = 0; i < 8; ++i)
                v[i] = Dec(r.value(QLatin1String(splits[i])));
            v[8] = Signed(r, "InitBalanceFC", "InitDC");
            v[9] = Signed(r, "BalanceFC", "DC");
            return v;
        };
        QMap<int, Splits> typeSplits;
        Splits totalSplits{};
        const auto addSplits = [](Splits& to, const Splits& f) {
            for (size_t i = 0; i < f.size(); ++i)
                to[i] += f[i];
        };
        for (const Fields& r : rows) {
            const Account* a = LedgerBook::Find(Acct(r));
            if (!a)
                continue;
            if (a->levels == 1) {
                add(types[a->type], Of(r));
                add(total, Of(r));
                addSplits(typeSplits[a->type], splitsOf(r));
                addSplits(totalSplits, splitsOf(r));
            }
            if (a->leaf)
                continue;
            Figures leaves;
            for (const Fields& d : rows) {
                const Account* l = LedgerBook::Find(Acct(d));
                if (l && l->leaf && l->type == a->type &&
                    QLatin1String(l->levelCode).startsWith(QLatin1String(a->levelCode)))
                    add(leaves, Of(d));
            }
            if (!(leaves == Of(r)))
                diff << QStringLiteral("parent %1: %2, leaves %3").arg(a->id).arg(Show(Of(r)), Show(leaves));
        }
        for (const Fields& r : rows) {
            const int acct = Acct(r);
            if (acct < 0 && !(Of(r) == types.value(-acct)))
                diff << QStringLiteral("type %1: %2, want %3").arg(-acct).arg(Show(Of(r)), Show(types.value(-acct)));
            if (acct == 0 && !(Of(r) == total))
                diff << QStringLiteral("total: %1, want %2").arg(Show(Of(r)), Show(total));
            const bool trialTotal = acct == 0 && !r.value(QStringLiteral("TrialDiff")).isEmpty();
            if (acct <= 0 && !trialTotal && splitsOf(r) != (acct < 0 ? typeSplits.value(-acct) : totalSplits))
                diff << QStringLiteral("row %1: its splits or foreign amounts are not its accounts' sums").arg(acct);
            if (acct <= 0 && !r.value(QStringLiteral("AcctCode")).isEmpty())
                diff << QStringLiteral("row %1 has an account code").arg(acct);
        }
        return diff.join(u'\n');
    }

    // The general ledger of the same conditions: per account its opening
    // (first period), the period movements summed, the year values and the
    // closing of the last period, signed.
    QMap<int, Figures> GeneralLedger(const BalanceBatches::Conditions& c)
    {
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        runner.Run(GLLedgerBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        GLLedgerBatches::RunBatch(runner, c);
        int recsOut = 0;
        Variant params, owner;
        const platform::DataPacket p =
            session->AS_GetRecords(QStringLiteral("QX_FINGLLedgerFolio"), -1, recsOut, platform::grMetaData,
                                   QStringLiteral("WHERE DataType > 0 ORDER BY AcctID, PeriodID, DataType"), params, owner);
        const auto text = [&](const platform::PacketRow& row, const char* f) {
            const Variant& v = row.Value(p.FieldIndex(QLatin1String(f)));
            return v.IsEmpty() || v.IsNull() ? QString() : v.ToString().trimmed();
        };
        QMap<int, Figures> out;
        for (const platform::PacketRow& row : p.rows) {
            Figures& f = out[text(row, "AcctID").toInt()];
            const Decimal bal = text(row, "DC") == u"C" ? -Dec(text(row, "Balance")) : Dec(text(row, "Balance"));
            const Decimal qty = text(row, "DC") == u"C" ? -Dec(text(row, "BalanceQty")) : Dec(text(row, "BalanceQty"));
            switch (text(row, "DataType").toInt()) {
            case 1: f.v[0] = bal; break;
            case 3:
                f.v[1] += Dec(text(row, "Debit"));
                f.v[2] += Dec(text(row, "Credit"));
                f.v[5] = bal;
                f.v[6] = qty;
                break;
            case 4:
                f.v[3] = Dec(text(row, "Debit"));
                f.v[4] = Dec(text(row, "Credit"));
                break;
            }
        }
        return out;
    }

    // The balance table's account rows against the general ledger's.
    static QString CompareLedger(const QMap<QString, Fields>& rows, const QMap<int, Figures>& gl)
    {
        QStringList diff;
        for (const Fields& r : rows)
            if (Acct(r) > 0 && !(Of(r) == gl.value(Acct(r))))
                diff << QStringLiteral("%1: table %2, ledger %3").arg(Acct(r)).arg(Show(Of(r)), Show(gl.value(Acct(r))));
        return diff.join(u'\n');
    }

    // The fields of r that differ from want ("" for NULL), one line each.
    static std::string Mismatch(const Fields& r, std::initializer_list<std::pair<const char*, const char*>> want)
    {
        QStringList diff;
        for (const auto& [field, value] : want)
            if (r.value(QLatin1String(field)) != QString::fromUtf8(value))
                diff << QStringLiteral("%1: %2, want %3").arg(QLatin1String(field), r.value(QLatin1String(field)),
                                                             QString::fromUtf8(value));
        return diff.join(u'\n').toStdString();
    }

    static const Fields* RowOf(const QMap<QString, Fields>& rows, const QString& id)
    {
        const auto it = rows.find(id);
        return it == rows.end() ? nullptr : &it.value();
    }
};

// Closed, open and mixed ranges (the year change at 13 included), an end
// period before the last closed one, with and without unposted vouchers,
// in every currency mode: each account as posting and closing leave it,
// as the general ledger shows it, and the sums.
TEST_P(BalanceBatchesTest, RangesAgreeWithPostingAndTheGeneralLedger)
{
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    const Case cases[] = {{"closed", kStart, 12, true},     {"open", 13, 15, true},
                          {"open posted only", 13, 15, false}, {"current posted only", 13, 13, false},
                          {"mixed over the year end", 10, 15, true},
                          {"end before the last closed", 3, 8, true}};
    for (const Case& k : cases)
        for (const char* cur : {"ALLCUR", "RMB", "USD"}) {
            SCOPED_TRACE(std::string(k.name) + " " + cur);
            const QString c = QLatin1String(cur) == u"ALLCUR" ? QString() : QLatin1String(cur);
            const BalanceBatches::Conditions where = Where(k.from, k.to, cur, k.unposted);
            const QMap<QString, Fields> rows = Load(where);
            EXPECT_EQ(CompareAccounts(rows, Ref(k.to, k.unposted, c), c, k.from, k.to, Hide::None).toStdString(), "");
            EXPECT_EQ(CompareSums(rows).toStdString(), "");
            const QString total = QStringLiteral("0-") + (c.isEmpty() ? QStringLiteral("RMB") : c);
            ASSERT_NE(RowOf(rows, total), nullptr);
            EXPECT_EQ(RowOf(rows, total)->value(QStringLiteral("TrialDiff")), QString());
            EXPECT_EQ(CompareLedger(rows, GeneralLedger(where)).toStdString(), "");
        }
}

// Without a hide option every account is listed (ALLCUR: the whole chart);
// "无发生额不显示" keeps the periods with movement (1601 never moves and
// drops out; 2202's opening is that of its first period with movement);
// "余额为零且无发生额不显示" also keeps periods with a balance, and wins
// when both are set.
TEST_P(BalanceBatchesTest, HideOptions)
{
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    const glref::Table ref = Ref(15, true, QString());
    EXPECT_EQ(Load(Where(13, 15)).size(), Chart().size() + 2 + 1);
    for (Hide hide : {Hide::Movement, Hide::BalanceAndMovement}) {
        SCOPED_TRACE(hide == Hide::Movement ? "movement" : "balance and movement");
        const QMap<QString, Fields> rows = Load(Where(13, 15, "ALLCUR", true, hide));
        EXPECT_EQ(CompareAccounts(rows, ref, QString(), 13, 15, hide).toStdString(), "");
        EXPECT_EQ(RowOf(rows, QStringLiteral("1601-RMB")) != nullptr, hide == Hide::BalanceAndMovement);
    }
    BalanceBatches::Conditions both = Where(13, 15);
    both.beingTag = both.beingBalanceTag = true;
    EXPECT_EQ(CompareAccounts(Load(both), ref, QString(), 13, 15, Hide::BalanceAndMovement).toStdString(), "");
    const QMap<QString, Fields> moved = Load(Where(13, 13, "ALLCUR", true, Hide::Movement));
    ASSERT_NE(RowOf(moved, QStringLiteral("1001-RMB")), nullptr);
    EXPECT_EQ(RowOf(moved, QStringLiteral("2202-RMB")), nullptr);
}

// 乙公司 (a debit account) ends period 14 on the credit side: "C", the
// amount on the credit side; zero openings are "E" and blank; the opening
// price of 1403 (1 400 for 10 吨) rounded to 2 decimals; the foreign
// currency keeps its own amounts.
TEST_P(BalanceBatchesTest, SidesPricesAndForeignAmounts)
{
    ASSERT_EQ(book->PostAndClose(*session, 13), 14);
    const QMap<QString, Fields> rmb = Load(Where(14, 14, "RMB"));
    ASSERT_NE(RowOf(rmb, QStringLiteral("11220102-RMB")), nullptr);
    EXPECT_EQ(Mismatch(*RowOf(rmb, QStringLiteral("11220102-RMB")),
                       {{"AcctDC", "D"}, {"DC", "C"}, {"Balance", "50"}, {"BalanceCredit", "50"}, {"BalanceDebit", ""},
                        {"InitDC", "E"}, {"InitBalance", ""}, {"AcctCode", "11220102"}}),
              "");
    Db().Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName) VALUES ('吨', '吨')"));
    const QMap<QString, Fields> usd = Load(Where(kStart, kStart, "USD"));
    ASSERT_NE(RowOf(usd, QStringLiteral("1403-USD")), nullptr);
    EXPECT_EQ(Mismatch(*RowOf(usd, QStringLiteral("1403-USD")),
                       {{"InitBalancePrice", "140"}, {"InitBalanceFC", "200"}, {"InitDebitFC", "200"}, {"BalanceQty", "10"},
                        {"BalancePrice", "140"}, {"UMName", "吨"}, {"CurrName", "美元"}}),
              "");
    ASSERT_NE(RowOf(usd, QStringLiteral("-1-USD")), nullptr);
    EXPECT_EQ(Mismatch(*RowOf(usd, QStringLiteral("-1-USD")), {{"AcctType", "9"}, {"AcctID", "-1"}, {"AcctCode", ""}}), "");
}

// The type and total rows' prices: the average of their top-level
// accounts' signed prices (those with a quantity), rounded to six places
// (half away from zero: type 1's (1 000 / 3 + 1 400 / 10) / 2 ends in a
// half), the total's over every top-level account rather than over the
// types' averages; the balance table shows them in cents.
TEST_P(BalanceBatchesTest, TypeAndTotalPricesAverageTheirAccounts)
{
    for (const auto& [acct, qty] : {std::pair{1001, 3}, {2202, 7}})
        Db().Execute(QStringLiteral("UPDATE T0211007 SET InitBalanceQty = %1, BalanceQty = %1 WHERE PeriodID = %2 "
                                    "AND AcctID = %3")
                         .arg(qty)
                         .arg(kStart)
                         .arg(acct));
    const struct {
        Table table;
        const char* type1;
        const char* type2;
        const char* total;
    } cases[] = {{Table::Trial, "236.666667", "2342.857143", "623.174603"},
                 {Table::Balance, "236.67", "2342.86", "623.17"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table == Table::Trial ? "trial" : "balance");
        const QMap<QString, Fields> rows = Load(Where(kStart, kStart, "ALLCUR", false), c.table);
        for (const auto& [id, price] : {std::pair{"-1-RMB", c.type1}, {"-2-RMB", c.type2}, {"0-RMB", c.total}}) {
            ASSERT_NE(RowOf(rows, QLatin1String(id)), nullptr) << id;
            EXPECT_EQ(Mismatch(*RowOf(rows, QLatin1String(id)), {{"InitBalancePrice", price}, {"BalancePrice", price}}), "")
                << id;
        }
    }
}

// The trial balance of one period: account openings split gross (华东客户
// holds 甲公司's debit and 乙公司's credit), closings net; the total row's
// splits the gross sums of the posting rows; TrialDiff 0 on the total row
// of a balanced ledger, also with the frozen account left out (its row
// stays, empty, as every account does for all currencies; the type rows
// then differ by its 8 000), 0.01 after one fen is added to a closed
// balance; an open period from the simulation.
TEST_P(BalanceBatchesTest, TrialBalance)
{
    ASSERT_EQ(book->PostAndClose(*session, 14), 15);
    const QMap<QString, Fields> rows = Load(Where(15, 15), Table::Trial);
    const glref::Table ref = Ref(15, true, QString());
    EXPECT_EQ(CompareSums(rows).toStdString(), "");
    const Fields* east = RowOf(rows, QStringLiteral("112201-RMB"));
    ASSERT_NE(east, nullptr);
    const Decimal jia = ref.value(QStringLiteral("15|11220101|"))[1];
    EXPECT_EQ(east->value(QStringLiteral("InitDebit")), Text(jia));
    EXPECT_EQ(east->value(QStringLiteral("InitCredit")), QStringLiteral("50"));
    EXPECT_EQ(east->value(QStringLiteral("InitBalance")), Text(jia - Decimal::FromInteger(50)));
    EXPECT_EQ(east->value(QStringLiteral("BalanceCredit")), QString());
    EXPECT_EQ(east->value(QStringLiteral("BalanceDebit")), east->value(QStringLiteral("Balance")));
    // The total: gross sums over the leaf (posting) rows.
    const auto gross = [&](int period, int col) {
        Decimal debit, credit;
        for (const Account& a : Chart()) {
            const Decimal v = a.leaf ? ref.value(QStringLiteral("%1|%2|").arg(period).arg(a.id))[size_t(col)] : Decimal();
            (v < Decimal() ? credit : debit) += Abs(v);
        }
        return std::make_pair(Text(debit), Text(credit));
    };
    const Fields* total = RowOf(rows, QStringLiteral("0-RMB"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(std::make_pair(total->value(QStringLiteral("InitDebit")), total->value(QStringLiteral("InitCredit"))),
              gross(15, 1));
    EXPECT_EQ(std::make_pair(total->value(QStringLiteral("BalanceDebit")), total->value(QStringLiteral("BalanceCredit"))),
              gross(15, 16));
    EXPECT_EQ(total->value(QStringLiteral("TrialDiff")), QStringLiteral("0"));
    for (const Fields& r : rows) {
        if (Acct(r) != 0) {
            EXPECT_EQ(r.value(QStringLiteral("TrialDiff")), QString()) << Acct(r);
        }
    }

    // Frozen accounts hidden: the types no longer balance, the check does.
    BalanceBatches::Conditions unfrozen = Where(15, 15);
    unfrozen.acctWhere = QStringLiteral(" AND (TA.Frozen = 0) ");
    const QMap<QString, Fields> hidden = Load(unfrozen, Table::Trial);
    ASSERT_NE(RowOf(hidden, QStringLiteral("1601-RMB")), nullptr);
    EXPECT_EQ(RowOf(hidden, QStringLiteral("1601-RMB"))->value(QStringLiteral("Balance")), QString());
    ASSERT_NE(RowOf(hidden, QStringLiteral("-1-RMB")), nullptr);
    ASSERT_NE(RowOf(hidden, QStringLiteral("-2-RMB")), nullptr);
    EXPECT_EQ((Of(*RowOf(hidden, QStringLiteral("-1-RMB"))).v[5] + Of(*RowOf(hidden, QStringLiteral("-2-RMB"))).v[5]).ToString(),
              QStringLiteral("-8000"));
    EXPECT_EQ(RowOf(hidden, QStringLiteral("0-RMB"))->value(QStringLiteral("TrialDiff")), QStringLiteral("0"));

    // One fen off in a closed period; a period of the simulation.
    Db().Execute(QStringLiteral("UPDATE T0211007 SET Balance = Balance + 0.01 WHERE PeriodID = 14 AND AcctID = 1001"));
    EXPECT_EQ(RowOf(Load(Where(14, 14), Table::Trial), QStringLiteral("0-RMB"))->value(QStringLiteral("TrialDiff")),
              QStringLiteral("0.01"));
    const QMap<QString, Fields> open = Load(Where(16, 16), Table::Trial);
    ASSERT_NE(RowOf(open, QStringLiteral("0-RMB")), nullptr);
    EXPECT_EQ(RowOf(open, QStringLiteral("0-RMB"))->value(QStringLiteral("TrialDiff")), QStringLiteral("0.01"));
}

// At the GL start (current period kStart, no stored row before it) and
// without unposted vouchers the simulation has nothing to roll and leaves
// the current period's stored rows to the reader. The balance table in
// every currency mode, also with a hide option, shows them as posting
// left them (a voucher added after the posting not counted) and as the
// general ledger's own simulation does (the sums without a hide option);
// the trial balance's check sums their closings. A stored closing that is not opening + movements (here
// 5 more) is shown as the simulation computes it, as before; one fen added
// to an opening shows in the check.
TEST_P(BalanceBatchesTest, TheCurrentPeriodWithoutUnpostedVouchersIsReadFromTheStoredRows)
{
    ASSERT_GT(LedgerBook::Post(*session, kStart), 0);
    book->AddTransfer(2004, kStart, 1001, 100201, "30");
    for (const char* cur : {"ALLCUR", "RMB", "USD"})
        for (Hide hide : {Hide::None, Hide::Movement}) {
            SCOPED_TRACE(std::string(cur) + (hide == Hide::None ? "" : " hide"));
            const QString c = QLatin1String(cur) == u"ALLCUR" ? QString() : QLatin1String(cur);
            const BalanceBatches::Conditions where = Where(kStart, kStart, cur, false, hide);
            const QMap<QString, Fields> rows = Load(where);
            EXPECT_EQ(CompareAccounts(rows, Ref(kStart, false, c), c, kStart, kStart, hide).toStdString(), "");
            if (hide == Hide::None) {
                EXPECT_EQ(CompareSums(rows).toStdString(), "");
                EXPECT_EQ(CompareLedger(rows, GeneralLedger(where)).toStdString(), "");
            }
        }
    const auto trialDiff = [&] {
        const QMap<QString, Fields> trial = Load(Where(kStart, kStart, "ALLCUR", false), Table::Trial);
        const Fields* total = RowOf(trial, QStringLiteral("0-RMB"));
        return total ? total->value(QStringLiteral("TrialDiff")) : QStringLiteral("no total");
    };
    EXPECT_EQ(trialDiff(), QStringLiteral("0"));
    Db().Execute(QStringLiteral("UPDATE T0211007 SET InitBalance = InitBalance + 0.01, Balance = Balance + 5 "
                                "WHERE PeriodID = %1 AND AcctID = 1001 AND CurrCode = 'RMB'").arg(kStart));
    EXPECT_EQ(trialDiff(), QStringLiteral("0.01"));
    const Fields* cash = RowOf(Load(Where(kStart, kStart, "RMB", false)), QStringLiteral("1001-RMB"));
    ASSERT_NE(cash, nullptr);
    const Figures f = Of(*cash);
    EXPECT_EQ(f.v[5], f.v[0] + f.v[1] - f.v[2]) << Show(f).toStdString();
}

// A failing balance batch raises the server's text; the next load starts
// from dropped tables and succeeds. The empty result of a form's start
// reads no row; once dropped it cannot be read.
TEST_P(BalanceBatchesTest, AFailingBatchRaisesTheServersText)
{
    BalanceBatches::Conditions c = Where(kStart, 4);
    c.acctWhere = QStringLiteral(" AND (TA.NoSuchColumn = 1) ");
    BookBatch::BatchRunner runner = SessionRunner(session.get());
    ExpectTheServersText(session.get(), [&] { BalanceBatches::RunBatch(runner, c, Table::Balance); });
    EXPECT_FALSE(Load(Where(kStart, 4)).isEmpty());
    // The empty table a form starts with: the provider opens it, no row.
    runner.Run(BalanceBatches::InitDataText());
    EXPECT_TRUE(Read().isEmpty());
    runner.Run(BalanceBatches::DropResultText());
    EXPECT_THROW(Read(), platform::Error);
}

// A user whose group may only read the account balance table runs its
// batches (the simulation included) and reads the rows; a group without
// the right reads an empty list.
TEST_P(BalanceBatchesTest, AReaderOfTheBalanceTableRunsItsBatches)
{
    ASSERT_EQ(book->PostAndClose(*session, 3), 4);
    AddReaders(2071, "科目余额表");
    AsEachReader([&](bool reader) {
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        runner.Run(BalanceBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        if (reader) {
            BalanceBatches::RunBatch(runner, Where(kStart, 6), Table::Balance);
            EXPECT_EQ(CompareAccounts(Read(), Ref(6, true, QString()), QString(), kStart, 6, Hide::None).toStdString(), "");
        } else {
            // The batches may run (they read tables open providers read);
            // the guarded provider gives the rows to no one without a right.
            try {
                BalanceBatches::RunBatch(runner, Where(kStart, 6), Table::Balance);
            } catch (const platform::Error&) {
            }
            EXPECT_TRUE(Read().isEmpty());
        }
    });
}

// A session keeps the roll-up's map from one load to the next (no clearing
// between, as the opening balances' consolidated view loads) while the
// chart's tree stands: a pair taken out of the kept map shows in the next
// load, and stays out after a change of another column; every change of the
// tree by another connection (an account added, removed, a level code, a
// type or a level set) makes the map again, so the pair is back, and an
// account moved to another parent moves its figures with it.
TEST_P(BalanceBatchesTest, TheKeptMapStandsUntilAnotherSessionChangesTheChartsTree)
{
    BookBatch::BatchRunner runner = SessionRunner(session.get());
    const BalanceBatches::Conditions c = Where(kStart, kStart);
    const auto load = [&] {
        BalanceBatches::RunBatch(runner, c, Table::Balance);
        return Read();
    };
    const auto closing = [](const QMap<QString, Fields>& rows, int acct) {
        return Signed(rows.value(QStringLiteral("%1-RMB").arg(acct)), "Balance", "DC");
    };
    const QMap<QString, Fields> first = load();
    const Decimal parent = closing(first, 1122), leaf = closing(first, 11220101);
    ASSERT_NE(leaf, Decimal());
    const auto takeOut = [&] {
        runner.Run(QStringLiteral("DELETE FROM #TGLAncestor WHERE AcctID = 11220101 AND AncestorID = 1122"));
        EXPECT_EQ(closing(load(), 1122), parent - leaf) << "the kept map is read";
    };
    takeOut();
    Db().Execute(QStringLiteral("UPDATE T0102010 SET AcctName = '甲公司', FullName = FullName, Frozen = Frozen"));
    EXPECT_EQ(closing(load(), 1122), parent - leaf) << "a change of other columns keeps the map";
    const char* const changes[] = {
        "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, DC, CurrCode) "
        "VALUES (1999, '1999', '新科目', '新科目', 1, 1, '1.09.', 1, 'D', 'RMB')",
        "DELETE FROM T0102010 WHERE AcctID = 1999",
        "UPDATE T0102010 SET LevelCode = LevelCode WHERE AcctID = 1001",
        "UPDATE T0102010 SET AcctType = AcctType WHERE AcctID = 1001",
        "UPDATE T0102010 SET Levels = Levels WHERE AcctID = 1001",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        Db().Execute(QString::fromUtf8(change));
        const QMap<QString, Fields> rows = load();
        EXPECT_EQ(closing(rows, 1122), parent) << "the map made again";
        takeOut();
    }
    const Decimal bank = closing(first, 1002), moved = closing(first, 100201);
    ASSERT_NE(moved, Decimal());
    Db().Execute(QStringLiteral("UPDATE T0102010 SET LevelCode = '1.03.03.', PLevelCode = '1.03.' WHERE AcctID = 100201"));
    const QMap<QString, Fields> after = load();
    EXPECT_EQ(closing(after, 1002), bank - moved);
    EXPECT_EQ(closing(after, 1122), parent + moved);
    EXPECT_EQ(closing(after, 100201), moved);
}

// The roll-up's map (GLLedgerBatches::AncestorsText) on small charts: the
// pairs each chart gives, and whether it was written as the identity
// (#TGLCodeLen left empty) or through the cuts. A flat chart of codes of
// several lengths takes the identity; one nested account, a shared code, a
// code without the final dot or an empty code take the cuts and keep their
// pairs.
class AncestorMapTest : public LedgerBookTest {
protected:
    void SetUp() override
    {
        LedgerBookTest::SetUp();
        if (IsSkipped())
            return;
        // The map's rows, then (0, the number of code lengths).
        server->SystemExecute(
            QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag) VALUES ('QX', "
                           "'TestAncestorMap', 0, ?, 0)"),
            {Variant(QStringLiteral("SELECT AcctID, AncestorID FROM #TGLAncestor UNION ALL SELECT 0, COUNT(*) FROM #TGLCodeLen"))});
        session = Session();   // one that knows the provider
    }
};

TEST_P(AncestorMapTest, FlatChartsAreTheIdentityAndOthersKeepTheirAncestors)
{
    struct Chart {
        const char* name;
        QList<std::pair<int, const char*>> accounts;   // (AcctID, LevelCode) of type 1; AcctID > 100 of type 2
        QList<std::pair<int, int>> foreignPairs;        // (AcctID, AncestorID) besides each account with itself
        bool identity;
    };
    const QList<std::pair<int, const char*>> flat = {{1, "1.1."}, {2, "1.12."}, {3, "1.123."}, {4, nullptr}, {102, "1.12."}};
    const QList<Chart> charts = {
        {"flat, codes of three lengths, one shared by another type", flat, {}, true},
        {"one nested account", flat + QList<std::pair<int, const char*>>{{7, "1.12.5."}}, {{7, 2}}, false},
        {"a code two accounts of a type share", {{1, "1.1."}, {2, "1.1."}, {3, "1.2."}}, {{1, 2}, {2, 1}}, false},
        {"a parent code without the final dot", {{1, "1.5"}, {2, "1.52."}}, {{2, 1}}, false},
        {"a letter after the shortest length", {{1, "1.1."}, {2, "1.1A."}}, {}, false},
        {"an empty code", {{1, ""}, {2, "1.1."}}, {{2, 1}}, false},
    };
    for (const Chart& chart : charts) {
        SCOPED_TRACE(chart.name);
        Db().Execute(QStringLiteral("DELETE FROM T0102010"));
        QSet<std::pair<int, int>> expected(chart.foreignPairs.begin(), chart.foreignPairs.end());
        for (const auto& [id, code] : chart.accounts) {
            Db().Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, "
                                        "LevelCode, IsNode, DC, CurrCode) VALUES (?, ?, ?, ?, ?, 1, ?, 1, 'D', 'USD')"),
                         {Variant(id), Variant(QStringLiteral("A%1").arg(id)), Variant(QStringLiteral("科目")),
                          Variant(QStringLiteral("科目")), Variant(id > 100 ? 2 : 1),
                          code ? Variant(QString::fromLatin1(code)) : Variant()});
            if (code)
                expected.insert({id, id});
        }
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        runner.Run(GLLedgerBatches::AncestorsText());
        QSet<std::pair<int, int>> pairs;
        int codeLengths = -1;
        for (const platform::PacketRow& row : tallytest::Records(*session, QStringLiteral("QX_TestAncestorMap")).rows) {
            const std::pair<int, int> pair{row.Value(0).ToInt(), row.Value(1).ToInt()};
            if (pair.first == 0)
                codeLengths = pair.second;
            else if (pairs.contains(pair))
                ADD_FAILURE() << "a pair twice: " << pair.first << ", " << pair.second;
            else
                pairs.insert(pair);
        }
        EXPECT_EQ(pairs, expected);
        EXPECT_EQ(codeLengths == 0, chart.identity) << "code lengths " << codeLengths;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, AncestorMapTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

INSTANTIATE_TEST_SUITE_P(Backends, BalanceBatchesTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
