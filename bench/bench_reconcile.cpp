// Bank reconciliation over one bank account with 20 000 open journal and
// 20 000 open statement lines (2027, the ledger of bench/LedgerBenchSeed.h):
//
// - automatic matching with the default options (equal amounts by the
//   direction rule, date, pay method and pay number) on the loaded lists:
//   the lines read, paired (cashbank::reconcile::MatchPairs) and moved into
//   the selected lists, against one raw statement pairing the same lines
//   (ROW_NUMBER per matching key on each side, joined); the pairs are
//   checked to be the same as the raw ones and as the list-order scan's;
// - collating 5 000 + 5 000 lines (cashbank::reconcile::WriteCollation:
//   the group row and the tags through the line providers, one
//   transaction) against the raw UPDATEs of their tags (key, CollateTag and
//   CollateID compared) plus the group INSERT in one transaction;
// - the balance adjustment statement at 2027-12-31 (both sides' balances,
//   the open lines read, the statement rows built) against the raw SELECT
//   of every column of both sides' open lines;
// - the journal set against the ledger for 2027-04-01 .. 2027-06-30
//   (cashbank::glcollate::Compute over the 100 000 voucher lines of the
//   bank account, leaf 1001 of the ledger) against the raw SUMs of the
//   journal and voucher lines before and inside the range.
//
// Same run, goals <= 2x. SQLite, or PostgreSQL under scripts/pg-cluster
// (TALLY_TEST_PG); the raw statements through sqlite3 or libpq.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/LedgerBenchSeed.h"
#include "modules/cashbank/AdjustStatement.h"
#include "modules/cashbank/LedgerCollate.h"
#include "modules/cashbank/Reconcile.h"
#include "platform/data/Field.h"

#include <QSet>

namespace {

using tallybench::OnPostgres;
namespace rec = cashbank::reconcile;

// Row count of each line table. The day spread, the generators' bounds and the count checks derive
// from it, so a change here carries through.
constexpr int Lines = 20000;
// Pairs taken by a collation run. Collate indexes the pair list up to this count without a bounds
// check, so the fill must yield at least as many pairs. It yields 18 000: the numbers n whose two
// amounts are equal.
constexpr int Collated = 5000;
// The ledger's leaf 1001 ("100101", a debit account with 100 000 voucher
// lines) made the bank account.
constexpr int Account = 1001;

// Journal line n: two in three debits, the statement line n the other way
// with the same amount, date, pay method and number (one in ten differs
// by 1); 500 pay numbers, so equal keys repeat.
QByteArray LineFill(const char* table, bool statement, bool pg)
{
    // Integer division spreads the lines over 180 days in rising order: n = 0 gives day 0, n = 10
    // 000 day 90 (2027-04-01) and n = 19 999 day 179 (2027-06-29). Order by date is therefore also
    // order by n.
    const QString day = QStringLiteral("(n * 180 / %1)").arg(Lines);
    const QString date = pg ? QStringLiteral("(DATE '2027-01-01' + %1)").arg(day)
                            : QStringLiteral("date('2027-01-01', '+' || %1 || ' days')").arg(day);
    // SQLite compares dates as text here, so the time part is appended to give the same form as
    // the literals in the raw statements. The bare date stays separate because the month is taken
    // from it.
    const QString stored = pg ? QStringLiteral("CAST(%1 AS timestamp)").arg(date) : date + QStringLiteral(" || ' 00:00:00'");
    const QString month = pg ? QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS int)").arg(date)
                             : QStringLiteral("CAST(strftime('%m', %1) AS int)").arg(date);
    // For n = 9 the journal has 19.25 and the statement 20.25, so that line finds no partner. The
    // quarter is exact in binary floating point, so equal amounts stay equal on SQLite too.
    const QString amount = statement ? QStringLiteral("(10 + n % 97 + 0.25 + CASE WHEN n % 10 = 9 THEN 1 ELSE 0 END)")
                                     : QStringLiteral("(10 + n % 97 + 0.25)");
    const QString debit = statement ? QStringLiteral("n % 3 = 0") : QStringLiteral("n % 3 <> 0");
    // The head ends in "SELECT n" because the template continues it with " + 1", which makes
    // JournalID run from 1 to 20 000. SQLite gets its numbers from the recursive query, PostgreSQL
    // from generate_series in the FROM part.
    const QString head = pg ? QStringLiteral("SELECT n")
                            : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM g WHERE n < %1) "
                                             "SELECT n")
                                  .arg(Lines - 1);
    const QString num = pg ? QStringLiteral("'P' || CAST(n % 500 AS text)") : QStringLiteral("'P' || (n % 500)");
    // The three arg calls fill %1 and %2, then %3, then %4 to %9, so their order must follow the
    // numbering. The amount goes to either the debit or the credit column and the other stays
    // NULL, which is why the raw pairing needs COALESCE. DocPeriodID is 12 plus the month, here 13
    // to 18.
    return QStringLiteral("INSERT INTO %1 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, DocPeriodNo, "
                          "ItDC, ItDebitFC, ItCreditFC, ItTotalFC, ItDebit, ItCredit, ItExplanation, PayMethod, PayNum, "
                          "CollateTag, InitTag, HandWrtten) "
                          "%2 + 1, %3, 'RMB', 1, %4, 1, 12 + %5, %5, CASE WHEN %6 THEN 'D' ELSE 'C' END, "
                          "CASE WHEN %6 THEN %7 END, CASE WHEN NOT (%6) THEN %7 END, %7, CASE WHEN %6 THEN %7 END, "
                          "CASE WHEN NOT (%6) THEN %7 END, '收付', 1, %8, 'N', 0, 1 FROM %9")
        .arg(QLatin1String(table), head)
        .arg(Account)
        .arg(stored, month, debit, amount, num,
             pg ? QStringLiteral("generate_series(0, %1) AS g(n)").arg(Lines - 1) : QStringLiteral("g"))
        .toUtf8();
}

// The ledger environment extended by one bank account and its two line tables. It is built once in
// main and shared by all benchmarks, so a benchmark that changes lines has to put them back.
struct Env : ledgerbench::Env {
    auto& Set() { return fixture.server.Set(QStringLiteral("demo")); }
    void Exec(const QString& sql) { Set().Execute(sql); }

    Env() : ledgerbench::Env({2101, 2051, 2055, 2140, 2141, 2142, 2144, 2146, 2148})
    {
        // The lists filter on IsBank = 1, so without this flag they would load no lines.
        Exec(QStringLiteral("UPDATE T0102010 SET IsBank = 1 WHERE AcctID = %1").arg(Account));
        // The account starts in period 12 with 1000 in the books and 900 at the bank. Currency,
        // directions, digits and rate are repeated in AdjustAccount, and the start period in
        // RawGLSums; keep them in step.
        Exec(QStringLiteral("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BalanceDC, DeciDigit, ExchRate, "
                            "BeginPeriod, LastPeriod, BalanceFC, Balance, BankBalanceFC, BankBalance, IsStop) "
                            "VALUES (1, %1, 'RMB', 'D', 'C', 2, 1, 12, 12, 1000, 1000, 900, 900, 0)")
                 .arg(Account));
        const bool pg = OnPostgres();
        // The byte arrays own the text that the pointer array refers to, so they must live until
        // FillBackend returns. The same list serves as both arguments because LineFill has already
        // chosen the dialect.
        const QByteArray f[] = {LineFill("T0211400", false, pg), LineFill("T0211500", true, pg)};
        const char* statements[] = {f[0].constData(), f[1].constData()};
        FillBackend(statements, statements);
    }
    // Reopens the collated lines and removes the group rows. Both collation benchmarks need this
    // before every pass: the lists leave out lines tagged 'Y', and the raw script updates only
    // untagged lines and inserts group 1 again.
    void Untag()
    {
        Exec(QStringLiteral("UPDATE T0211400 SET CollateTag = 'N', CollateID = NULL, CollateDate = NULL, CollatePeriod = NULL "
                            "WHERE CollateTag = 'Y'"));
        Exec(QStringLiteral("UPDATE T0211500 SET CollateTag = 'N', CollateID = NULL, CollateDate = NULL, CollatePeriod = NULL "
                            "WHERE CollateTag = 'Y'"));
        Exec(QStringLiteral("DELETE FROM T0211600"));
    }
};

// Points at the Env on main's stack. It is set before the benchmarks run and is used without a
// null check.
Env* shared = nullptr;

// AcctCode 100101 is the account that the raw statements address as ItAcctID 1001. The last fill
// date is in June, so the date limit leaves no line out.
const QString ListText = QStringLiteral(
    "WHERE (IsBank = 1 AND CollateTag <> 'Y' AND CollateTag <> 'C' AND DocDate <= '2027-12-31' AND AcctCode = '100101' "
    "AND ItCur = 'RMB') ORDER BY DocDate, DateIndex, DocSNum, DocPeriodNo, JournalID");

// A side's open lines as the form loads them.
void Load(platform::ClientDataSet& ds, const char* provider)
{
    // Closed first because Collate loads the same datasets again on each pass with new settings.
    ds.Close();
    ds.SetRemoteServer(QXDllExport::ShellConnection);
    ds.SetProviderName(QLatin1String(provider));
    ds.SetCommandText(ListText);
    ds.Open();
    // This order decides which of several equal lines is paired first. It is the ORDER BY of
    // ROW_NUMBER in RawPairs, and the two must agree for the pairs to be the same.
    ds.SetIndexFieldNames(QStringLiteral("DocDate;DocPeriodNo;JournalID"));
}

// Numbers the open lines within each matching key on both sides and joins equal keys with equal
// numbers, so a line is used at most once. A key found three times in the journal and twice in the
// statement gives k = 1 and k = 2 two pairs and leaves the third journal line open.
QByteArray RawPairs()
{
    // COALESCE turns the empty side into 0, since NULL = NULL does not hold in a join and no line
    // would find its partner. The placeholders take the two amount columns and the table.
    const char* side = "SELECT JournalID, DocDate, PayMethod, PayNum, COALESCE(%1, 0) AS a, COALESCE(%2, 0) AS b, "
                       "ROW_NUMBER() OVER (PARTITION BY COALESCE(%1, 0), COALESCE(%2, 0), DocDate, PayMethod, PayNum "
                       "ORDER BY DocDate, DocPeriodNo, JournalID) AS k FROM %3 WHERE ItAcctID = 1001 AND ItCur = 'RMB' "
                       "AND CollateTag = 'N'";
    const QString j = QString::fromLatin1(side).arg(QStringLiteral("ItDebitFC"), QStringLiteral("ItCreditFC"),
                                                    QStringLiteral("T0211400"));
    // The statement in the journal's orientation (directions differ).
    const QString s = QString::fromLatin1(side).arg(QStringLiteral("ItCreditFC"), QStringLiteral("ItDebitFC"),
                                                    QStringLiteral("T0211500"));
    // After the swap, a is the journal's debit against the statement's credit, and b the reverse.
    return (QStringLiteral("WITH j AS (") + j + QStringLiteral("), s AS (") + s +
            QStringLiteral(") SELECT j.JournalID, s.JournalID FROM j JOIN s ON s.a = j.a AND s.b = j.b AND s.DocDate = "
                           "j.DocDate AND s.PayMethod = j.PayMethod AND s.PayNum = j.PayNum AND s.k = j.k"))
        .toUtf8();
}

// Counts the lines tagged 'N' at the time of the call, so it gives the full 18 000 only while
// nothing is collated.
int RawPairCount()
{
    return shared->Set().Value(QStringLiteral("SELECT COUNT(*) FROM (") + QString::fromUtf8(RawPairs()) + QStringLiteral(") P"))
        .ToInt();
}

// The pairs as keys, from the lists and MatchPairs' rows.
QSet<QPair<int, int>> Keys(platform::ClientDataSet& j, platform::ClientDataSet& s, const QList<rec::Pair>& pairs)
{
    // A pair holds row positions in the two lists, which are turned into JournalIDs here. The set
    // merges equal pairs, so a size below the list's means a pair came twice.
    QSet<QPair<int, int>> keys;
    const int jk = j.FieldByName(QStringLiteral("JournalID")).Index(), sk = s.FieldByName(QStringLiteral("JournalID")).Index();
    for (const rec::Pair& p : pairs)
        keys.insert({j.ValueAt(p.journal, jk).ToInt(), s.ValueAt(p.statement, sk).ToInt()});
    return keys;
}

// Checks the pairs once, then times reading, pairing and moving. Moving changes the lists, so
// every pass starts from packets kept at the beginning.
void AutoMatch(benchmark::State& state)
{
    platform::ClientDataSet journal, statement, selJ, selS;
    Load(journal, "QX_FINDocBankJournal");
    Load(statement, "QX_FINDocBankRecord");
    const platform::DataPacket jp = journal.Data(), sp = statement.Data();
    // The selected lists get the columns but no rows. Their empty packets are kept so that each
    // pass can clear them again.
    selJ.CopyStructure(journal);
    selS.CopyStructure(statement);
    const platform::DataPacket ej = selJ.Data(), es = selS.Data();
    // Once: the same pairs as the raw statement and as the list-order scan.
    {
        // These checks run before the timing loop and end the program on a difference, so no time
        // is reported for a wrong result.
        const QList<rec::MatchLine> jl = rec::ReadLines(journal), sl = rec::ReadLines(statement);
        const QList<rec::Pair> pairs = rec::MatchPairs(jl, sl, false, rec::MatchOptions());
        if (pairs.size() != RawPairCount())
            qFatal("pairs %lld, raw %d", qlonglong(pairs.size()), RawPairCount());
        if (Keys(journal, statement, pairs).size() != pairs.size())
            qFatal("a line paired twice");
        // The scan over the first 2 000 journal lines (quadratic) agrees.
        QList<bool> taken(sl.size(), false);
        for (int i = 0, k = 0; i < 2000 && i < jl.size(); ++i) {
            const int m = rec::FindMatchingStatementLine(jl[i], sl, taken, false, rec::MatchOptions());
            if (m < 0)
                continue;
            // Marks the statement line as used so that the scan cannot give it to a later journal
            // line.
            taken[m] = true;
            while (k < pairs.size() && pairs[k].journal < i)
                ++k;
            if (k >= pairs.size() || pairs[k].journal != i || pairs[k].statement != m)
                qFatal("the indexed pairs differ from the scan at journal line %d", i);
        }
    }
    int moved = 0;
    for (auto _ : state) {
        // Restoring the four lists is left out of the time.
        state.PauseTiming();
        journal.SetData(jp);
        statement.SetData(sp);
        // The order is set again after the data is replaced, so that row positions follow the same
        // sequence as after Load.
        journal.SetIndexFieldNames(QStringLiteral("DocDate;DocPeriodNo;JournalID"));
        statement.SetIndexFieldNames(QStringLiteral("DocDate;DocPeriodNo;JournalID"));
        selJ.SetData(ej);
        selS.SetData(es);
        state.ResumeTiming();
        const QList<rec::Pair> pairs =
            rec::MatchPairs(rec::ReadLines(journal), rec::ReadLines(statement), false, rec::MatchOptions());
        // All positions are collected before any row is moved, because they refer to the lists as
        // they were read and would shift once rows leave.
        QList<int> j, s;
        for (const rec::Pair& p : pairs) {
            j.append(p.journal);
            s.append(p.statement);
        }
        rec::MoveRows(journal, selJ, j);
        rec::MoveRows(statement, selS, s);
        // Counts one side, so the items processed are pairs, not lines.
        moved = selJ.RecordCount();
    }
    state.SetItemsProcessed(state.iterations() * moved);
}

void RawAutoMatch(benchmark::State& state)
{
    // Built on the first call and kept, since the benchmark library may call the function several
    // times to find its number of iterations.
    static const QByteArray sql = RawPairs();
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, RawPairCount());
}

// Writes the same 5 000 pairs on each pass. The ids and sums are found on the first pass and
// reused, which works because Untag brings the same open lines back.
void Collate(benchmark::State& state)
{
    platform::ClientDataSet journal, statement, collate;
    collate.SetRemoteServer(QXDllExport::ShellConnection);
    collate.SetProviderName(QStringLiteral("QX_FINDocCollate"));
    QList<int> jIds, sIds;
    rec::Sums sums;
    for (auto _ : state) {
        state.PauseTiming();
        // Must come before the lists are loaded, or the lines collated in the previous pass would
        // be missing from them.
        shared->Untag();
        Load(journal, "QX_FINDocBankJournal");
        Load(statement, "QX_FINDocBankRecord");
        // The sums are added up in this block as well; running it on every pass would multiply
        // them.
        if (jIds.isEmpty()) {
            const QList<rec::Pair> pairs =
                rec::MatchPairs(rec::ReadLines(journal), rec::ReadLines(statement), false, rec::MatchOptions());
            const int jk = journal.FieldByName(QStringLiteral("JournalID")).Index();
            const int sk = statement.FieldByName(QStringLiteral("JournalID")).Index();
            const QList<rec::MatchLine> jl = rec::ReadLines(journal);
            for (int i = 0; i < Collated; ++i) {
                jIds.append(journal.ValueAt(pairs[i].journal, jk).ToInt());
                sIds.append(statement.ValueAt(pairs[i].statement, sk).ToInt());
                sums.jd += jl[pairs[i].journal].debitFC;
                sums.jc += jl[pairs[i].journal].creditFC;
            }
        }
        state.ResumeTiming();
        // The group uses the account, currency and period 12 that the raw script writes, so both
        // sides store comparable rows.
        rec::Group g;
        g.acctID = Account;
        g.currCode = QStringLiteral("RMB");
        g.periodID = 12;
        rec::WriteCollation(collate, journal, statement, jIds, sIds, g, sums);
    }
    // Looks at the journal side after the last pass, before the tags are removed: exactly 5 000
    // lines must carry 'Y'.
    if (shared->Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0211400 WHERE CollateTag = 'Y'")).ToInt() != Collated)
        qFatal("collated lines");
    shared->Untag();
    state.SetItemsProcessed(state.iterations() * 2 * Collated);
}

void RawCollate(benchmark::State& state)
{
    // The same ids as the collation: the first 5 000 raw pairs in journal order.
    static const QList<QPair<int, int>> ids = [] {
        // Both result columns are called JournalID, so they are renamed for the outer query to
        // sort by. The replacement needs the exact select text of RawPairs; if that is changed
        // there, a and b no longer exist. Sorting by id equals journal order because dates rise
        // with the id.
        QList<QPair<int, int>> out;
        const QString sql = QStringLiteral("SELECT a, b FROM (") + QString::fromUtf8(RawPairs()).replace(
                                                                           QStringLiteral("SELECT j.JournalID, s.JournalID"),
                                                                           QStringLiteral("SELECT j.JournalID AS a, s.JournalID AS b")) +
                            QStringLiteral(") P ORDER BY a");
        for (const QList<platform::Variant>& row : shared->Set().Rows(sql)) {
            if (out.size() == Collated)
                break;
            out.append({row[0].ToInt(), row[1].ToInt()});
        }
        return out;
    }();
    // Builds one script holding the group INSERT and 10 000 single-row UPDATEs between BEGIN and
    // COMMIT. The ids are static, so the lambda needs no capture.
    const auto next = [] {
        const QByteArray day = OnPostgres() ? "TIMESTAMP '2026-12-31 00:00:00'" : "'2026-12-31 00:00:00'";
        QByteArray s = "BEGIN; INSERT INTO T0211600 (CollateID, CollateDate, AcctID, CurrCode, CollateDebitFC, "
                       "CollateCreditFC, TypeDesc, Maker, MakerID, MakeDate) VALUES (1, " + day +
                       ", 1001, 'RMB', 1, 1, '手工录入', '张三', 'U1', " + day + "); ";
        for (const auto& [j, st] : ids) {
            // Tags the journal line and its statement line one after the other. The conditions on
            // CollateTag and CollateID make the UPDATE pass over a line that is already collated.
            for (const auto& [table, id] : {std::pair{"T0211400", j}, std::pair{"T0211500", st}})
                s += QByteArray("UPDATE ") + table + " SET CollateTag = 'Y', CollateID = 1, CollateDate = " + day +
                     ", CollatePeriod = 12 WHERE JournalID = " + QByteArray::number(id) +
                     " AND CollateTag = 'N' AND CollateID IS NULL; ";
        }
        // Clears the previous script's tags and its group 1 before the next script is handed over;
        // otherwise the UPDATEs would find no open lines.
        shared->Untag();
        return s + "COMMIT";
    };
    tallybench::RawWriteEach(state, next, shared->pgInfo, shared->file, 2 * Collated);
    // Leaves all lines open again, since the adjustment benchmarks expect the full 40 000.
    shared->Untag();
}

namespace adj = cashbank::adjust;

// Written by hand to mirror the account row that Env inserts, instead of being read from the set.
const adj::Account AdjustAccount{QStringLiteral("100101"), QStringLiteral("RMB"), QStringLiteral("D"), QStringLiteral("C"),
                                 QStringLiteral(",0.00"), platform::Decimal::FromInteger(1), 2, true};
const QDate AdjustCutOff(2027, 12, 31);

// Times the whole statement from an empty dataset on each pass: both balances, the open lines and
// the rows built from them.
void Adjust(benchmark::State& state)
{
    platform::ClientDataSet rows, statement, journal;
    int items = 0;
    for (auto _ : state) {
        rows.Close();
        rows.SetRemoteServer(QXDllExport::ShellConnection);
        rows.SetProviderName(QStringLiteral("QX_TreasuryBalanceAdjust"));
        // A condition that is never true opens the dataset with its columns and no rows, ready for
        // BuildStatement to fill.
        rows.SetCommandText(QStringLiteral("WHERE 1=-1"));
        rows.Open();
        // The last argument chooses the side: false for the books, true for the bank.
        const adj::Balance book = adj::SideBalance(AdjustAccount, AdjustCutOff, false);
        const adj::Balance bank = adj::SideBalance(AdjustAccount, AdjustCutOff, true);
        adj::ReadOpenLines(AdjustAccount, AdjustCutOff, statement, journal);
        adj::BuildStatement(rows, AdjustAccount, book, bank, statement, journal);
        // Keeps the compiler from dropping the comparison, whose result is not used otherwise.
        benchmark::DoNotOptimize(adj::AdjustedDiffer(rows));
        items = statement.RecordCount() + journal.RecordCount();
    }
    // Checks the last pass. The 40 000 lines are reached only if the earlier collations were
    // undone, and row -4 must be among the rows built.
    if (items != 2 * Lines || !rows.Locate(QStringLiteral("BankAdjustID"), platform::Variant(-4)))
        state.SkipWithError("the statement lacks open lines or row -4");
    state.SetItemsProcessed(state.iterations() * items);
}

void RawAdjust(benchmark::State& state)
{
    // Every column of both sides' open lines up to the cut-off, in the
    // statement's order.
    static const QByteArray sql = [] {
        const QString cut = OnPostgres() ? QStringLiteral("TIMESTAMP '2027-12-31 00:00:00'") : QStringLiteral("'2027-12-31 00:00:00'");
        // The sort sits in a subquery because an ORDER BY cannot stand directly before UNION ALL.
        const QString side = QStringLiteral("SELECT * FROM (SELECT * FROM %1 WHERE ItAcctID = 1001 AND ItCur = 'RMB' AND "
                                            "CollateTag = 'N' AND DocDate <= %2 ORDER BY ItDC, DocDate, DocPeriodNo, "
                                            "JournalID) %3");
        return (side.arg(QStringLiteral("T0211500"), cut, QStringLiteral("R")) + QStringLiteral(" UNION ALL ") +
                side.arg(QStringLiteral("T0211400"), cut, QStringLiteral("J")))
            .toUtf8();
    }();
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, 2 * Lines);
}

// The end day belongs to the range, so the raw statements compare with less than 2027-07-01. The
// range starts at fill line n = 10 000, which puts half of the journal lines before it and half
// inside.
const QDate CollateBegin(2027, 4, 1), CollateEnd(2027, 6, 30);

// Fills the request once, times Compute alone, then compares the debits of the range with sums
// taken straight from the tables.
void GLCollate(benchmark::State& state)
{
    cashbank::glcollate::Request r;
    r.acctCode = QStringLiteral("100101");
    r.acctID = Account;
    r.acctName = QStringLiteral("科目-明细0");
    r.acctDC = QStringLiteral("D");
    r.currCode = QStringLiteral("RMB");
    r.format = QStringLiteral(",0.00");
    r.begin = CollateBegin;
    r.end = CollateEnd;
    // Both periods are read from the set before the loop, so these queries are not timed.
    r.glNowPeriodID = shared->Set().Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000 WHERE DefID = 1")).ToInt();
    r.glStartPeriodID = shared->Set().Value(QStringLiteral("SELECT GLStartPeriodID FROM T0100000 WHERE DefID = 1")).ToInt();
    platform::ClientDataSet rows;
    for (auto _ : state)
        cashbank::glcollate::Compute(rows, cashbank::glcollate::BankSide(), r);
    // The range's debits on both sides as the raw sums give them (to the
    // fen: SQLite sums its stored amounts as floating values).
    const auto sum = [](const QString& sql) { return platform::Decimal::FromVariant(shared->Set().Value(sql)); };
    // The short date literals work on both backends: as text, a stored '2027-04-01 00:00:00' sorts
    // after '2027-04-01', and PostgreSQL reads the literal as midnight.
    const platform::Decimal journal = sum(QStringLiteral("SELECT SUM(ItDebitFC) FROM T0211400 WHERE ItAcctID = 1001 AND "
                                                         "DocDate >= '2027-04-01' AND DocDate < '2027-07-01'"));
    const platform::Decimal ledger =
        sum(QStringLiteral("SELECT SUM(B.ItDebitFC) FROM T0210120 B JOIN T0210100 A ON A.DocEntry = B.DocEntry WHERE "
                           "B.ItAcctID = 1001 AND A.DocDate >= '2027-04-01' AND A.DocDate < '2027-07-01' AND A.PeriodID > 12"));
    // Locate has to come first, because the field reads that follow use the row it finds. A ledger
    // sum of zero also counts as a failure, since two empty sides would agree without proving
    // anything.
    if (!rows.Locate(QStringLiteral("ItemCode"), platform::Variant(QStringLiteral("02"))) ||
        platform::Decimal::FromVariant(rows.FieldByName(QStringLiteral("CashierValueFC")).Value()).Round(2) != journal.Round(2) ||
        platform::Decimal::FromVariant(rows.FieldByName(QStringLiteral("GLValueFC")).Value()).Round(2) != ledger.Round(2) ||
        ledger.IsZero())
        state.SkipWithError(("the collation's debits differ from the raw sums: " +
                             rows.FieldByName(QStringLiteral("CashierValueFC")).AsString() + u'/' + journal.ToString() +
                             u' ' + rows.FieldByName(QStringLiteral("GLValueFC")).AsString() + u'/' + ledger.ToString() +
                             QStringLiteral(" now %1").arg(r.glNowPeriodID))
                                .toStdString()
                                .c_str());
    state.SetItemsProcessed(state.iterations() * 4);
}

// The four sums: journal and voucher lines before and inside the range
// (journal lines from the account's start period 12 on, vouchers after the
// ledger's closed period 12, hand-made drafts left out).
QByteArray RawGLSums()
{
    const bool pg = OnPostgres();
    const QString begin = pg ? QStringLiteral("TIMESTAMP '2027-04-01 00:00:00'") : QStringLiteral("'2027-04-01 00:00:00'");
    const QString after = pg ? QStringLiteral("TIMESTAMP '2027-07-01 00:00:00'") : QStringLiteral("'2027-07-01 00:00:00'");
    const QString before = QStringLiteral("DocDate < ") + begin;
    const QString inside = QStringLiteral("DocDate >= ") + begin + QStringLiteral(" AND DocDate < ") + after;
    QStringList parts;
    // Gives the two journal rows, before and inside the range. The fill's InitTag is 0 and its
    // periods are 13 to 18, so the filters keep all its lines.
    for (const QString& dates : {before, inside})
        parts << QStringLiteral("SELECT SUM(ItDebitFC), SUM(ItCreditFC), SUM(ItDebit), SUM(ItCredit) FROM T0211400 WHERE "
                                "ItAcctID = 1001 AND ItCur = 'RMB' AND (InitTag = 0 OR InitTag IS NULL) AND %1 AND "
                                "DocPeriodID >= 12")
                     .arg(dates);
    // The template's "A." reaches just the first DocDate. The replacement qualifies the second, so
    // the inside range becomes A.DocDate >= begin AND A.DocDate < after, while the before range
    // has one date and stays as it is.
    for (const QString& dates : {before, inside})
        parts << QStringLiteral("SELECT SUM(B.ItDebitFC), SUM(B.ItCreditFC), SUM(B.ItDebit), SUM(B.ItCredit) FROM T0210120 B "
                                "JOIN T0210100 A ON A.DocEntry = B.DocEntry WHERE B.ItAcctID = 1001 AND B.ItCur = 'RMB' AND "
                                "A.%1 AND (A.DocStatus <> 'CG' OR A.AutoTag = 'Y') AND A.PeriodID > 12")
                     .arg(QString(dates).replace(QStringLiteral(" AND DocDate"), QStringLiteral(" AND A.DocDate")));
    // Four rows in a fixed order: journal before, journal inside, vouchers before, vouchers
    // inside.
    return parts.join(QStringLiteral(" UNION ALL ")).toUtf8();
}

void RawGLCollate(benchmark::State& state)
{
    static const QByteArray sql = RawGLSums();
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, 4);
}

BENCHMARK(AutoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(RawAutoMatch)->Unit(benchmark::kMillisecond);
// A fixed iteration count becomes part of the benchmark's name as "/iterations:3". The pairs in
// main are looked up by that name, so the number must be changed in both places.
BENCHMARK(Collate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawCollate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Adjust)->Unit(benchmark::kMillisecond);
BENCHMARK(RawAdjust)->Unit(benchmark::kMillisecond);
BENCHMARK(GLCollate)->Unit(benchmark::kMillisecond);
BENCHMARK(RawGLCollate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The application is made before the environment and, by reverse destruction, outlives it.
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    // Set before the benchmarks start, as each of them reaches the database through it, and
    // cleared while env still exists.
    shared = &env;
    // Each entry names the engine's benchmark first and its raw counterpart second, spelled as
    // registered.
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"AutoMatch", "RawAutoMatch"},
                                              {"Collate/iterations:3", "RawCollate/iterations:3"},
                                              {"Adjust", "RawAdjust"},
                                              {"GLCollate", "RawGLCollate"}});
    shared = nullptr;
    return rc;
}
